// The module-level state of the magazine: the driver's clocks and tune, and the reader's
// skin, menu, page position, pointer, scroll bar and ticker. One Magazine owns one of each.
#pragma once

namespace quarnex {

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

}  // namespace quarnex
