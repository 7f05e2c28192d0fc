// The page's sound output and error line (web/quarnex.js, Module.qx): samples go to its
// audio worklet as they are played, so the page hears what the headless devices play.
#include "platform/platform_web.h"

#include <emscripten.h>

#include <string>

namespace quarnex {
namespace {

EM_JS(void, qxAudio, (int stream, int channels, const int16_t* samples, int count),
      { Module.qx.audio(stream, channels, samples, count); });
EM_JS(void, qxError, (const char* text), { Module.qx.error(UTF8ToString(text)); });

}  // namespace

PlayedSamples webAudioOutput(WebStream stream, int channels)
{
    return [stream, channels](const int16_t* samples, size_t count) {
        qxAudio(int(stream), channels, samples, int(count));
    };
}

void showWebErrorBox(std::string_view text)
{
    qxError(std::string(text).c_str());
}

}  // namespace quarnex
