// The canvas window. The page (web/quarnex.js, Module.qx) queues its events as four numbers
// each and draws what it is given; this side turns events into window messages and key
// words, lays the frame out and paces the frames on the page's clock.
#include "display/display_web.h"
#include "display/frame_layout.h"
#include "platform/keyboard_tracker.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

namespace quarnex {
namespace {

// Event kinds as the page queues them: kind, then up to three numbers.
enum PageEvent : int {
    kPageKeyDown = 1,  // virtual key
    kPageKeyUp = 2,    // virtual key
    kPagePointer = 3,  // x, y in CSS pixels of the canvas
    kPageButton = 4,   // button (0 left, 2 right), down (1) or up (0)
    kPageWheel = 5,    // notches, positive away from the user
    kPageFocus = 6,    // 1 gained, 0 lost
};

EM_JS(int, qxNextEvent, (int* out), { return Module.qx.nextEvent(out); });
EM_JS(double, qxNow, (), { return performance.now() / 1000; });
EM_JS(void, qxCanvasSize, (int* out), { Module.qx.canvasSize(out); });
EM_JS(void, qxDraw, (const uint8_t* rgba, int width, int height, const int* layout),
      { Module.qx.draw(rgba, width, height, layout); });
EM_ASYNC_JS(void, qxWait, (double seconds), { await Module.qx.wait(seconds); });

constexpr double kFrameTime = 1.0 / 60.0;

class WebDisplay final : public DisplayWindow {
public:
    WebDisplay(KeyStates& keys, VirtualClock& clock, const DisplaySettings& settings)
        : keyboard_(keys), clock_(clock), settings_(settings)
    {
    }

    int openDisplay(std::string_view, int width, int height) override
    {
        if (!setFrameSize(width, height))
            return 0;
        rgba_.assign(size_t(width) * size_t(height), 0);
        open_ = true;
        origin_ = qxNow() - clock_.timerSeconds();
        setActive(true);
        setFullScreenNow(settings_.fullScreen);
        windowProcedure(WindowMessage::activate(true));
        return 1;
    }

    int presentFrame(const uint32_t* pixels) override
    {
        if (!open_)
            return 0;
        pumpEvents();
        draw(pixels);
        waitForNextFrame();
        return 1;
    }

    void closeDisplay() override { open_ = false; }

private:
    void pumpEvents()
    {
        beginMessagePump();
        keyboard_.beginPump();
        int event[4] = {};
        while (qxNextEvent(event))
            handle(event);
    }

    void handle(const int* event)
    {
        switch (event[0]) {
        case kPageKeyDown:
            // The page sends each key as its own virtual key, so the key is its own physical key.
            keyboard_.press(event[1], event[1]);
            windowProcedure(WindowMessage::keyDown(event[1]));
            break;
        case kPageKeyUp:
            keyboard_.release(event[1]);
            break;
        case kPagePointer: {
            int size[4] = {};
            qxCanvasSize(size);
            const FrameLayout layout = layoutFrame(settings_.scale, size[0], size[1], width(), height());
            const FramePoint point =
                framePixelAt(layout, width(), height(), size[0], size[1], size[2], size[3], event[1], event[2]);
            windowProcedure(WindowMessage::mouseMove(uint16_t(point.x), uint16_t(point.y)));
            break;
        }
        case kPageButton:
            if (event[1] == 0)
                windowProcedure(WindowMessage::leftButton(event[2] != 0));
            else if (event[1] == 2)
                windowProcedure(WindowMessage::rightButton(event[2] != 0));
            break;
        case kPageWheel:
            windowProcedure(WindowMessage::wheel(int16_t(event[1] < 0 ? -120 : 120)));
            break;
        case kPageFocus:
            // No key stays held for a page that no longer gets the keys.
            if (event[1] == 0)
                keyboard_.releaseAll();
            break;
        default:
            break;
        }
    }

    // 0x00RRGGBB into the canvas's bytes R, G, B, A (opaque).
    void draw(const uint32_t* pixels)
    {
        std::transform(pixels, pixels + rgba_.size(), rgba_.begin(), [](uint32_t p) {
            return 0xFF000000u | (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        });
        int size[4] = {};
        qxCanvasSize(size);
        const FrameLayout layout = layoutFrame(settings_.scale, size[0], size[1], width(), height());
        const int placed[6] = {layout.x, layout.y, layout.width, layout.height, layout.prescale, layout.smoothStep};
        qxDraw(reinterpret_cast<const uint8_t*>(rgba_.data()), width(), height(), placed);
    }

    // As the desktop's pacer: the next frame a frame time after this one, a late frame
    // starting the count afresh. The page may wake the wait early when its sound runs low;
    // the clock then moves on, so the players render, and the wait goes on.
    void waitForNextFrame()
    {
        double now = qxNow();
        next_ = started_ && now - next_ < kFrameTime ? next_ + kFrameTime : now + kFrameTime;
        started_ = true;
        for (;;) {
            followPageTime(now);
            if (now >= next_)
                break;
            qxWait(next_ - now);
            now = qxNow();
        }
    }

    void followPageTime(double now)
    {
        const double due = now - origin_;
        if (due > clock_.timerSeconds())
            clock_.advance(due - clock_.timerSeconds());
    }

    KeyboardTracker keyboard_;
    VirtualClock& clock_;
    DisplaySettings settings_;
    std::vector<uint32_t> rgba_;
    bool open_ = false;
    bool started_ = false;
    double next_ = 0;
    double origin_ = 0;
};

}  // namespace

std::unique_ptr<DisplayWindow> createWebDisplay(KeyStates& keys, VirtualClock& clock, const DisplaySettings& settings)
{
    return std::make_unique<WebDisplay>(keys, clock, settings);
}

}  // namespace quarnex
