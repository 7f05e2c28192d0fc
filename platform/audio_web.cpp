// The page's sound output and error line (web/quarnex.js, Module.qx): samples go to its
// audio worklet as they are played, so the page hears what the headless devices play.
#include "platform/platform_web.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace quarnex {
namespace {

EM_JS(void, qxAudio, (int stream, int channels, const int16_t* samples, int count),
      { Module.qx.audio(stream, channels, samples, count); });
EM_JS(void, qxError, (const char* text), { Module.qx.error(UTF8ToString(text)); });

}  // namespace

PlayedSamples webAudioOutput(WebStream stream, int channels, const OutputGain& gain)
{
    return [stream, channels, &gain, scaled = std::vector<int16_t>()](const int16_t* samples, size_t count) mutable {
        if (!gain.unity()) {
            // Grows to the largest hand-over once, then is reused.
            if (scaled.size() < count)
                scaled.resize(count);
            gain.apply(samples, scaled.data(), count);
            samples = scaled.data();
        }
        qxAudio(int(stream), channels, samples, int(count));
    };
}

void showWebErrorBox(std::string_view text)
{
    qxError(std::string(text).c_str());
}

}  // namespace quarnex
