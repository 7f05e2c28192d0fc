// A system sound output that pulls its samples, as the desktop's sound libraries do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quarnex {

// A system sound output that pulls 16-bit PCM at 44100 Hz from a fill function on a thread of
// its own. The two pulled wave outputs are built on it, and keep the music going when the
// sink's device goes away.
class AudioSink {
public:
    // Writes count samples (the channels interleaved); runs on the sink's thread.
    using Fill = std::function<void(int16_t* samples, size_t count)>;

    virtual ~AudioSink() = default;
    // Opens the system's default output for channels interleaved channels, paused. On failure
    // returns false with the device and the reason in error.
    virtual bool open(int channels, Fill fill, std::string& error) = 0;
    // Returns after a running call of fill; while paused, fill is not called and the output
    // plays silence. The outputs use this to hand their buffers over without a lock on the
    // sink's thread.
    virtual void pause(bool paused) = 0;
    // True once the open output has failed for good (device unplugged, sound server gone).
    virtual bool lost() = 0;
    // Stops the output; returns after the last call of fill.
    virtual void close() = 0;
};

}  // namespace quarnex
