// The interlaced wipe that hides a page change: black columns grow in from both edges of the
// page (wipeClose) and withdraw again (wipeOpen), 75 presented frames each.
#include "app/page_view.h"

namespace quarnex {

void PageView::wipePass(int off)
{
    const int lastRow = 192 + (reader_.skin == 1 ? 377 : 378);
    driver_.readerFrameStart = clock_.timerSeconds();
    drawReaderScene_();
    for (int i = 0; i <= off; i += 2)
        for (int row = 192; row <= lastRow; ++row) {
            frame_.at(20 + i, row) = 0;
            frame_.at(767 - i, row) = 0;
        }
    display_.presentFrame(frame_.data());
    clock_.sleepMs(1);
    driver_.readerPhase += (clock_.timerSeconds() - driver_.readerFrameStart) * 250;
}

void PageView::wipeClose()
{
    for (int off = 0; off < 747; off += 10)
        wipePass(off);
}

void PageView::wipeOpen()
{
    for (int off = 747; off > 0; off -= 10)
        wipePass(off);
}

}  // namespace quarnex
