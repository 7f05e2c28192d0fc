// Per-channel musical state, the mixer's voices, and the modulations that turn one into
// the other once per tick.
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
    int32_t volume = 0;                // 0..127 (more with Cxx above 64)
    int32_t panning = 0;               // 0..255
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

// The channel table and the voice pool: everything the rendering thread owns while playing.
struct XmReplay {
    XmChannel channels[kXmMaxChannels]{};
    XmVoice voices[kXmVoices]{};
};

enum class XmEnvelopeKind { Volume, Panning };

void resetChannel(XmChannel& channel, const XmSample& sample);
void envelopeStep(XmChannel& channel, const XmInstrument& instrument, XmEnvelopeKind kind);
void setEnvelopePosition(XmChannel& channel, const XmInstrument& instrument, int xx);
void tonePortamento(XmChannel& channel);
void vibrato(XmChannel& channel);
void tremolo(XmChannel& channel);
void tremor(XmChannel& channel);
void autoVibrato(XmChannel& channel, const XmInstrument& instrument);
int32_t amigaPeriod(int note, int finetune);
void updateVoice(XmReplay& replay, XmChannel& channel, const XmSample& sample, const XmModule& module);

// The step of a voice for a frequency in Hz: max(f, 100) / 44100 as 32.32 fixed point.
void setVoiceStep(XmVoice& voice, int64_t frequency);

}  // namespace quarnex
