// How long a sound output without a device waits between its tries of the system's default one.
#pragma once

namespace quarnex {

// How often an output without a device (none at the start, or lost) tries the system's default
// device again.
constexpr double kSoundRetrySeconds = 1.0;

}  // namespace quarnex
