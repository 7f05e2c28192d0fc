// The looping wave output: the sound device the XM player keeps a ring filled for.
#pragma once

#include "platform/audio_rate.h"

#include <cstdint>
#include <functional>

namespace quarnex {

// A sound device that plays one ring of 16-bit stereo 44100 Hz PCM in an endless loop and
// reports how far it has played. The player keeps the ring filled just behind the play
// position. With a real device the player polls from its own thread; a device that follows
// a virtual clock instead runs the player's output step itself, on the advancing thread.
class LoopingWaveOut {
public:
    static constexpr int kRate = kAudioRate;
    static constexpr int kBytesPerFrame = 4;
    using OutputStep = std::function<void()>;

    virtual ~LoopingWaveOut() = default;
    // Opens the device; false when no output is available. An output that keeps time by a
    // clock opens without a device too and plays once one appears.
    virtual bool open() = 0;
    // Starts playing ring[0 .. bytes) from its start, looping until reset. The ring stays
    // the caller's and is read until reset returns.
    virtual void play(const int16_t* ring, uint32_t bytes) = 0;
    // Bytes played since play, counting on through the loops (64-bit: no wrap).
    virtual uint64_t position() = 0;
    // Ends the loop; the ring is not read after this returns.
    virtual void reset() = 0;
    // Ends the player's use of the device; a real device stays open for the next open, so
    // that switching music never waits for the system.
    virtual void close() = 0;
    // Hands the device the player's output step. True when the device will run it after
    // every advance of its clock (so the player starts no thread); false when the player
    // must poll from a thread of its own. An empty step detaches.
    virtual bool driveOutputStep(OutputStep step) = 0;
};

}  // namespace quarnex
