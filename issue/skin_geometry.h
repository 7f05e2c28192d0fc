// Where the reader draws on a skin picture: the page area and menu panel that the picture
// leaves in its darkest colour, the scroll-bar thumb, the ten button rectangles, and the
// reader's own layout over them (clips, menu columns, ticker, note bars, highlight colours).
// The reader, the skin tools and the issue validator all take these numbers from here.
#pragma once

namespace quarnex {

constexpr int kSkinWidth = 800;
constexpr int kSkinHeight = 600;
constexpr int kSkinButtons = 10;

// Columns x0..x1 and rows y0..y1, both ends included.
struct SkinArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A button as the reader's highlight box takes it: the box covers columns x..x+w and rows
// y..y+h; a click counts only strictly inside.
struct SkinButton {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr SkinArea box() const { return {x, y, x + w, y + h}; }
};

// The scroll-bar thumb: blended at column x with width and height arguments dx and dy, its
// top row travelling from top to bottom.
struct ScrollThumb {
    int x = 0, dx = 0, dy = 0;
    int top = 0, bottom = 0;

    // Every pixel the thumb can cover: the track the picture draws under it.
    constexpr SkinArea travel() const { return {x, top, x + dx, bottom + dy}; }
};

struct SkinColour {
    int red = 0, green = 0, blue = 0;
};

struct SkinPoint {
    int x = 0, y = 0;
};

// A menu column: titles and bands start at column textX; a click counts strictly between
// hitLeft and hitRight, a hover lights a band strictly between textX and hoverRight.
struct MenuColumn {
    int textX = 0, hitLeft = 0, hitRight = 0, hoverRight = 0;
};

// The note bars: bar i covers columns left + 12 i .. + 10 and rises from baseline; its
// colour is looked up by row (rows 133..148 in colour[0..15]), its pixels drawn drop rows lower.
struct NoteBarLayout {
    int left = 0, baseline = 0, drop = 0;
    unsigned colour[16] = {};
};

// The translucent boxes the reader lays over the picture.
struct SkinHighlights {
    int litAlpha = 0;
    SkinColour lit;        // a lit button
    SkinColour glow;       // a button's hover glow
    SkinColour thumb;      // the scroll-bar thumb
    SkinColour thumbGlow;  // its hover glow
};

struct SkinGeometry {
    SkinArea page;        // page lines, rules and the wipe
    SkinArea panel;       // issue title, menus, note bars and ticker
    SkinColour fill;      // the darkest colour of the picture, over page and panel
    ScrollThumb thumb;
    SkinArea scrollHot;   // the pointer hovers the scroll bar strictly inside these bounds
    // 1 quit, 2 charts menu, 3 articles menu, 4 Rules, 5 Help, 6 music stop/start, 7..10
    // modules 1..4; index 0 unused.
    SkinButton button[kSkinButtons + 1];

    SkinArea pageClip;        // transparent page glyphs
    SkinArea panelClip;       // issue title, menu titles and ticker
    MenuColumn menuColumn[2];  // left, right
    SkinPoint ticker;         // the ticker's text origin
    NoteBarLayout noteBars;
    SkinHighlights highlights;
};

inline constexpr SkinGeometry kSkinGeometry[3] = {
    {},
    {
        .page = {19, 192, 770, 570},
        .panel = {144, 39, 651, 147},
        .fill = {0, 0, 0},
        .thumb = {.x = 779, .dx = 8, .dy = 19, .top = 195, .bottom = 556},
        .scrollHot = {775, 200, 791, 561},
        .button = {{}, {35, 40, 88, 19}, {35, 65, 88, 19}, {35, 90, 88, 19}, {672, 65, 88, 19}, {672, 90, 88, 19},
                   {672, 40, 88, 19}, {9, 132, 57, 19}, {73, 132, 57, 19}, {665, 132, 57, 19}, {729, 132, 57, 19}},
        .pageClip = {0, 193, 800, 569},
        .panelClip = {146, 40, 649, 145},
        .menuColumn = {{148, 146, 391, 393}, {402, 400, 645, 647}},
        .ticker = {146, 123},
        .noteBars = {.left = 158, .baseline = 147, .drop = 0,
                     .colour = {0x000000, 0x000000, 0xEEBB33, 0xDDAA33, 0xCC9933, 0xBB8833, 0xAA7733, 0x996622,
                                0x885522, 0x774422, 0x663322, 0x552211, 0x441111, 0x331111, 0x221111, 0x221111}},
        .highlights = {.litAlpha = 125, .lit = {125, 70, 20}, .glow = {30, 50, 125}, .thumb = {100, 150, 250},
                       .thumbGlow = {100, 125, 200}},
    },
    {
        .page = {21, 193, 771, 571},
        .panel = {144, 36, 652, 148},
        .fill = {4, 2, 4},
        .thumb = {.x = 783, .dx = 9, .dy = 19, .top = 195, .bottom = 556},
        .scrollHot = {780, 200, 796, 561},
        .button = {{}, {25, 49, 76, 19}, {25, 73, 76, 19}, {25, 97, 76, 19}, {698, 73, 76, 19}, {698, 97, 76, 19},
                   {698, 49, 76, 19}, {18, 137, 43, 8}, {79, 137, 44, 8}, {669, 137, 44, 8}, {733, 137, 43, 8}},
        .pageClip = {0, 193, 800, 570},
        .panelClip = {146, 40, 649, 145},
        .menuColumn = {{148, 146, 391, 393}, {402, 400, 645, 647}},
        .ticker = {146, 124},
        .noteBars = {.left = 158, .baseline = 147, .drop = 2,
                     .colour = {0x000000, 0x000000, 0x33BBEE, 0x33AADD, 0x3399CC, 0x3388BB, 0x3377AA, 0x226699,
                                0x225588, 0x224477, 0x223366, 0x221155, 0x111144, 0x111133, 0x111122, 0x111122}},
        .highlights = {.litAlpha = 95, .lit = {100, 150, 250}, .glow = {50, 100, 250}, .thumb = {50, 150, 250},
                       .thumbGlow = {100, 150, 250}},
    },
};

// Skin 1, or skin 2 for any other value, as the reader treats it.
constexpr const SkinGeometry& skinGeometry(int skin) { return kSkinGeometry[skin == 1 ? 1 : 2]; }

}  // namespace quarnex
