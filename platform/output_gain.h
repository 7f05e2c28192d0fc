// The listener's volume and mute, applied where the samples leave for the system's sound
// output: the players, their devices on the virtual clock and every render stay as they are.
#pragma once

#include "platform/keys.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace quarnex {

class OutputGain {
public:
    static constexpr int kFullVolume = 100;

    explicit OutputGain(int volume = kFullVolume) : volume_(volume) {}
    int volume() const { return volume_.load(std::memory_order_relaxed); }
    bool muted() const { return muted_.load(std::memory_order_relaxed); }
    void toggleMute() { muted_.store(!muted(), std::memory_order_relaxed); }
    // True when apply leaves the samples as they are: full volume, not muted.
    bool unity() const { return !muted() && volume() == kFullVolume; }
    // Scales count samples in place by volume / 100 (toward zero); silence when muted. Any
    // thread, while another toggles.
    void apply(int16_t* samples, size_t count) const;
    // The same from one buffer into another.
    void apply(const int16_t* from, int16_t* to, size_t count) const;

private:
    std::atomic<int> volume_;
    std::atomic<bool> muted_{false};
};

// Once a frame on the desktop: M newly pressed mutes the sound, or brings it back.
void toggleMuteOnKey(KeyStates& keys, OutputGain& gain);

}  // namespace quarnex
