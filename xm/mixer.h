// Mixes the voice pool into stereo float frames with linear interpolation and 128-frame
// volume ramps, and converts float frames to 16-bit PCM.
#pragma once

#include "xm/replay_state.h"

namespace quarnex {

constexpr int kXmRampFrames = 128;

// Adds every sounding voice into out (2 floats per frame, first = left).
void mixVoices(XmVoice* voices, float* out, int frames);

// Rounds to nearest (ties to even) and limits to -32768..32767.
void floatToPcm16(int16_t* dst, const float* src, int frames);

}  // namespace quarnex
