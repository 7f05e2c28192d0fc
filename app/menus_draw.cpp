// Drawing of the control panel: button highlights, menu texts and bands, the pointer.
#include "app/menus.h"

#include "app/menus_layout.h"
#include "app/page_layout.h"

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

constexpr TextStyle kIssueTitleStyle{1, 25};
constexpr TextStyle kEntryStyle{1, 2};
constexpr TextStyle kSwitchStyle{1, 1};
constexpr Rgb kBandColour{100, 100, 100};
constexpr Rgb kSelectedColour{200, 100, 100};

// The two rainbow rules above and below the menus.
constexpr int kUpperRuleRow = 57;
constexpr int kLowerRuleRow = 122;
constexpr int kRuleLeft = 144;
constexpr int kRuleLength = 507;
constexpr int kRainbowRule = 8;

constexpr int kBandWidth = 245;
constexpr int kBandHeight = 10;
constexpr int kBandLight = 65;  // added to the band's opacity under the pointer

// Hot spots outside this open range draw no pointer.
constexpr int kPointerLimitX = 792;
constexpr int kPointerLimitY = 592;

}  // namespace

void ControlPanel::updateButtonGlow()
{
    reader_.pointerMode = 1;
    for (int i = 1; i <= kButtonCount; ++i) {
        int& glow = buttons_.buttonGlow[i];
        if (glow > 0)
            glow = std::max(glow - kGlowFade, 0);
        // The box shows the glow before this frame's rise, so a hover shows a frame late.
        glowDrawn_[i] = glow;
        if (buttons_.buttonState[i] == 1 || !pointerIn(rectOf(i)))
            continue;
        reader_.pointerMode = 2;
        if (reader_.clickLatch == 0)
            glow = std::min(glow + kGlowRise, kMaxGlow);
    }
}

void ControlPanel::drawButtons() const
{
    const SkinHighlights& highlights = skinGeometry(reader_.skin).highlights;
    for (int i = 1; i <= kButtonCount; ++i) {
        const ButtonRect& rect = rectOf(i);
        if (buttons_.buttonState[i] == 1)
            blendBox(frame_, rect.x, rect.y, rect.w, rect.h, highlights.litAlpha, rgbOf(highlights.lit));
        else
            blendBox(frame_, rect.x, rect.y, rect.w, rect.h, glowDrawn_[i], rgbOf(highlights.glow));
    }
}

// Bands light on every row, enabled or not, while no press is held.
void ControlPanel::updateMenuHover()
{
    for (int column : {kLeftColumn, kRightColumn}) {
        const MenuColumn& place = skinGeometry(reader_.skin).menuColumn[column];
        for (int r = 1; r <= kMenuRows; ++r) {
            const int b = menuRowY(r) + 1;
            const bool hover = reader_.clickLatch == 0 && place.textX < reader_.pointerX &&
                               reader_.pointerX < place.hoverRight && b < reader_.pointerY &&
                               reader_.pointerY < b + kBandHeight;
            bandLight_[column][r] = hover ? kBandLight : 0;
            if (hover)
                reader_.pointerMode = 2;
        }
    }
}

void ControlPanel::drawMenuColumn(int column) const
{
    const int menu = shownMenu(reader_.menu);
    const SkinGeometry& skin = skinGeometry(reader_.skin);
    const ClipRect clip = clipOf(skin.panelClip);
    const int x = skin.menuColumn[column].textX;
    const bool hasSwitch = column == kRightColumn;

    for (int r = 1; r <= kMenuRows; ++r) {
        const int e = kMenuSlotEntry[menu][column][r];
        if (hasSwitch && r == kMenuRows)
            drawTextClipped(frame_, font_, kMenuSwitchTitle[menu], x, menuRowY(r), clip, kSwitchStyle);
        else if (content_.menuEnabled[e] == 1)
            drawTextClipped(frame_, font_, content_.menuTitle[e], x, menuRowY(r), clip, kEntryStyle);
    }
    for (int r = 1; r <= kMenuRows; ++r) {
        const int h = bandLight_[column][r];
        const Rgb band{kBandColour.red, kBandColour.green, kBandColour.blue + nearest(h / 2.0)};
        blendBox(frame_, x, menuRowY(r) + 1, kBandWidth, kBandHeight, 60 + h, band);
    }
    for (int r = 1; r <= kMenuRows; ++r) {
        if (content_.menuSelected[kMenuSlotEntry[menu][column][r]] == 1)
            blendBox(frame_, x, menuRowY(r), kBandWidth, kBandHeight, 90, kSelectedColour);
    }
}

void ControlPanel::drawMenus() const
{
    const int titleX = nearest(404 - double(content_.issueTitle.size() * 9) / 2.0);
    drawTextClipped(frame_, font_, content_.issueTitle, titleX, 42, clipOf(skinGeometry(reader_.skin).panelClip),
                    kIssueTitleStyle);
    drawMenuColumn(kLeftColumn);
    drawMenuColumn(kRightColumn);
    drawRule(frame_, rainbow_, kUpperRuleRow, kRuleLeft, kRuleLength, kRainbowRule, driver_.readerPhase);
    drawRule(frame_, rainbow_, kLowerRuleRow, kRuleLeft, kRuleLength, kRainbowRule, driver_.readerPhase);
}

void ControlPanel::drawPointer(int x, int y) const
{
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
