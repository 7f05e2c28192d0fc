// Geometry of the menu panel and which entry each menu shows in each slot.
#pragma once

#include <string_view>

namespace quarnex {

constexpr int kMenuRows = 5;
constexpr int kLeftColumn = 0;
constexpr int kRightColumn = 1;
// Entry 21 has no title and is never selected; it fills the slot of the menu switch.
constexpr int kSwitchSlotEntry = 21;

// Text y of row r = 1..5.
constexpr int menuRowY(int row) { return 48 + 12 * row; }

// Entry of [menu 1..2][column][row 1..5]; index 0 unused.
constexpr int kMenuSlotEntry[3][2][kMenuRows + 1] = {
    {},
    {{0, 1, 2, 3, 4, 5}, {0, 6, 7, 8, 9, kSwitchSlotEntry}},
    {{0, 11, 13, 14, 15, 16}, {0, 17, 18, 19, 20, kSwitchSlotEntry}},
};

// The menu that lists article n, or 0 when none does (Help and Rules have buttons instead).
constexpr int menuOfArticle(int n)
{
    for (int menu : {1, 2})
        for (int column : {kLeftColumn, kRightColumn})
            for (int row = 1; row <= kMenuRows; ++row)
                if (kMenuSlotEntry[menu][column][row] == n)
                    return menu;
    return 0;
}

// Title of the switch in the right column's fifth row, per menu.
constexpr std::string_view kMenuSwitchTitle[3] = {{}, "> Articles Menu", "> Charts Menu"};

// The two menus: 1 charts, 2 articles. Any other value is treated as the articles menu.
constexpr int shownMenu(int menu) { return menu == 1 ? 1 : 2; }

}  // namespace quarnex
