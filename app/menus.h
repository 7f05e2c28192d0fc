// The reader's control panel: the issue title, the two menus, the ten buttons laid over
// the skin artwork and the program's own mouse pointer. Turns clicks into reader actions.
#pragma once

#include "assets/skin_geometry.h"
#include "app/content_store.h"
#include "app/state.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>

namespace quarnex {

// What a click on the panel can make the reader do; the Magazine implements it.
class ReaderActions {
public:
    virtual ~ReaderActions() = default;
    // wipeClose, loadArticle(n), wipeOpen.
    virtual void openArticle(int n) = 0;
    // A module button: stop and unload the module playing, load module n and play it.
    virtual void playXmTune(int n) = 0;
    // The music button while a module plays: xmStop.
    virtual void stopMusic() = 0;
    // The music button while stopped: xmPlay, the current module from its beginning.
    virtual void startMusic() = 0;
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
                 const Font& font, KeyStates& keys, ReaderActions& actions);

    // Start-up, in this order: both read the built-in data table from its cursor onwards.
    void readPointerImages();
    void readButtonTable();

    // Each reader frame, in this order: F1/F2 and button clicks, then menu clicks.
    void updateButtons();
    void handleMenuClick();

    // The reader scene's buttons and menus, and the pointer with its hot spot at (x, y).
    void drawButtons();
    void drawMenus();
    void drawPointer(int x, int y);

    // Unmarks every menu entry.
    void clearSelection();

    int buttonState(int button) const { return buttons_.buttonState[button]; }
    int buttonGlow(int button) const { return buttons_.buttonGlow[button]; }

private:
    int readData();
    const ButtonRect& rectOf(int button) const;
    bool pointerIn(const ButtonRect& rect) const;
    bool clickAvailable() const;
    void drawMenuColumn(int column);

    ReaderState& reader_;
    DriverState& driver_;
    ContentStore& content_;
    FrameBuffer& frame_;
    const Font& font_;
    KeyStates& keys_;
    ReaderActions& actions_;

    int dataCursor_ = 0;
    ButtonTable buttons_;
    std::array<uint32_t, kPointerSize * kPointerSize> normalPointer_{};
    std::array<uint32_t, kPointerSize * kPointerSize> hoverPointer_{};
    RainbowColours rainbow_;
};

}  // namespace quarnex
