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

}  // namespace

void PageView::scrollByKeys()
{
    // Each key is queried once per frame, whatever the page allows.
    const bool down = held(keys_.keyState(kKeyDown));
    if (down && reader_.topLine < maxTopLine()) {
        reader_.scrollOffset -= kKeyScrollRows;
        if (reader_.scrollOffset <= 0) {
            reader_.topLine = std::min(reader_.topLine + 1, maxTopLine());
            reader_.scrollOffset += kLineHeight;
        }
    }
    const bool up = held(keys_.keyState(kKeyUp));
    if (up && reader_.topLine > 0) {
        reader_.scrollOffset += kKeyScrollRows;
        if (reader_.scrollOffset >= kLineHeight - 1) {
            reader_.topLine = std::max(reader_.topLine - 1, 0);
            reader_.scrollOffset -= kLineHeight;
        }
    }
}

void PageView::scrollByWheel()
{
    reader_.wheelPrev = reader_.wheelNow;
    reader_.wheelNow = display_.wheelCount();
    if (reader_.wheelNow < reader_.wheelPrev && reader_.topLine < maxTopLine()) {
        const int lines = static_cast<int>(std::floor((reader_.wheelPrev - reader_.wheelNow) * kWheelLines));
        reader_.topLine = std::min(reader_.topLine + lines, maxTopLine());
    }
    if (reader_.wheelNow > reader_.wheelPrev && reader_.topLine > 0) {
        const int lines = static_cast<int>(std::floor((reader_.wheelNow - reader_.wheelPrev) * kWheelLines));
        reader_.topLine = std::max(reader_.topLine - lines, 0);
    }
}

void PageView::pollInput()
{
    if (display_.mouseLeft() == 0 && reader_.clickLatch == 1)
        reader_.clickLatch = 0;
    reader_.pointerX = std::clamp(display_.mouseX(), 1, kPointerMaxX);
    reader_.pointerY = std::clamp(display_.mouseY(), 1, kPointerMaxY);
    reader_.leftDown = display_.mouseLeft();

    if (newlyPressed(keys_.keyState(kKeyPageUp)) && reader_.topLine > 0)
        reader_.topLine = std::max(reader_.topLine - kVisibleRows, 0);
    if (newlyPressed(keys_.keyState(kKeyPageDown)) && reader_.topLine < maxTopLine())
        reader_.topLine = std::min(reader_.topLine + kVisibleRows, maxTopLine());
    if (newlyPressed(keys_.keyState(kKeyEnd)))
        reader_.topLine = std::max(maxTopLine(), 0);
    if (newlyPressed(keys_.keyState(kKeyHome)))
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

}  // namespace quarnex
