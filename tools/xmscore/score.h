// The score as read from its text: song header, instrument recipes, patterns and the order
// list. The parser fills it; the synthesiser and the XM writer read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::xmscore {

struct Cell {
    uint8_t note = 0;        // 0 none, 1..96 C-0..B-7, 97 key off
    uint8_t instrument = 0;  // 0 none
    uint8_t volume = 0;      // volume-column byte
    uint8_t effect = 0;      // 0..35
    uint8_t parameter = 0;
};

struct Pattern {
    std::string name;
    int line = 0;
    int rows = 0;
    std::vector<Cell> cells;  // rows * channels, row-major
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Additive, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// One sound source of an instrument: an oscillator built from harmonics, or filtered noise,
// with its own level, start delay, pitch sweep and attack/decay envelope.
struct Layer {
    int line = 0;
    Wave wave = Wave::Sine;
    bool absolute = false;  // frequency in Hz instead of a multiple of the played note
    double frequency = 1.0;
    double amp = 1.0;
    double delay = 0.0;
    double attack = 0.001;
    double decay = 0.0;  // 0: no decay, the level stays
    double sustain = 0.0;
    double sweepTo = 0.0;  // 0: no sweep; same unit as frequency
    double sweepTime = 0.0;
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmDecay = 0.0;
    double fmSustain = 0.0;
    double lowpass = 0.0;  // Hz; 0: none
    double lowpassTo = 0.0;
    double lowpassTime = 0.0;
    double highpass = 0.0;
    double bandpass = 0.0;
    double q = 0.707;
    double duty = 0.5;
    double noiseRate = 0.0;  // sample-and-hold rate for noise; 0: a new value every sample
    std::vector<double> partials;
    std::vector<double> chord{0.0};  // semitones above the note
    int unison = 1;
    double unisonCents = 0.0;
};

// A point of a volume envelope: its level (0..64) so many ticks after the note starts.
struct EnvelopePoint {
    int ticks = 0;
    int level = 0;
};

struct Instrument {
    int number = 0;
    int line = 0;
    std::string label;
    std::string name;
    int volume = 64;
    int panning = 128;
    int cycle = 64;  // samples per cycle of C-4 when the sample plays at its C-4 rate
    double length = 0.0;
    bool loop = false;
    double loopStart = 0.0;
    int loopCycles = 0;
    double gain = 1.0;
    double drive = 0.0;
    uint32_t seed = 1;
    FilterKind filter = FilterKind::None;
    double filterFrequency = 0.0;
    double filterQ = 0.707;
    std::vector<Layer> layers;
    std::vector<EnvelopePoint> envelope;  // the volume envelope; none when empty
    int sustainPoint = -1;                // index into envelope, -1 for none
    int fadeout = 0;                      // volume lost per tick after a key off, 0..4095
};

struct Score {
    std::string title;
    bool linear = true;
    int speed = 6;
    int bpm = 125;
    int channels = 4;
    int restart = 0;
    std::vector<int> order;  // pattern indexes
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;  // sorted by number
    std::vector<std::string> texts;       // names of the sample-less instruments after the last one
};

}  // namespace quarnex::xmscore
