/*
 * Maps each result code to a fixed literal, so the returned view stays valid; both no-device codes
 * share one text, unlisted values get the default.
 */
#include "platform/queued_wave_out.h"

namespace quarnex {

std::string_view waveErrorText(int code)
{
    switch (code) {
    case kWaveOk: return "The operation completed.";
    case kWaveNoDevice:
    case kWaveWaitingForDevice: return "No audio output device is available.";
    case kWaveInvalidHandle: return "The audio output device is not open.";
    case kWaveFailed: return "The audio output device reported an error.";
    default: return "Unknown audio output error.";
    }
}

}  // namespace quarnex
