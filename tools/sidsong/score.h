// A tune's score as written: header texts, instruments, arpeggios, filter programs, samples,
// patterns and songs, each with the line it was written on.
#pragma once

#include "issue/diagnostics.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex::sidsong {

// One frame of an instrument's wave program.
struct WaveStep {
    uint8_t control = 0;     // SID control register, gate bit included
    int pitch = 0;           // semitones added to the note, or an absolute note
    bool absolute = false;
};

enum class Restart { Hard, Soft, None };

struct Instrument {
    std::string name;
    int line = 0;
    int attack = 0, decay = 9, sustain = 0, release = 0;
    std::vector<WaveStep> wave;
    int waveLoop = -1;           // step the program goes back to; -1 holds the last step
    bool pulseKeep = false;      // the width goes on from the last note
    int pulseWidth = 0x800;
    int pulseStep = 0;           // per frame, signed
    int pulseMin = 0x100, pulseMax = 0xF00;
    bool pulseOnce = false;      // the sweep stops at its limit instead of turning
    int vibratoDelay = 0, vibratoSpeed = 0, vibratoDepth = 0;
    std::string arp;
    std::string filter;
    bool route = false;
    Restart restart = Restart::Hard;
    int note = -1;               // the pitch played when the name stands in a pattern
    std::string sample;          // a sample instrument plays this sample
};

struct Arp {
    std::string name;
    int line = 0;
    int speed = 1;
    std::vector<int> offsets;
    int loop = 0;
};

struct FilterProgram {
    std::string name;
    int line = 0;
    uint8_t mode = 0x10;         // MODE/VOL bits 4..6
    int resonance = 0;
    int cutoff = 0x20;
    int step = 0;
    int min = 0, max = 0xFF;
    bool bounce = false;
};

struct Sample {
    std::string name;
    int line = 0;
    int lengthMs = 100;
    int rate = 8000;
    double toneFrom = 0, toneTo = 0;
    int noise = 0;               // percent of the mix
    int decayMs = 50;
    int level = 100;             // percent of full scale
};

// A word of a pattern or an order list with the line it stands on.
struct Token {
    std::string text;
    int line = 0;
};

struct Pattern {
    std::string name;
    int line = 0;
    std::vector<Token> tokens;
};

constexpr int kTracks = 4;       // three voices and the sample track

struct Song {
    int line = 0;
    int speedA = 6, speedB = 6;
    int volume = 15;
    std::array<std::vector<Token>, kTracks> orders;
    std::array<int, kTracks> orderLine{};   // first line of each order list, 0 when none
};

struct Score {
    std::string file;
    std::string title, author, released;
    int titleLine = 0, authorLine = 0, releasedLine = 0;
    int load = -1;
    int loadLine = 0;
    std::vector<Instrument> instruments;
    std::vector<Arp> arps;
    std::vector<FilterProgram> filters;
    std::vector<Sample> samples;
    std::vector<Pattern> patterns;
    std::vector<Song> songs;
};

// Reads a score; each problem is an error under file, as "file:line: message".
Score parseScore(const std::string& file, std::string_view text, issue::Diagnostics& diagnostics);

// A note name (C4, C#4, Db4) as 0 = C0 .. 94 = A#7; -1 when it is not one.
int parseNote(const std::string& text);

}  // namespace quarnex::sidsong
