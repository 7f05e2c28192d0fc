/*
 * Scales 16-bit samples by the listener's volume, or to silence when muted, and flips the mute on
 * a fresh key press.
 */
#include "platform/output_gain.h"

#include <algorithm>
#include <cstring>

namespace quarnex {

void OutputGain::apply(int16_t* samples, size_t count) const
{
    apply(samples, samples, count);
}

void OutputGain::apply(const int16_t* from, int16_t* to, size_t count) const
{
    // Read once per call, so a toggle from another thread never changes the gain halfway through
    // the samples.
    const int gain = muted() ? 0 : volume();
    if (gain == kFullVolume) {
        if (from != to)
            std::memmove(to, from, count * sizeof(int16_t));
        return;
    }
    std::transform(from, from + count, to,
                   [gain](int16_t sample) { return static_cast<int16_t>(int32_t(sample) * gain / kFullVolume); });
}

void toggleMuteOnKey(KeyStates& keys, OutputGain& gain)
{
    if (newlyPressed(keys.keyState(kKeyM)))
        gain.toggleMute();
}

}  // namespace quarnex
