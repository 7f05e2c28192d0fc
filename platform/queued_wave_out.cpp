#include "platform/platform.h"

#include <atomic>
#include <cstdio>
#include <memory>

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

void showStderrErrorBox(std::string_view text)
{
    std::fprintf(stderr, "Error: %.*s\n", int(text.size()), text.data());
}

ErrorBox showAtMostOnce(ErrorBox box)
{
    auto shown = std::make_shared<std::atomic<bool>>(false);
    return [box = std::move(box), shown](std::string_view text) {
        if (!shown->exchange(true))
            box(text);
    };
}

}  // namespace quarnex
