// The display without a screen, for tests and tools.
#pragma once

#include "display/display_window.h"
#include "display/frame_pacer.h"
#include "display/input_script.h"
#include "platform/clock.h"
#include "platform/keyboard_tracker.h"
#include "platform/keys.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex {

// A display without a screen: input comes from a script, presented frames are captured.
// Every presentFrame advances the virtual clock by the frame time. The same script gives
// the same frames, bit for bit.
class HeadlessDisplay : public DisplayWindow {
public:
    HeadlessDisplay(VirtualClock& clock, KeyStates& keys, std::vector<InputEvent> script = {});

    int openDisplay(std::string_view title, int width, int height) override;
    int presentFrame(const uint32_t* pixels) override;
    void closeDisplay() override;

    // Seconds the virtual clock advances per presentFrame; 1/60 unless set.
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    // Instead of the fixed frame time, presenting waits for the next refresh of a screen of
    // refreshHz, as with vertical sync; 0 stands for no vertical sync (presenting takes no
    // time). Either way the frame pacer then holds the frames to their own rate.
    void simulateScreen(double refreshHz);
    // Keeps a full copy of the frame of presentFrame call number frame; with a path also
    // writes it as PNG when it is presented. Call before that frame is presented.
    void requestFrame(int frame, const std::string& pngPath = {});

    // Number of presentFrame calls so far.
    int frameCount() const { return static_cast<int>(hashes_.size()); }
    // Hash of the frame shown by call number frame (see hashFrame); none when that call
    // showed nothing (display inactive) or has not happened.
    std::optional<uint64_t> frameHash(int frame) const;
    // The pixels of a requested frame, empty if it was not requested or not shown.
    std::span<const uint32_t> frame(int frame) const;
    // The last frame shown; empty before the first.
    std::span<const uint32_t> lastFrame() const;
    // Writes a requested frame, or the last frame shown, as PNG.
    bool savePngOfFrame(int frame, const std::string& path) const;

private:
    struct RequestedFrame {
        int frame;
        std::string pngPath;
        std::vector<uint32_t> pixels;
        bool captured = false;
    };

    void deliver(const InputEvent& event);
    const RequestedFrame* findRequest(int frame) const;

    bool switchFullScreen(bool fullScreen) override;

    VirtualClock& clock_;
    KeyboardTracker keyboard_;
    std::vector<InputEvent> script_;
    size_t nextEvent_ = 0;
    double frameTime_ = 1.0 / 60.0;
    bool screenSimulated_ = false;
    double refreshHz_ = 0;
    FramePacer pacer_;
    bool open_ = false;
    std::vector<std::optional<uint64_t>> hashes_;
    std::vector<RequestedFrame> requests_;
    std::vector<uint32_t> lastFrame_;
    int lastFrameNumber_ = -1;
};

}  // namespace quarnex
