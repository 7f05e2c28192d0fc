// The headless display: scripted input, captured frames, a virtual clock.
#include "display/frame_output.h"
#include "display/headless_display.h"
#include "display/window_message.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quarnex {

namespace {

// Enough hashes for several minutes of frames without growing on the frame path.
constexpr size_t kReservedHashes = 1 << 16;

}  // namespace

HeadlessDisplay::HeadlessDisplay(VirtualClock& clock, KeyStates& keys, std::vector<InputEvent> script)
    : clock_(clock), keyboard_(keys), script_(std::move(script))
{
    // Events are taken from the front through nextEvent_, so the script must be in frame order.
    // The stable sort keeps events of one frame as scripted: a left down and a left up both on
    // frame 5 stay down, then up.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}

int HeadlessDisplay::openDisplay(std::string_view, int width, int height)
{
    if (!setFrameSize(width, height))
        return 0;
    lastFrame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    lastFrameNumber_ = -1;
    // Requests made before opening hold empty buffers. They get the frame's size here because
    // presentFrame copies a whole frame into them without checking.
    for (RequestedFrame& request : requests_)
        request.pixels.assign(lastFrame_.size(), 0);
    hashes_.reserve(kReservedHashes);
    open_ = true;
    setFullScreenNow(!options().windowed);
    // The system reports the new window as the active one.
    setActive(true);
    // What the user held before the program started is found down as the window opens.
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame == kAtStart) {
        const InputEvent& event = script_[nextEvent_++];
        // A key held at the start bypasses deliver, so windowProcedure gets no key-down message
        // for it and a held Escape is not taken as a close request.
        if (event.type == InputEventType::kKeyDown)
            keyboard_.foundHeld(event.key, event.key);
        else
            deliver(event);
    }
    return 1;
}

void HeadlessDisplay::closeDisplay()
{
    open_ = false;
    setActive(false);
}

void HeadlessDisplay::requestFrame(int frame, const std::string& pngPath)
{
    // Sized now if open, else by openDisplay: nothing is allocated on the frame path.
    const size_t size = open_ ? lastFrame_.size() : 0;
    // A repeated request only replaces the path, so each frame number has a single entry for
    // findRequest to find.
    for (RequestedFrame& request : requests_) {
        if (request.frame == frame) {
            request.pngPath = pngPath;
            return;
        }
    }
    requests_.push_back({frame, pngPath, std::vector<uint32_t>(size), false});
}

void HeadlessDisplay::deliver(const InputEvent& event)
{
    switch (event.type) {
    case InputEventType::kKeyDown:
        keyboard_.press(event.key, event.key);
        windowProcedure(WindowMessage::keyDown(event.key));
        break;
    case InputEventType::kKeyUp:
        keyboard_.release(event.key);
        break;
    case InputEventType::kMouseMove:
        windowProcedure(mouseMoveInFrame(event.x, event.y));
        break;
    case InputEventType::kLeftDown:
    case InputEventType::kLeftUp:
        windowProcedure(WindowMessage::leftButton(event.type == InputEventType::kLeftDown));
        break;
    case InputEventType::kRightDown:
    case InputEventType::kRightUp:
        windowProcedure(WindowMessage::rightButton(event.type == InputEventType::kRightDown));
        break;
    case InputEventType::kWheel:
        // Each notch is a message of its own: -3 sends three of -120, and 0 sends none.
        for (int notch = 0; notch < std::abs(event.notches); ++notch)
            windowProcedure(WindowMessage::wheel(event.notches < 0 ? -120 : 120));
        break;
    case InputEventType::kClose:
        windowProcedure(WindowMessage::close());
        break;
    case InputEventType::kActivate:
        windowProcedure(WindowMessage::activate(true));
        break;
    case InputEventType::kDeactivate:
        keyboard_.releaseAll();
        windowProcedure(WindowMessage::activate(false));
        break;
    case InputEventType::kAltEnter:
        windowProcedure(WindowMessage::toggleFullScreen());
        break;
    }
}

// Gives 0 only when the display is closed on entry. If it is inactive, or an event of this pump
// closes it, the call still adds an entry to hashes_ and gives 1.
int HeadlessDisplay::presentFrame(const uint32_t* pixels)
{
    if (!open_)
        return 0;
    const int frameNumber = frameCount();
    // This has to come before delivery: run afterwards, it would wipe the record of a tap that
    // goes down and up within this pump.
    beginMessagePump();
    keyboard_.beginPump();
    // Events due before this frame are delivered too, and a close stops the loop with the later
    // ones left in the script.
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frameNumber && open_)
        deliver(script_[nextEvent_++]);

    std::optional<uint64_t> hash;
    if (active() && open_) {
        const size_t size = lastFrame_.size();
        hash = hashFrame(pixels, width(), height());
        std::memcpy(lastFrame_.data(), pixels, size * sizeof(uint32_t));
        lastFrameNumber_ = frameNumber;
        for (RequestedFrame& request : requests_) {
            if (request.frame != frameNumber)
                continue;
            std::memcpy(request.pixels.data(), pixels, size * sizeof(uint32_t));
            request.captured = true;
            if (!request.pngPath.empty())
                writeFramePng(request.pngPath, pixels, width(), height());
        }
    }
    // A frame that was not shown adds an empty entry, which keeps later hashes at the index of
    // their own frame number.
    hashes_.push_back(hash);
    if (!screenSimulated_) {
        clock_.advance(frameTime_);
    } else if (refreshHz_ > 0) {
        // The next refresh strictly after now; the small bias keeps a present that lands on a
        // refresh from waiting a whole extra one through rounding.
        const double refresh = std::floor(clock_.timerSeconds() * refreshHz_ + 1e-6) + 1;
        // At 60 Hz and 0.020 s, 1.2 refreshes have passed, so the wait ends at refresh 2, about
        // 0.0333 s.
        clock_.sleepUntil(refresh / refreshHz_);
    }
    // A faster simulated screen does not raise the frame rate, because the pacer sleeps on until
    // its own 1/60 s step is due.
    pacer_.waitForNextFrame(clock_);
    return 1;
}

bool HeadlessDisplay::switchFullScreen(bool)
{
    return open_;
}

void HeadlessDisplay::simulateScreen(double refreshHz)
{
    screenSimulated_ = true;
    refreshHz_ = refreshHz;
}

std::optional<uint64_t> HeadlessDisplay::frameHash(int frame) const
{
    // No value means either that the number is out of range or that the frame was presented but
    // not shown.
    if (frame < 0 || frame >= frameCount())
        return std::nullopt;
    return hashes_[static_cast<size_t>(frame)];
}

const HeadlessDisplay::RequestedFrame* HeadlessDisplay::findRequest(int frame) const
{
    for (const RequestedFrame& request : requests_) {
        // The buffer is sized and zeroed before its frame arrives, so without the captured test a
        // pending request would pass for a black frame.
        if (request.frame == frame && request.captured)
            return &request;
    }
    return nullptr;
}

std::span<const uint32_t> HeadlessDisplay::frame(int frame) const
{
    const RequestedFrame* request = findRequest(frame);
    return request != nullptr ? std::span<const uint32_t>(request->pixels) : std::span<const uint32_t>();
}

std::span<const uint32_t> HeadlessDisplay::lastFrame() const
{
    return lastFrameNumber_ >= 0 ? std::span<const uint32_t>(lastFrame_) : std::span<const uint32_t>();
}

bool HeadlessDisplay::savePngOfFrame(int frame, const std::string& path) const
{
    std::span<const uint32_t> pixels = this->frame(frame);
    // A frame nobody requested can still be saved while it is the last one shown. Before the first
    // one, -1 matches here, but lastFrame is empty and the save fails below.
    if (pixels.empty() && frame == lastFrameNumber_)
        pixels = lastFrame();
    if (pixels.empty()) {
        std::fprintf(stderr, "%s: cannot write PNG: frame %d was not captured\n", path.c_str(), frame);
        return false;
    }
    return writeFramePng(path, pixels.data(), width(), height());
}

}  // namespace quarnex
