// The loaded XM module: patterns unpacked to 5-byte cells, instruments, samples as signed
// 16-bit PCM with a guard sample, and the playback fields of the replay engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarnex {

struct XmReplay;

constexpr int kXmMaxChannels = 32;
constexpr int kXmMaxRows = 256;
constexpr int kXmMaxPatterns = 256;
constexpr int kXmSamplesPerInstrument = 16;
constexpr int kXmKeymapNotes = 96;
constexpr int kXmEnvelopePoints = 20;
constexpr int kXmEnvelopePointsRead = 12;
constexpr int kXmOrderEntries = 256;
constexpr uint8_t kXmKeyOff = 255;

struct PatternCell {
    uint8_t note;        // 0 none, 1..96 C-0..B-7, 255 key off
    uint8_t instrument;  // 0 none, 1..128
    uint8_t volume;      // volume-column byte
    uint8_t effect;      // 0..35
    uint8_t parameter;
};
static_assert(sizeof(PatternCell) == 5);

struct XmPattern {
    int32_t rows;
    PatternCell* cells;  // rows * channels, row-major
};

enum XmLoopType : uint8_t { kLoopNone = 1, kLoopForward = 2, kLoopPingPong = 4 };

struct XmSample {
    int16_t* data;  // length + 8 samples, null when the length is 0
    uint32_t length;
    uint32_t loopStart;
    uint32_t loopLength;
    uint8_t volume;
    int8_t finetune;
    int32_t panning;
    uint8_t bits;
    uint8_t loopType;
    int8_t relativeNote;
};

struct XmEnvelopePoint {
    uint16_t x;
    uint16_t y;
};

struct XmInstrument {
    int32_t numberOfSamples;
    XmSample* samples[kXmSamplesPerInstrument];
    uint8_t keymap[kXmKeymapNotes];
    XmEnvelopePoint volumeEnvelope[kXmEnvelopePoints];
    XmEnvelopePoint panningEnvelope[kXmEnvelopePoints];
    uint8_t volumePoints;
    uint8_t panningPoints;
    uint8_t volumeSustain;
    uint8_t volumeLoopStart;
    uint8_t volumeLoopEnd;
    uint8_t panningSustain;
    uint8_t panningLoopStart;
    uint8_t panningLoopEnd;
    uint8_t volumeType;
    uint8_t panningType;
    uint8_t vibratoType;
    uint8_t vibratoSweep;
    uint8_t vibratoDepth;
    uint8_t vibratoRate;
    uint16_t volumeFadeout;
};

struct XmModule {
    XmPattern* patterns;
    XmInstrument* instruments;
    int32_t samplesLeftInTick;
    int32_t samplesPerTick;
    uint16_t songLength;
    uint16_t restartPosition;
    uint16_t numberOfChannels;
    int32_t referencedPatterns;
    int32_t patternSlots;
    uint16_t numberOfInstruments;
    uint16_t flags;  // bit 0: linear frequency table
    uint16_t defaultTempo;
    uint16_t defaultBpm;
    uint8_t orderTable[kXmOrderEntries];
    uint8_t initialGlobalVolume;
    int32_t globalVolume;
    uint8_t globalVolumeSlideMemory;
    int32_t tick;
    int32_t speed;
    int32_t bpm;
    int32_t row;
    int32_t orderPosition;
    int32_t patternDelayTicks;
    int32_t nextRow;
    int32_t nextOrderPosition;
    int32_t elapsedMilliseconds;
    void (*tickHandler)(XmModule& module, XmReplay& replay);
};

// Shared zero-filled stand-ins: a voice given emptySample stops at once.
extern XmInstrument emptyInstrument;
extern XmSample emptySample;

// The cells of one row of the pattern at an order position, or null when that row does not
// exist (an order entry naming no pattern, or a row at or past the pattern's end).
const PatternCell* rowCells(const XmModule& module, int orderPosition, int row);

}  // namespace quarnex
