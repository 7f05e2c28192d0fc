// The channel modulations: instrument reset, envelopes, portamento, vibrato, tremolo,
// tremor and auto-vibrato, the period model, and updateVoice, which turns a channel's
// musical state into its mixer voice once per tick.
#pragma once

#include "xm/replay_state.h"

namespace quarnex {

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

// The step of a voice for a frequency in Hz: max(f, 100) / kAudioRate as 32.32 fixed point.
void setVoiceStep(XmVoice& voice, int64_t frequency);

}  // namespace quarnex
