// What a sound device that follows a virtual clock hands on of what it has played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quarnex {

// What a device that follows a virtual clock has just played: count samples, the channels
// interleaved, valid during the call. A browser hands them on to its audio output.
using PlayedSamples = std::function<void(const int16_t* samples, size_t count)>;

}  // namespace quarnex
