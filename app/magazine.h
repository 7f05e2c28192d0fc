// The magazine: start-up, the intro and reader phases, and the reader's shared state.
// One Magazine owns every table of the program; each reader concern lives in its own
// source file (driver, content store, article loader, page view, menus, music glue).
#pragma once

#include "assets/bundle.h"
#include "display/display.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace quarnex {

class SidPlayer;
class XmPlayer;

struct DriverState {
    int sidTuneNumber = 1;
    double introFrameStart = 0;
    double introStep = 0;
    double introPhase = 0;
    double scrollerPauseUntil = 0;
    double readerFrameStart = 0;
    double readerPhase = 0;
    int exitRequested = 0;
};

struct ReaderState {
    int skin = 1;
    int menu = 2;
    int lineCount = 1;
    int topLine = 0;
    int scrollOffset = 0;
    int pointerX = 0;
    int pointerY = 0;
    int leftDown = 0;
    int clickLatch = 0;
    int pointerMode = 1;
    int scrollBarGlow = 0;
    int dragging = 0;
    double wheelNow = 0;
    double wheelPrev = 0;
    int tickerIndex = 1;
    int tickerPos = 1;
    double tickerShift = 0;
    int xmChannelCount = 0;
};

// The services a run needs: real ones for the program, headless ones for tests and tools.
struct MagazineServices {
    Clock& clock;
    KeyStates& keys;
    DisplayWindow& display;
    SidPlayer& sid;
    XmPlayer& xm;
};

class Magazine {
public:
    Magazine(MagazineServices services, const IssueBundle& issue);
    ~Magazine();

    // The whole run: start-up, intro, reader, shutdown. Returns the exit status (0, or -1
    // when the display cannot be opened).
    int run();

    // ---- driver ----
    void drawReaderScene();

    // ---- content store, article loader, page view and scrolling ----

    // ---- menus, buttons and mouse pointer ----

    // ---- music selection, note bars and ticker ----

    // ---- intro screen ----

    const DriverState& driverState() const { return driver_; }
    const ReaderState& readerState() const { return reader_; }
    const FrameBuffer& frame() const { return *frame_; }

private:
    MagazineServices services_;
    const IssueBundle& issue_;
    DriverState driver_;
    ReaderState reader_;
    std::unique_ptr<FrameBuffer> frame_;
    std::unique_ptr<Skins> skins_;
    Random random_;

    // ---- content store, article loader, page view and scrolling: state ----

    // ---- menus, buttons and mouse pointer: state ----

    // ---- music selection, note bars and ticker: state ----

    // ---- intro screen: state ----
};

}  // namespace quarnex
