// What the compiler makes of a score before it is written out: the routine's byte codes, and
// the tables, patterns and order lists in the routine's own format.
#pragma once

#include "tools/sidsong/score.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarnex::sidsong {

// Pattern and order list bytes and instrument flags of the routine (player.s).
constexpr uint8_t kHold = 0x5F;
constexpr uint8_t kRest = 0xC0, kLegato = 0xC1, kGlide = 0xC2, kArp = 0xC3, kGlideSpeed = 0xC4;
constexpr uint8_t kSlide = 0xC5, kTempo = 0xC6, kCutoff = 0xC7, kSweep = 0xC8, kVolume = 0xC9;
constexpr uint8_t kLength = 0xCA, kFilter = 0xCB, kPatternEnd = 0xFF;
constexpr uint8_t kOrderJump = 0xFF;
constexpr uint8_t kFlagFilter = 0x01, kFlagSoftRestart = 0x02, kFlagHardRestart = 0x04;
constexpr uint8_t kFlagPulseOnce = 0x08, kFlagSample = 0x80;
constexpr int kLastNote = 94;
constexpr int kMinSpeed = 3;

// What a note event of a pattern asks of the pitch range.
struct NoteUse {
    int note;
    int instrument;
    int arp;       // -1: the instrument's own
    int line;
};

struct TempoChange {
    int row;
    int speedA, speedB;
};

struct CompiledPattern {
    std::vector<uint8_t> bytes;
    int rows = 0;
    std::vector<NoteUse> notes;
    std::vector<TempoChange> tempos;
};

struct InstrumentColumns {
    uint8_t ad = 0, sr = 0, wave = 0, pwLo = 0, pwHi = 0, pwStep = 0;
    uint16_t pwMin = 0, pwMax = 0;
    uint8_t vibSpeed = 0, vibDelay = 1, vibDepth = 0, arp = 0, filter = 0, flags = 0;
};

struct SongData {
    int speedA = 6, speedB = 6, volume = 15;
    std::array<std::vector<uint8_t>, kTracks> orders;
    std::array<bool, kTracks> hasTrack{};
};

struct TuneData {
    std::vector<InstrumentColumns> instruments;
    std::vector<uint8_t> waveControl, waveNote;
    std::vector<uint8_t> arpStart, arpSpeed, arpData;   // arpeggio 1 is at index 0
    std::vector<std::vector<uint8_t>> samples;
    std::vector<std::optional<std::vector<uint8_t>>> patterns;   // none for patterns no song plays
    std::vector<SongData> songs;
    int tracks = 3;
};

// The names a score defines, each with its index.
struct ScoreIndex {
    std::map<std::string, int> instruments, arps, filters, samples, patterns;

    static std::optional<int> find(const std::map<std::string, int>& index, const std::string& name)
    {
        const auto it = index.find(name);
        if (it == index.end())
            return std::nullopt;
        return it->second;
    }
};

// One pattern in the routine's bytes, for a voice or for the samples track.
CompiledPattern compilePattern(const Score& score, const ScoreIndex& names, const Pattern& pattern,
                               bool forSamples, issue::Diagnostics& diagnostics);

// The ca65 source: the header values, an include of the routine, then the data.
std::string writeAssembly(const Score& score, const TuneData& data);

}  // namespace quarnex::sidsong
