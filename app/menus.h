// The reader's control panel: the issue title, the two menus, the ten buttons laid over
// the skin artwork and the program's own mouse pointer. Turns clicks into reader actions.
#pragma once

#include "issue/skin_geometry.h"
#include "app/content_store.h"
#include "app/reader_input.h"
#include "app/state.h"
#include "gfx/gfx.h"

#include <array>
#include <cstdint>

namespace quarnex {

// What a click on the panel asks of the reader; the driver carries it out.
struct PanelRequest {
    enum class Kind {
        kNone,
        kOpenArticle,  // a page change to article n: wipeClose, loadArticle(n), wipeOpen
        kPlayModule,   // stop and unload the module playing, load module n and play it
        kStopMusic,    // xmStop
        kStartMusic,   // xmPlay: the current module from its beginning
    };
    Kind kind = Kind::kNone;
    int n = 0;

    constexpr bool operator==(const PanelRequest&) const = default;
};

constexpr int kButtonCount = kSkinButtons;
constexpr int kMusicButton = 6;
constexpr int kPointerSize = 11;

struct ButtonRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The ten reader buttons, indexed 1..10: a rectangle per skin, lit state and glow.
struct ButtonTable {
    std::array<ButtonRect, kButtonCount + 1> skin1{};
    std::array<ButtonRect, kButtonCount + 1> skin2{};
    std::array<int, kButtonCount + 1> buttonState{};
    std::array<int, kButtonCount + 1> buttonGlow{};
};

class ControlPanel {
public:
    ControlPanel(ReaderState& reader, DriverState& driver, ContentStore& content, FrameBuffer& frame,
                 const Font& font);

    // Start-up, in this order: both read the built-in data table from its cursor onwards.
    void readPointerImages();
    void readButtonTable();

    // Each reading pass, in this order: F1/F2 and button clicks, then menu clicks. A click
    // that opens a page returns at once; pageOpened then finishes the pass once the page
    // change has run.
    PanelRequest updateButtons(const ReaderInput& input);
    PanelRequest handleMenuClick();
    void pageOpened();

    // Each reader frame, wipes included, before the drawing: the button glows and the
    // hovered menu rows, with the pointer's colours that they choose.
    void updateButtonGlow();
    void updateMenuHover();

    // The reader scene's buttons and menus, and the pointer with its hot spot at (x, y).
    void drawButtons() const;
    void drawMenus() const;
    void drawPointer(int x, int y) const;

    // Unmarks every menu entry.
    void clearSelection();
    // A page opened without a click (the reader started at it) lights the button that opens
    // it, as the click would have: Rules or Help.
    void lightButtonOf(int article);

    int buttonState(int button) const { return buttons_.buttonState[button]; }
    int buttonGlow(int button) const { return buttons_.buttonGlow[button]; }

private:
    // What is left of a pass whose click opened a page.
    enum class AfterPage {
        kNothing,
        kButtons,
        kMenuSwitch,
    };

    int readData();
    const ButtonRect& rectOf(int button) const;
    bool pointerIn(const ButtonRect& rect) const;
    bool clickAvailable() const;
    int clickGroup(int first, int last);
    PanelRequest clickPageButtons();
    PanelRequest clickMusicButton();
    PanelRequest clickModuleButtons();
    void lightMenuButton();
    void switchMenuOnClick();
    void drawMenuColumn(int column) const;

    ReaderState& reader_;
    DriverState& driver_;
    ContentStore& content_;
    FrameBuffer& frame_;
    const Font& font_;

    int dataCursor_ = 0;
    ButtonTable buttons_;
    // Each button's glow as this frame draws it, before the hover's rise.
    std::array<int, kButtonCount + 1> glowDrawn_{};
    // Per column and row 1..5: 65 for the row under the pointer, else 0.
    std::array<std::array<int, 6>, 2> bandLight_{};
    AfterPage afterPage_ = AfterPage::kNothing;
    std::array<uint32_t, kPointerSize * kPointerSize> normalPointer_{};
    std::array<uint32_t, kPointerSize * kPointerSize> hoverPointer_{};
    mutable RainbowColours rainbow_;  // a cache of the rule colours, not state
};

}  // namespace quarnex
