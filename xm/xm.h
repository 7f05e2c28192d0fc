// The XM module player: loads one module from memory and plays it in the background
// through a looping wave output, about 2 s ahead of what is heard. The queries describe
// the block being heard. The same block renderer also renders without a device.
#pragma once

#include "platform/audio_rate.h"
#include "platform/looping_wave_out.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quarnex {

// About 20 ms of output in a whole number of 4-frame groups: 884 frames.
constexpr int kXmBlockFrames = (kAudioRate * 20 / 1000 + 3) / 4 * 4;
constexpr int kXmRingBlocks = 100;
constexpr int kXmRingFrames = kXmBlockFrames * kXmRingBlocks;

// The song position after a block was rendered: order and row cut to 8 bits.
struct XmPositionRecord {
    uint8_t orderPosition = 0;
    uint8_t row = 0;
    uint32_t elapsedMilliseconds = 0;
};

class XmPlayer {
public:
    explicit XmPlayer(LoopingWaveOut& device);
    ~XmPlayer();
    XmPlayer(const XmPlayer&) = delete;
    XmPlayer& operator=(const XmPlayer&) = delete;

    // Makes the module in image[0 .. size) current (unloading any other first).
    // 1 ok, 0 when the image is not a readable XM module.
    int xmLoad(const uint8_t* image, size_t size);
    // Stops playback and frees the module; harmless when none is loaded.
    void xmUnload();
    // Starts the loaded module from its beginning. 1 ok, 0 without a module or device.
    int xmPlay();
    // Stops output and releases the device; the module stays loaded. 1, or 0 without a module.
    int xmStop();
    // Song position of the block being heard; 0 when nothing plays.
    int xmOrder();
    int xmRow();
    int xmTime();
    // Channel count of the loaded module (0 without one).
    int xmChannels();
    // The cell of the row being heard (row 0 of order 0 when nothing plays) for a channel:
    // note + 256 * instrument, note 255 = key off. 0 for a channel or row that does not exist.
    uint16_t xmCell(int channel);

    // Rendering without a device, through the same block renderer: startRender puts the
    // loaded module at its beginning (stopping playback); each renderBlock renders the next
    // kXmBlockFrames stereo frames into out (left first) and returns the block's record.
    int startRender();
    XmPositionRecord renderBlock(int16_t* out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quarnex
