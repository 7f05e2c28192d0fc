// Scrolling the page: arrow keys (smooth, 6 pixels a frame), the wheel (4 lines a notch),
// the paging keys, and the scroll bar's hover glow and drag; plus the pointer sampling.
#include "app/page_view.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

void PageView::scrollByKeys()
{
    // Each key is queried once per frame, whatever the page allows.
    const bool down = held(keys_.keyState(kKeyDown));
    if (down && reader_.topLine < maxTopLine()) {
        reader_.scrollOffset -= 6;
        if (reader_.scrollOffset <= 0) {
            reader_.topLine = std::min(reader_.topLine + 1, maxTopLine());
            reader_.scrollOffset += 12;
        }
    }
    const bool up = held(keys_.keyState(kKeyUp));
    if (up && reader_.topLine > 0) {
        reader_.scrollOffset += 6;
        if (reader_.scrollOffset >= 11) {
            reader_.topLine = std::max(reader_.topLine - 1, 0);
            reader_.scrollOffset -= 12;
        }
    }
}

void PageView::scrollByWheel()
{
    reader_.wheelPrev = reader_.wheelNow;
    reader_.wheelNow = display_.wheelCount();
    if (reader_.wheelNow < reader_.wheelPrev && reader_.topLine < maxTopLine()) {
        const int lines = static_cast<int>(std::floor((reader_.wheelPrev - reader_.wheelNow) * 4));
        reader_.topLine = std::min(reader_.topLine + lines, maxTopLine());
    }
    if (reader_.wheelNow > reader_.wheelPrev && reader_.topLine > 0) {
        const int lines = static_cast<int>(std::floor((reader_.wheelNow - reader_.wheelPrev) * 4));
        reader_.topLine = std::max(reader_.topLine - lines, 0);
    }
}

void PageView::pollInput()
{
    if (display_.mouseLeft() == 0 && reader_.clickLatch == 1)
        reader_.clickLatch = 0;
    reader_.pointerX = std::clamp(display_.mouseX(), 1, 789);
    reader_.pointerY = std::clamp(display_.mouseY(), 1, 589);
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
    const int d = reader_.skin == 1 ? 0 : 5;
    const double k = (reader_.lineCount - 32) / 352.0;
    if (reader_.leftDown == 0)
        reader_.dragging = 0;
    const bool hot = reader_.pointerX > 775 + d && reader_.pointerX < 791 + d && reader_.pointerY > 200 &&
                     reader_.pointerY < 561;
    if (hot || reader_.dragging == 1) {
        reader_.pointerMode = 2;
        if (reader_.leftDown == 1 || reader_.dragging == 1)
            reader_.pointerMode = 1;
        if (reader_.leftDown == 1) {
            reader_.dragging = 1;
            int t = static_cast<int>(std::nearbyint((reader_.pointerY - 200) * k));
            if (t < 0)
                t = 0;
            if (t > maxTopLine())
                t = maxTopLine();
            reader_.topLine = t;
        }
        if (reader_.scrollBarGlow < 125)
            reader_.scrollBarGlow += 5;
    } else if (reader_.scrollBarGlow > 0) {
        reader_.scrollBarGlow -= 5;
    }
}

}  // namespace quarnex
