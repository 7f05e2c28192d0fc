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
    int32_t slotNumber;
    int32_t volume;   // 0..127 (more with Cxx above 64)
    int32_t panning;  // 0..255
    uint32_t startOffset;
    const XmSample* sample;  // null = idle
    int32_t firstTarget;     // level of the first (left) sample of each frame
    int32_t secondTarget;    // level of the second (right) sample
    uint32_t position;
    uint32_t positionFraction;
    uint32_t stepFraction;
    uint32_t stepInteger;
    int32_t direction;  // 1 forward, 2 backward
    int32_t firstReference;
    int32_t secondReference;
    int32_t firstCurrent;  // units of 1/256 of a target unit
    int32_t secondCurrent;
    float firstIncrement;
    float secondIncrement;
    int32_t rampFramesLeft;
};

struct XmEnvelopeState {
    int32_t tick;
    int32_t pointIndex;
    int32_t value;  // 16.16
    int32_t output;
    int32_t slope;  // 16.16 per tick
    uint8_t finished;
};

struct XmChannel {
    uint8_t note;
    uint8_t updateFlags;
    XmVoice* voice;
    int32_t period;
    int32_t volume;
    int32_t panning;
    int32_t volumeDelta;
    int32_t periodDelta;
    XmEnvelopeState volumeEnvelope;
    XmEnvelopeState panningEnvelope;
    int32_t fadeoutVolume;
    int32_t autoVibratoPosition;
    int32_t autoVibratoSweep;
    uint8_t keyReleased;
    uint8_t instrument;
    uint8_t realNote;
    int32_t targetPeriod;
    uint8_t lastEffect;
    int32_t sampleOffsetMemory;
    uint8_t portaDownMemory;
    uint8_t portaUpMemory;
    uint8_t extraFineDownMemory;
    uint8_t extraFineUpMemory;
    uint8_t volumeSlideMemory;
    uint8_t panningSlideMemory;
    uint8_t retrigVolumeType;
    uint8_t retrigInterval;
    int32_t tonePortaTarget;
    uint8_t tonePortaSpeed;
    int8_t vibratoPosition;
    uint8_t vibratoSpeed;
    uint8_t vibratoDepth;
    int8_t tremoloPosition;
    uint8_t tremoloSpeed;
    uint8_t tremoloDepth;
    uint8_t tremorCounter;
    uint8_t tremorOnTicks;
    uint8_t tremorOffTicks;
    int32_t patternLoopRow;
    int32_t patternLoopCount;
    uint8_t waveformControl;
    uint8_t fineVolumeSlideMemory;
    uint8_t finePortaUpMemory;
    uint8_t finePortaDownMemory;
};

// The channel table and the voice pool: everything the rendering thread owns while playing.
struct XmReplay {
    XmChannel channels[kXmMaxChannels];
    XmVoice voices[kXmVoices];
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
