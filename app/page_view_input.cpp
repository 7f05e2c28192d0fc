// Scrolling the page: arrow keys (smooth, 6 pixels a frame), the wheel (4 lines a notch),
// the paging keys, and the scroll bar's hover glow and drag; plus the pointer sampling.
#include "app/page_view.h"

#include "app/page_layout.h"

#include <algorithm>
#include <cmath>

namespace quarnex {
namespace {

// Arrow keys move the page 6 rows a frame; a line is passed when the offset, which runs
// 0..11 inside a line, leaves that range.
constexpr int kKeyScrollRows = 6;
constexpr int kWheelLines = 4;  // per notch
// The pointer's hot spot is kept inside columns 1..789 and rows 1..589.
constexpr int kPointerMaxX = 789;
constexpr int kPointerMaxY = 589;
// A page that does not fill the screen sits this many rows below the top.
constexpr int kShortPageOffset = 5;

}  // namespace

void PageView::scrollByKeys(const ReaderInput& input)
{
    if (input.down && reader_.topLine < maxTopLine()) {
        reader_.scrollOffset -= kKeyScrollRows;
        if (reader_.scrollOffset <= 0) {
            reader_.topLine = std::min(reader_.topLine + 1, maxTopLine());
            reader_.scrollOffset += kLineHeight;
        }
    }
    if (input.up && reader_.topLine > 0) {
        reader_.scrollOffset += kKeyScrollRows;
        if (reader_.scrollOffset >= kLineHeight - 1) {
            reader_.topLine = std::max(reader_.topLine - 1, 0);
            reader_.scrollOffset -= kLineHeight;
        }
    }
}

void PageView::scrollByWheel(const ReaderInput& input)
{
    reader_.wheelPrev = reader_.wheelNow;
    reader_.wheelNow = input.wheel;
    if (reader_.wheelNow < reader_.wheelPrev && reader_.topLine < maxTopLine()) {
        const int lines = static_cast<int>(std::floor((reader_.wheelPrev - reader_.wheelNow) * kWheelLines));
        reader_.topLine = std::min(reader_.topLine + lines, maxTopLine());
    }
    if (reader_.wheelNow > reader_.wheelPrev && reader_.topLine > 0) {
        const int lines = static_cast<int>(std::floor((reader_.wheelNow - reader_.wheelPrev) * kWheelLines));
        reader_.topLine = std::max(reader_.topLine - lines, 0);
    }
}

void PageView::pollInput(const ReaderInput& input)
{
    if (!input.sampled)
        return;
    if (input.mouseLeft == 0 && reader_.clickLatch == 1)
        reader_.clickLatch = 0;
    reader_.pointerX = std::clamp(input.mouseX, 1, kPointerMaxX);
    reader_.pointerY = std::clamp(input.mouseY, 1, kPointerMaxY);
    reader_.leftDown = input.mouseLeft;

    if (input.pageUp && reader_.topLine > 0)
        reader_.topLine = std::max(reader_.topLine - kVisibleRows, 0);
    if (input.pageDown && reader_.topLine < maxTopLine())
        reader_.topLine = std::min(reader_.topLine + kVisibleRows, maxTopLine());
    if (input.end)
        reader_.topLine = std::max(maxTopLine(), 0);
    if (input.home)
        reader_.topLine = 0;
}

void PageView::dragScrollBar()
{
    const SkinArea& hotArea = skinGeometry(reader_.skin).scrollHot;
    const double k = (reader_.lineCount - (kVisibleRows - 1)) / kDragRows;
    if (reader_.leftDown == 0)
        reader_.dragging = 0;
    const bool hot = reader_.pointerX > hotArea.x0 && reader_.pointerX < hotArea.x1 &&
                     reader_.pointerY > kThumbHotTop && reader_.pointerY < kThumbHotBottom;
    if (hot || reader_.dragging == 1) {
        reader_.pointerMode = 2;
        if (reader_.leftDown == 1 || reader_.dragging == 1)
            reader_.pointerMode = 1;
        if (reader_.leftDown == 1) {
            reader_.dragging = 1;
            int t = nearest((reader_.pointerY - kThumbHotTop) * k);
            if (t < 0)
                t = 0;
            if (t > maxTopLine())
                t = maxTopLine();
            reader_.topLine = t;
        }
        if (reader_.scrollBarGlow < kThumbMaxGlow)
            reader_.scrollBarGlow += kThumbGlowStep;
    } else if (reader_.scrollBarGlow > 0) {
        reader_.scrollBarGlow -= kThumbGlowStep;
    }
}

void PageView::settleShortPage()
{
    if (shownOnce_)
        reader_.scrollOffset = kShortPageOffset;
    shownOnce_ = true;
}

}  // namespace quarnex
