// The loaded XM module, read-only once loaded: patterns unpacked to 5-byte cells,
// instruments, and samples as signed 16-bit PCM with a guard sample. What playing changes
// lives in the replay state (xm/replay_state.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarnex {

constexpr int kXmMaxChannels = 32;
constexpr int kXmMaxRows = 256;
constexpr int kXmMaxPatterns = 256;
constexpr int kXmSamplesPerInstrument = 16;
constexpr int kXmCellInstruments = 128;  // instrument numbers a cell can name
constexpr int kXmKeymapNotes = 96;
constexpr int kXmEnvelopePoints = 20;
constexpr int kXmEnvelopePointsRead = 12;
constexpr int kXmOrderEntries = 256;
constexpr uint8_t kXmKeyOff = 255;

struct PatternCell {
    uint8_t note = 0;        // 0 none, 1..96 C-0..B-7, 255 key off
    uint8_t instrument = 0;  // 0 none, 1..128
    uint8_t volume = 0;      // volume-column byte
    uint8_t effect = 0;      // 0..35
    uint8_t parameter = 0;
};
static_assert(sizeof(PatternCell) == 5);

struct XmPattern {
    int32_t rows = 0;
    std::vector<PatternCell> cells;  // rows * channels, row-major
};

enum XmLoopType : uint8_t { kLoopNone = 1, kLoopForward = 2, kLoopPingPong = 4 };

struct XmSample {
    const int16_t* data = nullptr;  // length + 8 samples, owned by the module; null when the length is 0
    uint32_t length = 0;
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;
    uint8_t volume = 0;
    int8_t finetune = 0;
    int32_t panning = 0;
    uint8_t bits = 0;
    uint8_t loopType = 0;
    int8_t relativeNote = 0;
};

struct XmEnvelopePoint {
    uint16_t x = 0;
    uint16_t y = 0;
};

struct XmInstrument {
    int32_t numberOfSamples = 0;
    const XmSample* samples[kXmSamplesPerInstrument] = {};  // emptySample in unused slots
    uint8_t keymap[kXmKeymapNotes] = {};
    XmEnvelopePoint volumeEnvelope[kXmEnvelopePoints] = {};
    XmEnvelopePoint panningEnvelope[kXmEnvelopePoints] = {};
    uint8_t volumePoints = 0;
    uint8_t panningPoints = 0;
    uint8_t volumeSustain = 0;
    uint8_t volumeLoopStart = 0;
    uint8_t volumeLoopEnd = 0;
    uint8_t panningSustain = 0;
    uint8_t panningLoopStart = 0;
    uint8_t panningLoopEnd = 0;
    uint8_t volumeType = 0;
    uint8_t panningType = 0;
    uint8_t vibratoType = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
    uint16_t volumeFadeout = 0;
};

constexpr uint16_t kXmLinearFrequencies = 1;  // flags bit: linear periods, else Amiga periods

struct XmModule {
    XmModule() = default;
    // The sample pointers point into the module's own stores.
    XmModule(const XmModule&) = delete;
    XmModule& operator=(const XmModule&) = delete;

    bool linearFrequencies() const { return (flags & kXmLinearFrequencies) != 0; }

    std::vector<XmPattern> patterns;        // one per pattern slot
    std::vector<XmInstrument> instruments;  // one per instrument of the file
    uint16_t songLength = 0;
    uint16_t restartPosition = 0;
    uint16_t numberOfChannels = 0;
    int32_t referencedPatterns = 0;
    int32_t patternSlots = 0;
    uint16_t numberOfInstruments = 0;
    uint16_t flags = 0;
    uint16_t defaultTempo = 0;
    uint16_t defaultBpm = 0;
    uint8_t orderTable[kXmOrderEntries] = {};
    uint8_t initialGlobalVolume = 0;

    // What the sample pointers above point into.
    std::vector<std::unique_ptr<XmSample>> sampleStore;
    std::vector<std::vector<int16_t>> sampleDataStore;
};

// Shared zero-filled stand-ins: a voice given emptySample stops at once.
extern const XmInstrument emptyInstrument;
extern const XmSample emptySample;

// The cells of one row of the pattern at an order position, or null when that row does not
// exist (an order entry naming no pattern, or a row at or past the pattern's end).
const PatternCell* rowCells(const XmModule& module, int orderPosition, int row);

}  // namespace quarnex
