// Control panel set-up and click handling: the data table, buttons and menu rows.
#include "app/menus.h"

#include "app/menus_data.h"
#include "app/menus_layout.h"

namespace quarnex {

namespace {

// Pointer colours per image value 0..4: normal and hover; 0 is transparent.
constexpr uint32_t kNormalPointerColour[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
constexpr uint32_t kHoverPointerColour[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};

// Buttons 1 to 5 form one group, 6 is the music button and 7 up to kButtonCount are the module
// group. The loops below run over these ranges, so a renumbered button would change group.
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
                           const Font& font)
    : reader_(reader), driver_(driver), content_(content), frame_(frame), font_(font)
{
}

// Next value of the built-in data table; 0 once the table is used up.
int ControlPanel::readData()
{
    if (dataCursor_ >= static_cast<int>(kControlPanelData.size()))
        return 0;
    // The cursor only moves forward, so what a value means depends on how many were read before
    // it: 121 pointer values, then six per button, then four per button, 221 in all.
    return kControlPanelData[dataCursor_++];
}

// Has to run before readButtonTable because it moves the cursor past the pointer image; in the
// other order the rectangles would be filled with pointer values.
void ControlPanel::readPointerImages()
{
    for (int k = 0; k < kPointerSize * kPointerSize; ++k) {
        const int value = readData();
        // The range test keeps the index inside the colour tables; any other value becomes
        // transparent.
        const bool known = value >= 1 && value <= 4;
        normalPointer_[k] = known ? kNormalPointerColour[value] : 0;
        hoverPointer_[k] = known ? kHoverPointerColour[value] : 0;
    }
}

void ControlPanel::readButtonTable()
{
    // State and glow are read once, with skin 1, and serve both skins, so a change of skin keeps
    // the lit buttons.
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
    // With x = 100 and w = 50, columns 101 to 149 hit; both edges miss.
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

PanelRequest ControlPanel::updateButtons(const ReaderInput& input)
{
    if (input.f1)
        reader_.skin = 1;
    if (input.f2)
        reader_.skin = 2;
    const PanelRequest page = clickPageButtons();
    if (page.kind == PanelRequest::Kind::kOpenArticle) {
        afterPage_ = AfterPage::kButtons;
        return page;
    }
    PanelRequest request = clickMusicButton();
    if (request.kind == PanelRequest::Kind::kNone)
        request = clickModuleButtons();
    lightMenuButton();
    return request;
}

// Among buttons first..last, the unlit one under the pointer takes the click: it is lit and
// the others of the group go out. 0 when none does.
int ControlPanel::clickGroup(int first, int last)
{
    auto& state = buttons_.buttonState;
    for (int i = first; i <= last; ++i) {
        if (state[i] != 0 || !pointerIn(rectOf(i)))
            continue;
        reader_.clickLatch = 1;
        for (int j = first; j <= last; ++j)
            state[j] = 0;
        state[i] = 1;
        return i;
    }
    return 0;
}

// Buttons 1..5; the current menu's button is among those that go out, until the pass ends.
PanelRequest ControlPanel::clickPageButtons()
{
    if (!clickAvailable())
        return {};
    switch (clickGroup(kQuitButton, kHelpButton)) {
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
        return {PanelRequest::Kind::kOpenArticle, kRulesArticle};
    case kHelpButton:
        return {PanelRequest::Kind::kOpenArticle, kHelpArticle};
    }
    return {};
}

// Stop and start are separate steps; the latch keeps one click from doing both.
PanelRequest ControlPanel::clickMusicButton()
{
    auto& state = buttons_.buttonState;
    if (clickAvailable() && state[kMusicButton] == 0 && pointerIn(rectOf(kMusicButton))) {
        reader_.clickLatch = 1;
        state[kMusicButton] = 1;
        return {PanelRequest::Kind::kStopMusic};
    }
    if (clickAvailable() && state[kMusicButton] == 1 && pointerIn(rectOf(kMusicButton))) {
        reader_.clickLatch = 1;
        state[kMusicButton] = 0;
        return {PanelRequest::Kind::kStartMusic};
    }
    return {};
}

// A module button also unlights the music button and restarts the ticker on its song.
PanelRequest ControlPanel::clickModuleButtons()
{
    if (!clickAvailable())
        return {};
    const int i = clickGroup(kFirstModuleButton, kButtonCount);
    if (i == 0)
        return {};
    buttons_.buttonState[kMusicButton] = 0;
    reader_.tickerPos = 1;
    reader_.tickerIndex = i - kMusicButton;
    return {PanelRequest::Kind::kPlayModule, i - kMusicButton};
}

void ControlPanel::lightButtonOf(int article)
{
    if (article == kRulesArticle)
        buttons_.buttonState[kRulesButton] = 1;
    if (article == kHelpArticle)
        buttons_.buttonState[kHelpButton] = 1;
}

// The current menu's button is lit again at the end of every pass.
void ControlPanel::lightMenuButton()
{
    if (reader_.menu == 1)
        buttons_.buttonState[kChartsMenuButton] = 1;
    if (reader_.menu == 2)
        buttons_.buttonState[kArticlesMenuButton] = 1;
}

PanelRequest ControlPanel::handleMenuClick()
{
    if (!clickAvailable())
        return {};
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
            afterPage_ = AfterPage::kMenuSwitch;
            return {PanelRequest::Kind::kOpenArticle, e};
        }
    }
    switchMenuOnClick();
    return {};
}

// The switch begins inside the fourth right row, so a click at y 105..107 does both.
void ControlPanel::switchMenuOnClick()
{
    const MenuColumn& right = skinGeometry(reader_.skin).menuColumn[kRightColumn];
    const int x = reader_.pointerX;
    const int y = reader_.pointerY;
    if (right.hitLeft < x && x < right.hitRight && kSwitchTop < y && y < kSwitchBottom) {
        buttons_.buttonState[kChartsMenuButton] = 0;
        buttons_.buttonState[kArticlesMenuButton] = 0;
        reader_.menu += 1;
        if (reader_.menu > 2)
            reader_.menu = 1;
    }
}

// Rules and Help show no marked entry; a menu click may still switch the menu.
void ControlPanel::pageOpened()
{
    if (afterPage_ == AfterPage::kButtons) {
        clearSelection();
        lightMenuButton();
    } else if (afterPage_ == AfterPage::kMenuSwitch) {
        switchMenuOnClick();
    }
    afterPage_ = AfterPage::kNothing;
}

}  // namespace quarnex
