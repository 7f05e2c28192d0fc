// The display window: shows the 800 x 600 frame and reports the mouse.
// Backends: headless (tests and tools) here; the real window on SDL2 in display/display_sdl.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quarnex {

// The largest frame side a display or a PNG of a frame takes.
constexpr int kMaxFrameSide = 16384;

// ---- window messages -------------------------------------------------------------

enum class WindowMessageType {
    kActivate,   // active: the program gained (true) or lost (false) the foreground
    kKeyDown,    // key: virtual-key code
    kClose,      // the window's close command
    kMouseMove,  // x, y: pointer position in frame pixels
    kLeftDown,
    kLeftUp,
    kRightDown,
    kRightUp,
    kWheel,      // wheelDelta: positive when turned away from the user
};

// One message as the window procedure receives it. The pointer position travels as two
// unsigned 16-bit halves, the wheel delta as a signed 16-bit value.
struct WindowMessage {
    WindowMessageType type = WindowMessageType::kMouseMove;
    uint16_t x = 0;
    uint16_t y = 0;
    int16_t wheelDelta = 0;
    int key = 0;
    bool active = false;

    static WindowMessage activate(bool active);
    static WindowMessage keyDown(int key);
    static WindowMessage close();
    static WindowMessage mouseMove(uint16_t x, uint16_t y);
    static WindowMessage leftButton(bool down);
    static WindowMessage rightButton(bool down);
    static WindowMessage wheel(int16_t delta);
};

// ---- display window --------------------------------------------------------------

// Options, activation and mouse state are common to every backend and live here, together
// with the window procedure; a backend supplies opening, presenting and closing.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    // Takes effect at the next openDisplay. With ask set the windowed argument is ignored:
    // the answer to the question decides. An empty question asks "Fullscreen Mode ?".
    virtual void setDisplayOptions(int ask, std::string_view question, int windowed, int borderless);
    virtual void setCloseOnEscape(int flag);
    // 1 on success, 0 on failure.
    virtual int openDisplay(std::string_view title, int width, int height) = 0;
    // Handles pending window messages, then shows the frame (width x height 0x00RRGGBB pixels).
    // 1, or 0 when the frame could not be shown (drawing surface unavailable, display closed).
    virtual int presentFrame(const uint32_t* pixels) = 0;
    virtual void closeDisplay() = 0;

    virtual int mouseX() const { return mouseX_; }
    virtual int mouseY() const { return mouseY_; }
    virtual int mouseLeft() const { return mouseLeft_; }
    virtual int mouseRight() const { return mouseRight_; }
    virtual int wheelCount() const { return wheelCount_; }

    // Turns one message into display state. A close request (the close command, or Escape)
    // with the close-on-Escape flag set closes the display and ends the process with status 0;
    // with the flag clear it is swallowed. Other keys are swallowed.
    void windowProcedure(const WindowMessage& message);

    bool askFlag() const { return askFlag_; }
    const std::string& question() const { return question_; }
    bool windowedFlag() const { return windowedFlag_; }
    bool borderlessFlag() const { return borderlessFlag_; }
    bool closeOnEscape() const { return closeOnEscape_; }
    bool active() const { return active_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    // Checks and stores the frame size for openDisplay; prints why on stderr and returns
    // false when it is not 1..kMaxFrameSide on each side.
    bool setFrameSize(int width, int height);
    void setActive(bool active) { active_ = active; }
    // A pointer position from the system (which may lie outside the frame, e.g. on the
    // letterbox bars) as a mouse-move message, clamped to the frame.
    WindowMessage mouseMoveInFrame(int x, int y) const;

private:
    bool askFlag_ = false;
    std::string question_;
    bool windowedFlag_ = true;
    bool borderlessFlag_ = false;
    bool closeOnEscape_ = true;
    bool active_ = false;
    int width_ = 0;
    int height_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int mouseLeft_ = 0;
    int mouseRight_ = 0;
    int wheelCount_ = 0;
};

// ---- scripted input for the headless display ---------------------------------------

enum class InputEventType {
    kKeyDown,     // key: virtual-key code
    kKeyUp,       // key: virtual-key code
    kMouseMove,   // x, y
    kLeftDown,
    kLeftUp,
    kRightDown,
    kRightUp,
    kWheel,       // notches: signed, non-zero; one wheel message per notch
    kClose,
    kActivate,
    kDeactivate,
};

// An input event delivered at the start of the message pump of presentFrame call number
// frame (counted from 0).
struct InputEvent {
    int frame = 0;
    InputEventType type = InputEventType::kMouseMove;
    int key = 0;
    int x = 0;
    int y = 0;
    int notches = 0;
};

// Parses the textual script: one event per line, "FRAME EVENT [ARGUMENTS]", e.g.
//   12 key-down escape      12 key-up f3        40 mouse-move 400 300
//   41 left-down            42 left-up          50 wheel -1
//   60 right-down / right-up / close / activate / deactivate
// Keys: escape, f1..f12, up, down, page-up, page-down, home, end, or a code 0..255
// (decimal or 0x hex). Blank lines and lines starting with '#' are ignored.
// On a malformed line returns false with error "line N: message".
bool parseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error);
// Reads and parses a script file; errors are "PATH: line N: message" or "PATH: why".
bool readInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

// ---- headless display --------------------------------------------------------------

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

    VirtualClock& clock_;
    KeyStates& keys_;
    std::vector<InputEvent> script_;
    size_t nextEvent_ = 0;
    double frameTime_ = 1.0 / 60.0;
    bool open_ = false;
    std::vector<std::optional<uint64_t>> hashes_;
    std::vector<RequestedFrame> requests_;
    std::vector<uint32_t> lastFrame_;
    int lastFrameNumber_ = -1;
};

// ---- frame output ------------------------------------------------------------------

// FNV-1a (64 bit) taken a pixel at a time over the frame as shown: for every pixel, row by
// row, hash = (hash XOR (pixel AND 0xFFFFFF)) * 0x100000001B3, from 0xCBF29CE484222325.
// Bits 24-31 carry no meaning and are left out, so a PNG of the frame gives the same hash.
uint64_t hashFrame(const uint32_t* pixels, int width, int height);

// Writes width x height 0x00RRGGBB pixels as an 8-bit RGB PNG. On failure prints why on
// stderr, leaves no partial file and keeps any file that was there; returns false.
bool writeFramePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace quarnex
