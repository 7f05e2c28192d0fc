// Control panel set-up and click handling: the data table, buttons and menu rows.
#include "app/menus.h"

#include "app/menus_data.h"
#include "app/menus_layout.h"

namespace quarnex {

namespace {

// Pointer colours per image value 0..4: normal and hover; 0 is transparent.
constexpr uint32_t kNormalPointerColour[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
constexpr uint32_t kHoverPointerColour[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};

constexpr int kQuitButton = 1;
constexpr int kChartsMenuButton = 2;
constexpr int kArticlesMenuButton = 3;
constexpr int kRulesButton = 4;
constexpr int kHelpButton = 5;
constexpr int kFirstModuleButton = 7;

// Open row bounds of the menu switch.
constexpr int kSwitchTop = 104;
constexpr int kSwitchBottom = 120;

}  // namespace

ControlPanel::ControlPanel(ReaderState& reader, DriverState& driver, ContentStore& content, FrameBuffer& frame,
                           const Font& font, KeyStates& keys, ReaderActions& actions)
    : reader_(reader), driver_(driver), content_(content), frame_(frame), font_(font), keys_(keys), actions_(actions)
{
}

// Next value of the built-in data table; 0 once the table is used up.
int ControlPanel::readData()
{
    if (dataCursor_ >= static_cast<int>(kControlPanelData.size()))
        return 0;
    return kControlPanelData[dataCursor_++];
}

void ControlPanel::readPointerImages()
{
    for (int k = 0; k < kPointerSize * kPointerSize; ++k) {
        const int value = readData();
        const bool known = value >= 1 && value <= 4;
        normalPointer_[k] = known ? kNormalPointerColour[value] : 0;
        hoverPointer_[k] = known ? kHoverPointerColour[value] : 0;
    }
}

void ControlPanel::readButtonTable()
{
    for (int i = 1; i <= kButtonCount; ++i) {
        ButtonRect& rect = buttons_.skin1[i];
        rect.x = readData();
        rect.y = readData();
        rect.w = readData();
        rect.h = readData();
        buttons_.buttonState[i] = readData();
        buttons_.buttonGlow[i] = readData();
    }
    for (int i = 1; i <= kButtonCount; ++i) {
        ButtonRect& rect = buttons_.skin2[i];
        rect.x = readData();
        rect.y = readData();
        rect.w = readData();
        rect.h = readData();
    }
}

const ButtonRect& ControlPanel::rectOf(int button) const
{
    return reader_.skin == 1 ? buttons_.skin1[button] : buttons_.skin2[button];
}

// The hit area is the open rectangle.
bool ControlPanel::pointerIn(const ButtonRect& rect) const
{
    return rect.x < reader_.pointerX && reader_.pointerX < rect.x + rect.w && rect.y < reader_.pointerY &&
           reader_.pointerY < rect.y + rect.h;
}

// A press is used at most once: handlers act only while the latch is open.
bool ControlPanel::clickAvailable() const
{
    return reader_.leftDown == 1 && reader_.clickLatch != 1;
}

void ControlPanel::clearSelection()
{
    for (int e = 1; e <= kMenuSlots; ++e)
        content_.menuSelected[e] = 0;
}

void ControlPanel::updateButtons()
{
    if (newlyPressed(keys_.keyState(kKeyF1)))
        reader_.skin = 1;
    if (newlyPressed(keys_.keyState(kKeyF1 + 1)))
        reader_.skin = 2;

    auto& state = buttons_.buttonState;

    if (clickAvailable()) {
        for (int i = kQuitButton; i <= kHelpButton; ++i) {
            if (state[i] != 0 || !pointerIn(rectOf(i)))
                continue;
            reader_.clickLatch = 1;
            for (int j = kQuitButton; j <= kHelpButton; ++j)
                state[j] = 0;
            state[i] = 1;
            switch (i) {
            case kQuitButton:
                driver_.exitRequested = 1;
                break;
            case kChartsMenuButton:
                reader_.menu = 1;
                break;
            case kArticlesMenuButton:
                reader_.menu = 2;
                break;
            case kRulesButton:
                actions_.openArticle(kRulesArticle);
                clearSelection();
                break;
            case kHelpButton:
                actions_.openArticle(kHelpArticle);
                clearSelection();
                break;
            }
        }
    }

    // Stop and start are separate steps; the latch keeps one click from doing both.
    if (clickAvailable() && state[kMusicButton] == 0 && pointerIn(rectOf(kMusicButton))) {
        reader_.clickLatch = 1;
        actions_.stopMusic();
        state[kMusicButton] = 1;
    }
    if (clickAvailable() && state[kMusicButton] == 1 && pointerIn(rectOf(kMusicButton))) {
        reader_.clickLatch = 1;
        actions_.startMusic();
        state[kMusicButton] = 0;
    }

    if (clickAvailable()) {
        for (int i = kFirstModuleButton; i <= kButtonCount; ++i) {
            if (state[i] != 0 || !pointerIn(rectOf(i)))
                continue;
            reader_.clickLatch = 1;
            for (int j = kFirstModuleButton; j <= kButtonCount; ++j)
                state[j] = 0;
            state[kMusicButton] = 0;
            state[i] = 1;
            reader_.tickerPos = 1;
            reader_.tickerIndex = i - kMusicButton;
            actions_.playXmTune(i - kMusicButton);
        }
    }

    if (reader_.menu == 1)
        state[kChartsMenuButton] = 1;
    if (reader_.menu == 2)
        state[kArticlesMenuButton] = 1;
}

void ControlPanel::handleMenuClick()
{
    if (!clickAvailable())
        return;
    // Any press that gets this far is used up, whether or not it hits a row.
    reader_.clickLatch = 1;

    const int menu = shownMenu(reader_.menu);
    const int x = reader_.pointerX;
    const int y = reader_.pointerY;
    const MenuColumn* columns = skinGeometry(reader_.skin).menuColumn;
    for (int column : {kLeftColumn, kRightColumn}) {
        const int rows = column == kLeftColumn ? kMenuRows : kMenuRows - 1;
        for (int r = 1; r <= rows; ++r) {
            const bool hit = columns[column].hitLeft < x && x < columns[column].hitRight && menuRowY(r) < y &&
                             y < menuRowY(r) + 12;
            const int e = kMenuSlotEntry[menu][column][r];
            if (!hit || content_.menuEnabled[e] != 1 || content_.menuSelected[e] != 0)
                continue;
            clearSelection();
            content_.menuSelected[e] = 1;
            buttons_.buttonState[kRulesButton] = 0;
            buttons_.buttonState[kHelpButton] = 0;
            actions_.openArticle(e);
        }
    }

    // The switch begins inside the fourth right row, so a click at y 105..107 does both.
    if (columns[kRightColumn].hitLeft < x && x < columns[kRightColumn].hitRight && kSwitchTop < y &&
        y < kSwitchBottom) {
        buttons_.buttonState[kChartsMenuButton] = 0;
        buttons_.buttonState[kArticlesMenuButton] = 0;
        reader_.menu += 1;
        if (reader_.menu > 2)
            reader_.menu = 1;
    }
}

}  // namespace quarnex
