// The interlaced wipe that hides a page change: black columns grow in from both edges of the
// page (wipeClose) and withdraw again (wipeOpen), 75 presented frames each.
#include "app/page_view.h"

#include "app/page_layout.h"

namespace quarnex {
namespace {

// Every other column from both edges, from the row above the page band to its bottom.
constexpr int kWipeTop = kPageTop - 1;
constexpr int kWipeLeft = 20;
constexpr int kWipeRight = 767;
// The black columns reach off columns in from each edge; off moves by 10 a frame.
constexpr int kWipeStep = 10;
constexpr int kWipeReach = 747;

}  // namespace

void PageView::wipePass(int off)
{
    const int lastRow = pageBottom(reader_.skin);
    driver_.readerFrameStart = clock_.timerSeconds();
    drawReaderScene_();
    for (int i = 0; i <= off; i += 2)
        for (int row = kWipeTop; row <= lastRow; ++row) {
            frame_.at(kWipeLeft + i, row) = 0;
            frame_.at(kWipeRight - i, row) = 0;
        }
    display_.presentFrame(frame_.data());
    clock_.sleepMs(1);
    driver_.readerPhase += (clock_.timerSeconds() - driver_.readerFrameStart) * 250;
}

void PageView::wipeClose()
{
    for (int off = 0; off < kWipeReach; off += kWipeStep)
        wipePass(off);
}

void PageView::wipeOpen()
{
    for (int off = kWipeReach; off > 0; off -= kWipeStep)
        wipePass(off);
}

}  // namespace quarnex
