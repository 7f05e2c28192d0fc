// The replay state: what playing a module changes, kept apart from the read-only module.
// Per-channel musical state, the mixer's voice pool, and the song position and timing.
#pragma once

#include "xm/module.h"

namespace quarnex {

constexpr int kXmVoices = 64;

enum XmUpdate : uint8_t {
    kUpdateFrequency = 1,
    kUpdateVolume = 2,
    kUpdatePanning = 4,
    kUpdateTrigger = 8,
    kUpdateRewind = 0x20,
};

struct XmVoice {
    int32_t slotNumber = 0;
    int32_t volume = 0;   // 0..127 (more with Cxx above 64)
    int32_t panning = 0;  // 0..255
    uint32_t startOffset = 0;
    const XmSample* sample = nullptr;  // null = idle
    int32_t firstTarget = 0;           // level of the first (left) sample of each frame
    int32_t secondTarget = 0;          // level of the second (right) sample
    uint32_t position = 0;
    uint32_t positionFraction = 0;
    uint32_t stepFraction = 0;
    uint32_t stepInteger = 0;
    int32_t direction = 0;  // 1 forward, 2 backward
    int32_t firstReference = 0;
    int32_t secondReference = 0;
    int32_t firstCurrent = 0;  // units of 1/256 of a target unit
    int32_t secondCurrent = 0;
    float firstIncrement = 0.0f;
    float secondIncrement = 0.0f;
    int32_t rampFramesLeft = 0;
};

struct XmEnvelopeState {
    int32_t tick = 0;
    int32_t pointIndex = 0;
    int32_t value = 0;  // 16.16
    int32_t output = 0;
    int32_t slope = 0;  // 16.16 per tick
    uint8_t finished = 0;
};

struct XmChannel {
    uint8_t note = 0;
    uint8_t updateFlags = 0;
    XmVoice* voice = nullptr;
    int32_t period = 0;
    int32_t volume = 0;
    int32_t panning = 0;
    int32_t volumeDelta = 0;
    int32_t periodDelta = 0;
    XmEnvelopeState volumeEnvelope{};
    XmEnvelopeState panningEnvelope{};
    int32_t fadeoutVolume = 0;
    int32_t autoVibratoPosition = 0;
    int32_t autoVibratoSweep = 0;
    uint8_t keyReleased = 0;
    uint8_t instrument = 0;
    uint8_t realNote = 0;
    int32_t targetPeriod = 0;
    uint8_t lastEffect = 0;
    int32_t sampleOffsetMemory = 0;
    uint8_t portaDownMemory = 0;
    uint8_t portaUpMemory = 0;
    uint8_t extraFineDownMemory = 0;
    uint8_t extraFineUpMemory = 0;
    uint8_t volumeSlideMemory = 0;
    uint8_t panningSlideMemory = 0;
    uint8_t retrigVolumeType = 0;
    uint8_t retrigInterval = 0;
    int32_t tonePortaTarget = 0;
    uint8_t tonePortaSpeed = 0;
    int8_t vibratoPosition = 0;
    uint8_t vibratoSpeed = 0;
    uint8_t vibratoDepth = 0;
    int8_t tremoloPosition = 0;
    uint8_t tremoloSpeed = 0;
    uint8_t tremoloDepth = 0;
    uint8_t tremorCounter = 0;
    uint8_t tremorOnTicks = 0;
    uint8_t tremorOffTicks = 0;
    int32_t patternLoopRow = 0;
    int32_t patternLoopCount = 0;
    uint8_t waveformControl = 0;
    uint8_t fineVolumeSlideMemory = 0;
    uint8_t finePortaUpMemory = 0;
    uint8_t finePortaDownMemory = 0;
};

// Everything playing a module changes, so that the module itself stays as loaded: the song
// position and timing, the global volume, the finetunes that effect E5x sets, the channel
// table and the voice pool. The rendering thread owns it while a module plays.
struct XmReplay {
    int32_t tick = 0;   // 0-based within the row
    int32_t speed = 0;  // ticks per row
    int32_t bpm = 0;
    int32_t samplesPerTick = 0;
    int32_t samplesLeftInTick = 0;
    int32_t row = 0;
    int32_t orderPosition = 0;
    int32_t patternDelayTicks = 0;
    int32_t nextRow = 0;            // -1 = none
    int32_t nextOrderPosition = 0;  // -1 = none
    int32_t elapsedMilliseconds = 0;
    int32_t globalVolume = 0;  // 0..64
    uint8_t globalVolumeSlideMemory = 0;
    // The finetune of each sample of the first kXmCellInstruments instruments (the only ones
    // a cell can name), by instrument and sample slot; starts as loaded.
    int8_t finetunes[kXmCellInstruments][kXmSamplesPerInstrument]{};
    XmChannel channels[kXmMaxChannels]{};
    XmVoice voices[kXmVoices]{};
};

}  // namespace quarnex
