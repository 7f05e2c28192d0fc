// The services of a web browser: the page's sound output and its error line.
#pragma once

#include "platform/output_gain.h"
#include "platform/played_samples.h"

#include <string_view>

namespace quarnex {

// The two streams the page plays and mixes: the intro tunes and the reader's modules.
enum class WebStream : int {
    kTunes = 0,
    kModules = 1,
};

// Hands samples a device has played to the page's audio output for stream, which plays them
// at the sound's own rate (16-bit, channels interleaved), with the listener's gain applied.
PlayedSamples webAudioOutput(WebStream stream, int channels, const OutputGain& gain);

// The error text as a line on the page, under the canvas.
void showWebErrorBox(std::string_view text);

}  // namespace quarnex
