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

// ---- desktop settings, frame layout and pacing ---------------------------------------

// How the frame fills a screen larger or smaller than itself. Every mode keeps the 4:3
// aspect and centres the frame, with black bars where the screen's shape differs.
enum class ScaleMode {
    kSharp,    // nearest neighbour by the largest whole factor that fits (at least 2 when
               // enlarging), then a smooth step for the rest: every frame pixel the same size
               // to within one screen pixel, and at most one blended pixel at an edge
    kInteger,  // whole factors only, black border around
    kNearest,  // nearest neighbour straight to the fitted size
    kSmooth,   // linear filtering straight to the fitted size
};

// How the real window shows the frame; chosen on the command line, never changing what the
// frame holds.
struct DisplaySettings {
    bool fullScreen = true;
    ScaleMode scale = ScaleMode::kSharp;
};

// Where a frame lands on a drawable surface (sizes in physical pixels) and how it is scaled:
// first by a whole factor with nearest neighbour, then, when smoothStep is set, linearly from
// that size to the rectangle; without smoothStep the rectangle is filled by nearest neighbour.
struct FrameLayout {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int prescale = 1;
    bool smoothStep = false;
};

FrameLayout layoutFrame(ScaleMode mode, int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);

struct FramePoint {
    int x = 0;
    int y = 0;
};

// The frame pixel under the pointer at window point (x, y). The window measures
// windowWidth x windowHeight points and its drawable drawableWidth x drawableHeight pixels
// (more pixels than points on a HiDPI screen); a point stands for its centre. Positions on
// the bars or outside the window give the nearest frame pixel.
FramePoint framePixelAt(const FrameLayout& layout, int frameWidth, int frameHeight, int drawableWidth,
                        int drawableHeight, int windowWidth, int windowHeight, int x, int y);

// Draws the frame onto a drawableWidth x drawableHeight surface (black outside the frame) as
// the layout says, sampling at pixel centres with edges clamped, as a graphics card does. The
// real window's scaling is checked against this.
std::vector<uint32_t> scaleFrame(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                                 int drawableWidth, int drawableHeight);

// Scales frames into a layout's rectangle in software, for backends that draw the scaled
// picture themselves. Gives scaleFrame's pixels: exactly without a smooth step, each channel
// within 1 with one. Separable: each frame row an output row needs is scaled across once
// (8.7 fixed point, weights in 1/32768 steps) and every output row is one of those rounded,
// or two of them blended; nearest-neighbour rows are sampled straight and copied where they
// repeat. Its tables are made again when the layout changes, so a frame costs only the
// sampling.
class FrameScaler {
public:
    // Writes layout.width x layout.height pixels to out, row after row.
    void scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout, uint32_t* out);
    // The same into rows rowPitch bytes apart (a multiple of 4, at least layout.width * 4).
    void scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout, uint32_t* out,
               size_t rowPitch);

    // The two frame pixels a screen pixel samples along one axis, and the weight of the
    // second; a weight of 0 samples only the first.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;  // 0..32767
    };

private:
    // A frame row scaled across, kept while neighbouring output rows need it.
    struct ScaledRow {
        int frameRow = -1;
        std::vector<int16_t> lanes;  // 8.7 fixed point, four lanes a pixel: B, G, R, 0
    };

    // The taps of one axis: extent screen pixels over frame pixels enlarged prescale times first.
    static std::vector<Tap> tapsOf(int extent, int frame, int prescale, bool smooth);
    void prepare(int frameWidth, int frameHeight, const FrameLayout& layout);
    const ScaledRow& scaledRow(const uint32_t* frame, int frameRow, int keep);
    void sampledRow(const uint32_t* frame, int frameRow, uint32_t* out) const;

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    FrameLayout layout_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<int16_t> expanded_;  // the frame row being scaled, as 8.7 lanes
    ScaledRow scaled_[2];
};

// Paces presented frames to a fixed rate of the clock, whatever the screen's refresh rate and
// whether or not presenting waits for it: after a frame is shown, returns once the next
// frame's time has come, sleeping rather than spinning. A frame later than a whole frame
// time starts the count afresh, so a stall is not made up by a burst.
class FramePacer {
public:
    static constexpr double kFramesPerSecond = 60.0;

    void waitForNextFrame(Clock& clock);

private:
    bool started_ = false;
    double next_ = 0;
};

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
    kToggleFullScreen,  // Alt+Enter: between full screen and a window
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
    static WindowMessage toggleFullScreen();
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
    // Handles pending window messages, then shows the frame (width x height 0x00RRGGBB pixels);
    // the backends return when the next frame is due (FramePacer). 1, or 0 when the frame
    // could not be shown (drawing surface unavailable, display closed).
    virtual int presentFrame(const uint32_t* pixels) = 0;
    virtual void closeDisplay() = 0;

    virtual int mouseX() const { return mouseX_; }
    virtual int mouseY() const { return mouseY_; }
    // 1 while the left button is held, and also through the frame after a pump in which it
    // went down, even if it came up again in the same pump (a tap shorter than a frame).
    virtual int mouseLeft() const { return mouseLeft_ != 0 || leftPressedInPump_ ? 1 : 0; }
    virtual int mouseRight() const { return mouseRight_; }
    virtual int wheelCount() const { return wheelCount_; }

    // Turns one message into display state. A close request (the close command, or Escape)
    // with the close-on-Escape flag set closes the display and ends the process with status 0.
    // With the flag clear, Escape is swallowed, and so is the close command in full screen;
    // in a window the close command is recorded for the driver (closeRequested), because a
    // window that cannot be closed is a fault on a desktop. Other keys are swallowed.
    // Alt+Enter switches between full screen and a window where the backend can.
    void windowProcedure(const WindowMessage& message);

    // The window's close command was given while the frame was shown in a window.
    bool closeRequested() const { return closeRequested_; }
    // Whether the frame is shown full screen now (Alt+Enter changes it while open).
    bool fullScreenNow() const { return fullScreenNow_; }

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
    // Called by the backends as they start taking the window's messages for a frame: a press
    // seen in the previous pump has had its frame.
    void beginMessagePump() { leftPressedInPump_ = false; }
    void setFullScreenNow(bool fullScreen) { fullScreenNow_ = fullScreen; }
    // Switches to full screen or to a window; false when the backend cannot.
    virtual bool switchFullScreen(bool) { return false; }
    // A pointer position from the system (which may lie outside the frame, e.g. on the
    // letterbox bars) as a mouse-move message, clamped to the frame.
    WindowMessage mouseMoveInFrame(int x, int y) const;

private:
    [[noreturn]] void closeAndExit();

    bool askFlag_ = false;
    std::string question_;
    bool windowedFlag_ = true;
    bool borderlessFlag_ = false;
    bool closeOnEscape_ = true;
    bool active_ = false;
    bool fullScreenNow_ = false;
    bool closeRequested_ = false;
    int width_ = 0;
    int height_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int mouseLeft_ = 0;
    bool leftPressedInPump_ = false;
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
    kDeactivate,   // also releases every held key, as a lost focus does
    kAltEnter,     // switches between full screen and a window
};

// An input event delivered at the start of the message pump of presentFrame call number
// frame (counted from 0), or with frame kAtStart already when the display opens: a key down
// then was pressed before the program started, and counts as held but not newly pressed.
constexpr int kAtStart = -1;

struct InputEvent {
    int frame = 0;
    InputEventType type = InputEventType::kMouseMove;
    int key = 0;
    int x = 0;
    int y = 0;
    int notches = 0;
};

// Parses the textual script: one event per line, "FRAME EVENT [ARGUMENTS]", FRAME being a
// frame number or "start" (kAtStart), e.g.
//   start key-down escape   12 key-up escape    12 key-up f3        40 mouse-move 400 300
//   41 left-down            42 left-up          50 wheel -1
//   60 right-down / right-up / close / activate / deactivate / alt-enter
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

// ---- frame output ------------------------------------------------------------------

// FNV-1a (64 bit) taken a pixel at a time over the frame as shown: for every pixel, row by
// row, hash = (hash XOR (pixel AND 0xFFFFFF)) * 0x100000001B3, from 0xCBF29CE484222325.
// Bits 24-31 carry no meaning and are left out, so a PNG of the frame gives the same hash.
uint64_t hashFrame(const uint32_t* pixels, int width, int height);

// Writes width x height 0x00RRGGBB pixels as an 8-bit RGB PNG. On failure prints why on
// stderr, leaves no partial file and keeps any file that was there; returns false.
bool writeFramePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace quarnex
