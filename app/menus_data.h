// The built-in data table of the control panel: the pointer image (11 rows of 11 values),
// then per button x, y, w, h, initial state and glow for skin 1, then x, y, w, h for skin 2.
// The rectangles come from the skin geometry that the skin pictures are drawn to.
#pragma once

#include "issue/skin_geometry.h"

#include <array>

namespace quarnex {

namespace control_panel_data {

// Pointer image, row 0 at the top; 0 is transparent.
inline constexpr int kPointer[121] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
    1, 2, 3, 3, 3, 3, 3, 1, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 1, 0, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 3, 1, 0, 0, 0,
    1, 4, 2, 2, 2, 2, 2, 3, 1, 0, 0,
    1, 4, 2, 2, 2, 2, 2, 2, 3, 1, 0,
    1, 4, 1, 4, 2, 2, 2, 2, 2, 3, 1,
    1, 1, 0, 1, 4, 2, 2, 2, 2, 1, 0,
    1, 0, 0, 0, 1, 4, 2, 2, 1, 0, 0,
    0, 0, 0, 0, 0, 1, 4, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
};

// Lit at start: the articles menu and module 1.
inline constexpr int kInitialState[kSkinButtons + 1] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

}  // namespace control_panel_data

inline constexpr std::array<int, 221> kControlPanelData = [] {
    using namespace control_panel_data;
    std::array<int, 221> data{};
    size_t n = 0;
    for (int value : kPointer)
        data[n++] = value;
    for (int i = 1; i <= kSkinButtons; ++i) {
        const SkinButton& b = kSkinGeometry[1].button[i];
        for (int value : {b.x, b.y, b.w, b.h, kInitialState[i], 0})
            data[n++] = value;
    }
    for (int i = 1; i <= kSkinButtons; ++i) {
        const SkinButton& b = kSkinGeometry[2].button[i];
        for (int value : {b.x, b.y, b.w, b.h})
            data[n++] = value;
    }
    return data;
}();

}  // namespace quarnex
