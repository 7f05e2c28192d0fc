// Drawing of the control panel: button highlights, menu texts and bands, the pointer.
#include "app/menus.h"

#include "app/menus_layout.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

// A hovered button gains 10 and loses 3 on the next frame, a net 7: from 0 the glow runs 10, 17,
// 24 and reaches the cap on the 18th frame. Without hover it takes 42 frames to fade from 125 to
// 0.
constexpr int kMaxGlow = 125;
constexpr int kGlowRise = 10;
constexpr int kGlowFade = 3;

constexpr int kPanelClipLeft = 146;
constexpr int kPanelClipRight = 649;
constexpr int kPanelClipTop = 40;
constexpr int kPanelClipBottom = 145;
constexpr int kBoldFace = 1;
constexpr int kIssueTitleColour = 25;
constexpr int kEntryColour = 2;
constexpr int kSwitchColour = 1;

// The two rainbow rules above and below the menus.
constexpr int kUpperRuleRow = 57;
constexpr int kLowerRuleRow = 122;
constexpr int kRuleLeft = 144;
constexpr int kRuleLength = 507;
constexpr int kRainbowRule = 8;

constexpr int kBandWidth = 245;
constexpr int kBandHeight = 10;
// Right edge of the hover test of each column (the band's own right edge).
constexpr int kBandHoverRight[2] = {393, 647};

// Hot spots outside this open range draw no pointer.
constexpr int kPointerLimitX = 792;
constexpr int kPointerLimitY = 592;

}  // namespace

// Comes before drawMenus and drawPointer: it resets pointerMode to 1, the hover tests here and in
// the menus may raise it to 2, and drawPointer then picks its image by it. The glow also advances
// here, so its speed depends on one call per frame.
void ControlPanel::drawButtons()
{
    reader_.pointerMode = 1;
    for (int i = 1; i <= kButtonCount; ++i) {
        const ButtonRect& rect = rectOf(i);
        int& glow = buttons_.buttonGlow[i];
        if (glow > 0)
            glow = std::max(glow - kGlowFade, 0);
        // A lit button lets its old glow fade but gains none, and it leaves the pointer in its
        // normal form.
        if (buttons_.buttonState[i] == 1) {
            if (reader_.skin == 1)
                blendBox(frame_, rect.x, rect.y, rect.w, rect.h, 125, 125, 70, 20);
            else
                blendBox(frame_, rect.x, rect.y, rect.w, rect.h, 95, 100, 150, 250);
            continue;
        }
        if (reader_.skin == 1)
            blendBox(frame_, rect.x, rect.y, rect.w, rect.h, glow, 30, 50, 125);
        else
            blendBox(frame_, rect.x, rect.y, rect.w, rect.h, glow, 50, 100, 250);
        // The glow rises after the box is painted, so the gain shows on the next frame. A latched
        // press stops the rise but not the hover pointer.
        if (pointerIn(rect)) {
            reader_.pointerMode = 2;
            if (reader_.clickLatch == 0)
                glow = std::min(glow + kGlowRise, kMaxGlow);
        }
    }
}

// Paints in three passes, texts first, so that the hover and selection bands are blended over the
// letters.
void ControlPanel::drawMenuColumn(int column)
{
    const int menu = shownMenu(reader_.menu);
    const int x = kMenuColumnX[column];
    const bool hasSwitch = column == kRightColumn;

    for (int r = 1; r <= kMenuRows; ++r) {
        const int e = kMenuSlotEntry[menu][column][r];
        if (hasSwitch && r == kMenuRows)
            drawTextClipped(frame_, font_, kMenuSwitchTitle[menu], x, menuRowY(r), kPanelClipLeft, kPanelClipRight,
                            kPanelClipTop, kPanelClipBottom, kBoldFace, kSwitchColour);
        else if (content_.menuEnabled[e] == 1)
            drawTextClipped(frame_, font_, content_.menuTitle[e], x, menuRowY(r), kPanelClipLeft, kPanelClipRight,
                            kPanelClipTop, kPanelClipBottom, kBoldFace, kEntryColour);
    }

    // Hover bands on every row, enabled or not.
    for (int r = 1; r <= kMenuRows; ++r) {
        // The band starts one pixel below the text's top: row 1 has its text at 60 and its band at
        // 61 to 70, and the open hover test takes 62 to 70.
        const int b = menuRowY(r) + 1;
        int h = 0;
        if (reader_.clickLatch == 0 && x < reader_.pointerX && reader_.pointerX < kBandHoverRight[column] &&
            b < reader_.pointerY && reader_.pointerY < b + kBandHeight) {
            h = 65;
            reader_.pointerMode = 2;
        }
        blendBox(frame_, x, b, kBandWidth, kBandHeight, 60 + h, 100, 100, 100 + nearest(h / 2.0));
    }

    for (int r = 1; r <= kMenuRows; ++r) {
        // Only the shown menu's slots are looked up. An entry marked in the other menu keeps its
        // mark, and its band returns when that menu is shown again.
        if (content_.menuSelected[kMenuSlotEntry[menu][column][r]] == 1)
            blendBox(frame_, x, menuRowY(r), kBandWidth, kBandHeight, 90, 200, 100, 100);
    }
}

void ControlPanel::drawMenus()
{
    // Centres the title on column 404 at 9 pixels a character: 20 characters are 180 wide and
    // start at 404 - 90 = 314. A title too long for the panel is cut by the clip bounds.
    const int titleX = nearest(404 - double(content_.issueTitle.size() * 9) / 2.0);
    drawTextClipped(frame_, font_, content_.issueTitle, titleX, 42, kPanelClipLeft, kPanelClipRight, kPanelClipTop,
                    kPanelClipBottom, kBoldFace, kIssueTitleColour);
    drawMenuColumn(kLeftColumn);
    drawMenuColumn(kRightColumn);
    drawRule(frame_, rainbow_, kUpperRuleRow, kRuleLeft, kRuleLength, kRainbowRule, driver_.readerPhase);
    drawRule(frame_, rainbow_, kLowerRuleRow, kRuleLeft, kRuleLength, kRainbowRule, driver_.readerPhase);
}

void ControlPanel::drawPointer(int x, int y)
{
    // The hot spot is the image's top left pixel. As x and y are above 0 here, no pixel can fall
    // off the left or top edge, and the loop needs to check only the other two.
    if (!(0 < y && y < kPointerLimitY && 0 < x && x < kPointerLimitX))
        return;
    const auto& image = reader_.pointerMode == 1 ? normalPointer_ : hoverPointer_;
    for (int r = 0; r < kPointerSize; ++r) {
        for (int c = 0; c < kPointerSize; ++c) {
            const uint32_t colour = image[r * kPointerSize + c];
            // Hot spots next to the right and bottom edges would put part of the image
            // outside the frame; those pixels are left out.
            if (colour != 0 && x + c < kFrameWidth && y + r < kFrameHeight)
                frame_.at(x + c, y + r) = colour;
        }
    }
}

}  // namespace quarnex
