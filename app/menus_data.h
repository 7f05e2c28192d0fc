// The built-in data table of the control panel: the pointer image (11 rows of 11 values),
// then per button x, y, w, h, initial state and glow for skin 1, then x, y, w, h for skin 2.
#pragma once

#include <array>

namespace quarnex {

inline constexpr std::array<int, 221> kControlPanelData = {
    // pointer image, row 0 at the top; 0 is transparent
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
    // skin 1: x, y, w, h, state, glow for buttons 1..10
    35, 40, 88, 19, 0, 0,     // quit
    35, 65, 88, 19, 0, 0,     // charts menu
    35, 90, 88, 19, 1, 0,     // articles menu
    672, 65, 88, 19, 0, 0,    // Rules
    672, 90, 88, 19, 0, 0,    // Help
    672, 40, 88, 19, 0, 0,    // music stop / start
    9, 132, 57, 19, 1, 0,     // module 1
    73, 132, 57, 19, 0, 0,    // module 2
    665, 132, 57, 19, 0, 0,   // module 3
    729, 132, 57, 19, 0, 0,   // module 4
    // skin 2: x, y, w, h for buttons 1..10
    25, 49, 76, 19,
    25, 73, 76, 19,
    25, 97, 76, 19,
    698, 73, 76, 19,
    698, 97, 76, 19,
    698, 49, 76, 19,
    18, 137, 43, 8,
    79, 137, 44, 8,
    669, 137, 44, 8,
    733, 137, 43, 8,
};

}  // namespace quarnex
