/*
 * Drives a ControlPanel with made-up pointer and key states and checks the requests it returns,
 * the state it keeps and the pixels it paints. PanelRig holds the state that the panel works on by
 * reference, and the tests read and change that state directly. A simulated frame is poll followed
 * by pass, which runs the button step, the menu step, the drawing and the pointer in that order.
 * Requests go through carryOut to RecordingActions, whose call list is compared with the expected
 * one. A new rig for each case keeps a closed click latch or a changed menu from reaching the
 * next.
 */
#include "app/menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// Records what the panel asks of the reader, and models whether music is heard.
class RecordingActions {
public:
    void openArticle(int n)
    {
        calls.push_back("open " + std::to_string(n));
        article = n;
    }
    void playXmTune(int n)
    {
        calls.push_back("play " + std::to_string(n));
        playing = true;
    }
    void stopMusic()
    {
        calls.push_back("stop");
        playing = false;
    }
    void startMusic()
    {
        calls.push_back("start");
        playing = true;
    }

    std::vector<std::string> calls;
    // The starting values agree with the rig: entry 11 is the one marked and music is on. The
    // random test compares both with the panel's own state, so they must change together with the
    // rig's start.
    int article = 11;
    bool playing = true;
};

using Calls = std::vector<std::string>;

// Colour that the test font gives to colour index c.
uint32_t textColour(int c)
{
    // Green differs for each index, so a pixel tells which colour index drew it: index 2 gives
    // green 8 and index 25 gives green 100.
    return packColour(200, 4 * c, 7);
}

// Every glyph cell solid (pixel value 1), so a string paints a 9 x 12 block per character.
Font solidFont()
{
    // Only entries 32 to 61 of the colour table are set, which is row 1 of a table 31 wide, for
    // pixel value 1 and colours 1 to 30. Spaces are solid as well, so the first and last column of
    // a text do not depend on its letters.
    Font font;
    font.glyphSheet.assign(2048 * 28, 1);
    font.colourTable.assign(257 * 31, 0);
    for (int c = 1; c <= 30; ++c)
        font.colourTable[31 + c] = textColour(c);
    return font;
}

// Colour of blendBox's weighted mean over a black pixel.
uint32_t overBlack(int alpha, int red, int green, int blue)
{
    // Black adds nothing to the mean, so each channel is its value times alpha over 256, rounded
    // down. With alpha 125, a red of 125 gives 15625 / 256 = 61.
    return packColour(red * alpha / 256, green * alpha / 256, blue * alpha / 256);
}

// A control panel at the state the reader starts in: articles menu, entry 11, module 1.
struct PanelRig {
    PanelRig()
    {
        const char* titles[21] = {"",
                                  "> Monthly Chart",
                                  "> Monthly Overview",
                                  "> Group Of The Month",
                                  "> Group Release Stats",
                                  "> Yearly Stats",
                                  "> Yearly Overview",
                                  "> Group Of The Year",
                                  "> Alltime Stats",
                                  "> Alltime Overview",
                                  "Help",
                                  "> This Issues Editorial",
                                  "Rules",
                                  "> Credits For The Charts",
                                  "> Letters To The Editor",
                                  "> This Issues Music",
                                  "> Interview with you?",
                                  "> Standard ISO Rules 2011!",
                                  "> Interview with Velvet Quokka",
                                  "> New ISO/DOX rules Status!",
                                  "> Article here"};
        for (int e = 1; e <= 20; ++e) {
            content->menuTitle[e] = titles[e];
            // Entries 16, 19 and 20 are disabled but still have titles, so a test can show that a
            // disabled entry is neither drawn nor opened in spite of its text.
            content->menuEnabled[e] = e == 16 || e == 19 || e == 20 ? 0 : 1;
        }
        content->menuSelected[11] = 1;
        content->issueTitle = "QUARNEX ISSUE 50";
        panel.readPointerImages();
        panel.readButtonTable();
    }

    // pollInput's share: the latch opens in the first frame that sees the button up.
    void poll(int x, int y, bool down)
    {
        // A latch closed by a press stays closed while the button is held, which makes a drag over
        // several frames one click at most. It must be opened here, before the next pass, or the
        // following press would be ignored.
        if (!down && reader.clickLatch == 1)
            reader.clickLatch = 0;
        reader.pointerX = x;
        reader.pointerY = y;
        reader.leftDown = down ? 1 : 0;
    }

    // What the driver does with a request; a page change runs to its end at once.
    void carryOut(const PanelRequest& request)
    {
        switch (request.kind) {
        case PanelRequest::Kind::kOpenArticle:
            actions.openArticle(request.n);
            panel.pageOpened();
            break;
        case PanelRequest::Kind::kPlayModule:
            actions.playXmTune(request.n);
            break;
        case PanelRequest::Kind::kStopMusic:
            actions.stopMusic();
            break;
        case PanelRequest::Kind::kStartMusic:
            actions.startMusic();
            break;
        case PanelRequest::Kind::kNone:
            break;
        }
    }

    // The panel's steps of a reader pass, as the driver takes them: F1 and F2 queried now.
    PanelRequest updateButtons()
    {
        ReaderInput input;
        // Asking for a key's state uses up its newly pressed mark, so a key held over several
        // passes counts once. For the same reason the two keys are asked for once a pass, and no
        // others are.
        input.f1 = newlyPressed(keys.keyState(kKeyF1));
        input.f2 = newlyPressed(keys.keyState(kKeyF1 + 1));
        const PanelRequest request = panel.updateButtons(input);
        carryOut(request);
        return request;
    }
    void handleMenuClick() { carryOut(panel.handleMenuClick()); }
    void drawButtons()
    {
        // The glow moves before the boxes are drawn, so the picture already shows this frame's
        // fade.
        panel.updateButtonGlow();
        panel.drawButtons();
    }
    void drawMenus()
    {
        panel.updateMenuHover();
        panel.drawMenus();
    }

    // One reader pass of the panel; a click that opened a page leaves the menus alone.
    void pass()
    {
        if (updateButtons().kind != PanelRequest::Kind::kOpenArticle)
            handleMenuClick();
        // Buttons come before menus because the button step puts pointerMode back to 1 and the
        // menu step may then raise it to 2. In the other order a hovered menu row would lose its
        // pointer colours. The pointer is drawn last, over everything, with the mode that has been
        // settled.
        drawButtons();
        drawMenus();
        panel.drawPointer(reader.pointerX, reader.pointerY);
    }

    // Press in one frame, release in the next.
    void click(int x, int y)
    {
        // The panel acts in the pass that sees the press. The second poll opens the latch, so
        // calls to click can follow one another and each counts.
        poll(x, y, true);
        pass();
        poll(x, y, false);
        pass();
    }

    // The way a user gets there: the charts menu button.
    void showMenu(int menu)
    {
        // The point is the middle of button 2 in skin 1, so this needs a rig with that skin. Menu
        // 2 is where a new rig starts and needs no click.
        if (menu == 1)
            click(35 + 44, 65 + 9);
    }

    int selectedCount() const
    {
        // Adds up the flags, which works as a count because a mark is 1 and no mark is 0. Tests
        // use it to show that no second entry stayed marked.
        int count = 0;
        for (int e = 0; e <= kMenuSlots; ++e)
            count += content->menuSelected[e];
        return count;
    }

    ReaderState reader;
    DriverState driver;
    std::unique_ptr<ContentStore> content = std::make_unique<ContentStore>();
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    Font font = solidFont();
    KeyStates keys;
    RecordingActions actions;
    // Declared last because it takes references to the members above, two of them through pointers
    // that must already be set. Members are built in the order of their declaration, so moving it
    // up would dereference pointers not yet made.
    ControlPanel panel{reader, driver, *content, *frame, font};
};

// A hit must lie strictly between x and x + w, while the lit box paints both ends. A width of 88
// therefore gives 87 columns that can be hit and 89 that are painted, and the same holds for the
// height.
struct Rect {
    int x, y, w, h;
};

// Button rectangles of both skins, indexed by button 1..10.
constexpr Rect kSkin1[11] = {{},
                             {35, 40, 88, 19},
                             {35, 65, 88, 19},
                             {35, 90, 88, 19},
                             {672, 65, 88, 19},
                             {672, 90, 88, 19},
                             {672, 40, 88, 19},
                             {9, 132, 57, 19},
                             {73, 132, 57, 19},
                             {665, 132, 57, 19},
                             {729, 132, 57, 19}};
// The module buttons are only 8 high in this skin, so with the edges left out they can be hit on
// rows 138 to 144.
constexpr Rect kSkin2[11] = {{},
                             {25, 49, 76, 19},
                             {25, 73, 76, 19},
                             {25, 97, 76, 19},
                             {698, 73, 76, 19},
                             {698, 97, 76, 19},
                             {698, 49, 76, 19},
                             {18, 137, 43, 8},
                             {79, 137, 44, 8},
                             {669, 137, 44, 8},
                             {733, 137, 43, 8}};

// Half the size is rounded down and still falls inside the open rectangle: button 2 of skin 1
// gives 35 + 44 = 79 across and 65 + 9 = 74 down.
int centreX(const Rect& r) { return r.x + r.w / 2; }
int centreY(const Rect& r) { return r.y + r.h / 2; }

// Pointer position on a menu row r (1..5) of column 0 (left) or 1 (right).
int rowX(int column) { return column == 0 ? 200 : 450; }
// Rows are 12 high and start at 48 + 12 * row, so adding 6 lands in the middle, clear of the
// edges: row 1 starts at 60 and gives 66, row 5 gives 114.
int rowY(int row) { return 48 + 12 * row + 6; }

TEST(ControlPanelStartTest, ButtonsStartAsTheBuiltInTableSays)
{
    PanelRig rig;
    for (int i = 1; i <= 10; ++i) {
        // Button 3 stands for the articles menu and button 7 for module 1, the two choices in
        // force at the start.
        EXPECT_EQ(rig.panel.buttonState(i), i == 3 || i == 7 ? 1 : 0) << "button " << i;
        EXPECT_EQ(rig.panel.buttonGlow(i), 0) << "button " << i;
    }
}

TEST(ButtonHitAreaTest, OpenRectangleOfEachButtonOnBothSkins)
{
    for (int skin : {1, 2}) {
        PanelRig rig;
        rig.reader.skin = skin;
        for (int i = 1; i <= 10; ++i) {
            SCOPED_TRACE("skin " + std::to_string(skin) + " button " + std::to_string(i));
            const Rect r = skin == 1 ? kSkin1[i] : kSkin2[i];
            const bool lit = i == 3 || i == 7;
            // Only the button step runs here, so a menu row cannot change the pointer mode. That
            // step sets the mode anew each time, so one probe does not affect the next.
            auto hoverAt = [&](int x, int y) {
                rig.reader.pointerX = x;
                rig.reader.pointerY = y;
                rig.drawButtons();
                return rig.reader.pointerMode;
            };
            // A lit button does not change the pointer's colours.
            EXPECT_EQ(hoverAt(r.x + 1, r.y + 1), lit ? 1 : 2);
            EXPECT_EQ(hoverAt(r.x + r.w - 1, r.y + r.h - 1), lit ? 1 : 2);
            // Each of these four points lies on one edge, with its other coordinate inside. For
            // button 1 of skin 1 they are (35, 41), (36, 40), (123, 58) and (122, 59), and none of
            // them is a hit.
            EXPECT_EQ(hoverAt(r.x, r.y + 1), 1);
            EXPECT_EQ(hoverAt(r.x + 1, r.y), 1);
            EXPECT_EQ(hoverAt(r.x + r.w, r.y + r.h - 1), 1);
            EXPECT_EQ(hoverAt(r.x + r.w - 1, r.y + r.h), 1);
        }
    }
}

TEST(ButtonDrawTest, LitBoxCoversTheRectangleWithBothEndsIncluded)
{
    struct Case {
        int skin;
        uint32_t lit;
    };
    // The frame starts black, so the blended box colour can be worked out with overBlack. Each
    // skin has its own weight and colour for a lit button.
    for (const Case& c : {Case{1, overBlack(125, 125, 70, 20)}, Case{2, overBlack(95, 100, 150, 250)}}) {
        PanelRig rig;
        rig.reader.skin = c.skin;
        rig.drawButtons();
        for (int i : {3, 7}) {
            SCOPED_TRACE("skin " + std::to_string(c.skin) + " button " + std::to_string(i));
            const Rect r = c.skin == 1 ? kSkin1[i] : kSkin2[i];
            EXPECT_EQ(rig.frame->at(r.x, r.y), c.lit);
            EXPECT_EQ(rig.frame->at(r.x + r.w, r.y + r.h), c.lit);
            // One column or row past the box on the left, right and lower side must still be
            // black, which fixes the painted size exactly.
            EXPECT_EQ(rig.frame->at(r.x - 1, r.y), 0u);
            EXPECT_EQ(rig.frame->at(r.x + r.w + 1, r.y + r.h), 0u);
            EXPECT_EQ(rig.frame->at(r.x, r.y + r.h + 1), 0u);
        }
        // Unlit buttons without glow leave the artwork untouched.
        const Rect quit = c.skin == 1 ? kSkin1[1] : kSkin2[1];
        EXPECT_EQ(rig.frame->at(centreX(quit), centreY(quit)), 0u);
    }
}

// In each frame the glow first falls by 3 and then, under the pointer, rises by 10 up to a limit
// of 125. That is 10 after the first frame, 7 more for each further one, and 122 after the
// seventeenth. The next would reach 129 and is held at 125.
TEST(ButtonGlowTest, RisesWhileHoveredAndFadesAfter)
{
    PanelRig rig;
    const Rect r = kSkin1[8];
    rig.poll(centreX(r), centreY(r), false);
    std::vector<int> rise;
    for (int frame = 0; frame < 19; ++frame) {
        // Boxes are blended over what the frame holds, so without clearing it the glow of earlier
        // passes would add up and the colour check below would fail.
        rig.frame->pixels.fill(0);
        rig.pass();
        rise.push_back(rig.panel.buttonGlow(8));
    }
    EXPECT_EQ(rise[0], 10);
    EXPECT_EQ(rise[1], 17);
    EXPECT_EQ(rise[16], 122);
    EXPECT_EQ(rise[17], 125);
    EXPECT_EQ(rise[18], 125);
    // The box shows the glow after this frame's fade, before this frame's rise.
    EXPECT_EQ(rig.frame->at(r.x, r.y), overBlack(122, 30, 50, 125));

    rig.poll(400, 300, false);
    rig.pass();
    EXPECT_EQ(rig.panel.buttonGlow(8), 122);
    // From 122, a fall of 3 a frame reaches 0 after 41 frames. The rest of the 50 show that it
    // stays there and does not go negative.
    for (int frame = 0; frame < 50; ++frame)
        rig.pass();
    EXPECT_EQ(rig.panel.buttonGlow(8), 0);
}

TEST(ButtonGlowTest, HeldButtonGivesHoverColoursButNoGlow)
{
    PanelRig rig;
    // The press begins on the page and closes the latch there, so dragging onto button 8 is
    // neither a click nor a plain hover. The pointer changes its colours all the same, but the
    // glow does not start.
    rig.poll(400, 300, true);
    rig.pass();
    const Rect r = kSkin1[8];
    for (int frame = 0; frame < 5; ++frame) {
        rig.poll(centreX(r), centreY(r), true);
        rig.pass();
        EXPECT_EQ(rig.reader.pointerMode, 2);
    }
    EXPECT_EQ(rig.panel.buttonGlow(8), 0);
}

TEST(ButtonClickTest, QuitRequestsExit)
{
    PanelRig rig;
    rig.click(centreX(kSkin1[1]), centreY(kSkin1[1]));
    // Quitting is a flag in DriverState and not a request to carry out, which is why the call list
    // stays empty.
    EXPECT_EQ(rig.driver.exitRequested, 1);
    EXPECT_EQ(rig.panel.buttonState(1), 1);
    EXPECT_TRUE(rig.actions.calls.empty());
}

TEST(ButtonClickTest, MenuButtonsSwitchMenusAndTheLitOneDoesNothing)
{
    PanelRig rig;
    // Button 3 is lit from the start, so this click must change nothing. The open latch afterwards
    // shows that the release was still handled.
    rig.click(centreX(kSkin1[3]), centreY(kSkin1[3]));
    EXPECT_EQ(rig.reader.menu, 2);
    EXPECT_EQ(rig.reader.clickLatch, 0);

    rig.click(centreX(kSkin1[2]), centreY(kSkin1[2]));
    EXPECT_EQ(rig.reader.menu, 1);
    EXPECT_EQ(rig.panel.buttonState(2), 1);
    EXPECT_EQ(rig.panel.buttonState(3), 0);
    EXPECT_EQ(rig.content->menuSelected[11], 1) << "switching menus keeps the shown article marked";

    rig.click(centreX(kSkin1[3]), centreY(kSkin1[3]));
    EXPECT_EQ(rig.reader.menu, 2);
    EXPECT_EQ(rig.panel.buttonState(2), 0);
    EXPECT_EQ(rig.panel.buttonState(3), 1);
    EXPECT_TRUE(rig.actions.calls.empty());
}

TEST(ButtonClickTest, RulesAndHelpOpenTheirArticleThenAMenuEntryTakesOver)
{
    struct Case {
        int button;
        int other;
        const char* opened;
    };
    for (const Case& c : {Case{4, 5, "open 12"}, Case{5, 4, "open 10"}}) {
        SCOPED_TRACE(c.opened);
        PanelRig rig;
        const Rect r = kSkin1[c.button];
        rig.click(centreX(r), centreY(r));
        EXPECT_EQ(rig.actions.calls, Calls{c.opened});
        // Help and Rules have no row in either menu, so opening one of them takes the mark away
        // and puts none in its place.
        EXPECT_EQ(rig.selectedCount(), 0);
        EXPECT_EQ(rig.panel.buttonState(c.button), 1);
        EXPECT_EQ(rig.panel.buttonState(3), 1) << "the menu's button stays lit beside it";
        EXPECT_EQ(rig.reader.menu, 2);

        rig.click(centreX(r), centreY(r));
        EXPECT_EQ(rig.actions.calls.size(), 1u) << "a lit button cannot be clicked";

        // Entry 11 was unmarked, so it can be opened again.
        rig.click(rowX(0), rowY(1));
        EXPECT_EQ(rig.actions.calls, (Calls{c.opened, "open 11"}));
        EXPECT_EQ(rig.content->menuSelected[11], 1);
        EXPECT_EQ(rig.selectedCount(), 1);
        EXPECT_EQ(rig.panel.buttonState(c.button), 0);
        EXPECT_EQ(rig.panel.buttonState(c.other), 0);
    }
}

TEST(ButtonClickTest, ModuleButtonsPlayTheirModuleAndRestartTheTicker)
{
    for (int button : {8, 9, 10}) {
        SCOPED_TRACE("button " + std::to_string(button));
        PanelRig rig;
        // A position other than 1 is set first, so that the reset to 1 can be seen.
        rig.reader.tickerPos = 40;
        rig.click(centreX(kSkin1[button]), centreY(kSkin1[button]));
        EXPECT_EQ(rig.actions.calls, Calls{"play " + std::to_string(button - 6)});
        // Buttons 7 to 10 stand for modules 1 to 4, so the module is the button less 6: button 9
        // plays module 3.
        EXPECT_EQ(rig.reader.tickerIndex, button - 6);
        EXPECT_EQ(rig.reader.tickerPos, 1);
        for (int i = 7; i <= 10; ++i)
            EXPECT_EQ(rig.panel.buttonState(i), i == button ? 1 : 0);

        rig.click(centreX(kSkin1[button]), centreY(kSkin1[button]));
        EXPECT_EQ(rig.actions.calls.size(), 1u) << "the module playing cannot be chosen again";

        rig.click(centreX(kSkin1[7]), centreY(kSkin1[7]));
        EXPECT_EQ(rig.actions.calls.back(), "play 1");
        EXPECT_EQ(rig.reader.tickerIndex, 1);
    }
}

TEST(ButtonClickTest, MusicButtonStopsAndStartsOncePerClick)
{
    PanelRig rig;
    const Rect music = kSkin1[6];
    rig.poll(centreX(music), centreY(music), true);
    // Five passes with the button down give one call, since the first closes the latch and only a
    // poll with the button up opens it.
    for (int frame = 0; frame < 5; ++frame)
        rig.pass();
    EXPECT_EQ(rig.actions.calls, Calls{"stop"}) << "a held press is one click";
    EXPECT_EQ(rig.panel.buttonState(6), 1);

    // The held press has to be released in a frame of its own, or the click that follows would
    // meet a closed latch.
    rig.poll(centreX(music), centreY(music), false);
    rig.pass();
    rig.click(centreX(music), centreY(music));
    EXPECT_EQ(rig.actions.calls, (Calls{"stop", "start"}));
    EXPECT_EQ(rig.panel.buttonState(6), 0);
    EXPECT_EQ(rig.reader.tickerIndex, 1);
}

TEST(ButtonClickTest, ChoosingAModuleWhileStoppedStartsIt)
{
    PanelRig rig;
    rig.click(centreX(kSkin1[6]), centreY(kSkin1[6]));
    rig.click(centreX(kSkin1[9]), centreY(kSkin1[9]));
    // Playing a module also puts out the stop button, so no separate start is asked for. If button
    // 6 stayed lit here, the next click on it would start music that is already heard.
    EXPECT_EQ(rig.actions.calls, (Calls{"stop", "play 3"}));
    EXPECT_EQ(rig.panel.buttonState(6), 0);
    EXPECT_TRUE(rig.actions.playing);
}

TEST(SkinKeyTest, F1AndF2SwitchInTheFrameTheyAreSeen)
{
    PanelRig rig;
    // Key F2 goes down in the same frame as the press. The point (30, 55) is inside skin 2's quit
    // button, which begins at column 25, but left of skin 1's, which begins at 35. The exit is
    // therefore requested only if the skin changes before the click is tested.
    rig.keys.keyDown(kKeyF1 + 1);
    // A press inside skin 2's quit button but outside skin 1's.
    rig.poll(30, 55, true);
    rig.pass();
    EXPECT_EQ(rig.reader.skin, 2);
    EXPECT_EQ(rig.driver.exitRequested, 1);

    rig.poll(30, 55, false);
    rig.pass();
    EXPECT_EQ(rig.reader.skin, 2) << "a held key switches once";

    // A second real press of F2 leaves skin 2 in place, which shows that the key chooses its skin
    // and does not toggle.
    rig.keys.keyUp(kKeyF1 + 1);
    rig.keys.keyDown(kKeyF1 + 1);
    rig.pass();
    EXPECT_EQ(rig.reader.skin, 2);

    // F2 is still held here. It is no longer newly pressed, so F1 alone decides.
    rig.keys.keyDown(kKeyF1);
    rig.pass();
    EXPECT_EQ(rig.reader.skin, 1);
}

TEST(SkinKeyTest, OtherFunctionKeysAreLeftAlone)
{
    PanelRig rig;
    for (int n = 2; n < 12; ++n)
        rig.keys.keyDown(kKeyF1 + n);
    rig.pass();
    EXPECT_EQ(rig.reader.skin, 1);
    EXPECT_TRUE(rig.actions.calls.empty());
    // The low bit is still set, so nothing has asked for this key since it went down. Had a pass
    // queried it, the mark would be used up and lost to any other reader of the keys.
    for (int n = 2; n < 12; ++n)
        EXPECT_EQ(rig.keys.keyState(kKeyF1 + n), 0x8001) << "F" << n + 1 << " is not queried";
}

// Every slot of both menus: enabled entries open and are marked; others use up the click.
TEST(MenuClickTest, EverySlotOfBothMenus)
{
    struct Slot {
        int menu;
        int column;
        int row;
        int entry;
    };
    // The entries 10 and 12 are missing because Help and Rules are opened by buttons. The right
    // column has only four entries in each menu, since its fifth row switches menus.
    const Slot slots[] = {
        {1, 0, 1, 1},  {1, 0, 2, 2},  {1, 0, 3, 3},  {1, 0, 4, 4},  {1, 0, 5, 5},  {1, 1, 1, 6},  {1, 1, 2, 7},
        {1, 1, 3, 8},  {1, 1, 4, 9},  {2, 0, 1, 11}, {2, 0, 2, 13}, {2, 0, 3, 14}, {2, 0, 4, 15}, {2, 0, 5, 16},
        {2, 1, 1, 17}, {2, 1, 2, 18}, {2, 1, 3, 19}, {2, 1, 4, 20},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE("menu " + std::to_string(s.menu) + " entry " + std::to_string(s.entry));
        PanelRig rig;
        rig.showMenu(s.menu);
        // The mark is moved to an entry other than the one to be clicked, because the row already
        // shown does not open. Without this, entry 11 could not be tested.
        rig.panel.clearSelection();
        rig.content->menuSelected[s.entry == 1 ? 2 : 1] = 1;
        // Pressed without a release, so that the closed latch can be checked after the pass.
        rig.poll(rowX(s.column), rowY(s.row), true);
        rig.pass();
        EXPECT_EQ(rig.reader.clickLatch, 1);
        // Row 4 of the right column is pressed at 102, above the part it shares with the switch
        // row, so the menu must not change.
        EXPECT_EQ(rig.reader.menu, s.menu);
        if (rig.content->menuEnabled[s.entry] == 1) {
            EXPECT_EQ(rig.actions.calls, Calls{"open " + std::to_string(s.entry)});
            EXPECT_EQ(rig.content->menuSelected[s.entry], 1);
            EXPECT_EQ(rig.selectedCount(), 1);
        } else {
            EXPECT_TRUE(rig.actions.calls.empty());
            EXPECT_EQ(rig.content->menuSelected[s.entry], 0);
            // The mark set above must survive a click on a disabled entry.
            EXPECT_EQ(rig.selectedCount(), 1);
        }
    }
}

TEST(MenuClickTest, SelectedRowAndGapsUseTheClickAndChangeNothing)
{
    struct Case {
        int x;
        int y;
        const char* what;
    };
    // Edges belong to no row: 72 is both the end of row 1 and the start of row 2 and hits neither.
    // Across, the left column ends before 391 and the right one before 645.
    const Case cases[] = {
        {rowX(0), rowY(1), "the row already shown"},
        {rowX(0), 72, "between rows 1 and 2"},
        {rowX(0), 60, "top edge of row 1"},
        {146, rowY(2), "left edge of the left column"},
        {391, rowY(2), "right edge of the left column"},
        {395, rowY(2), "between the columns"},
        {645, rowY(1), "right edge of the right column"},
        {400, 300, "the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.poll(c.x, c.y, true);
        rig.pass();
        // The latch closes even though nothing was hit. Otherwise a press on an empty spot could
        // be dragged onto a button and count as a click there.
        EXPECT_EQ(rig.reader.clickLatch, 1);
        EXPECT_TRUE(rig.actions.calls.empty());
        EXPECT_EQ(rig.content->menuSelected[11], 1);
        EXPECT_EQ(rig.selectedCount(), 1);
        EXPECT_EQ(rig.reader.menu, 2);
    }
}

TEST(MenuClickTest, SwitchRowAndItsOverlapWithTheFourthRightRow)
{
    struct Case {
        int menu;
        int x;
        int y;
        Calls calls;
        int menuAfter;
    };
    // The fourth right row takes clicks from 97 to 107 and the switch row from 105 to 119. From
    // 105 to 107 one click does both: it opens entry 9 and changes the menu. At 104 only the entry
    // opens, and at 108 only the menu changes.
    const Case cases[] = {
        {1, 500, 104, {"open 9"}, 1},  {1, 500, 105, {"open 9"}, 2}, {1, 500, 107, {"open 9"}, 2},
        {1, 500, 108, {}, 2},          {1, 500, 119, {}, 2},         {1, 500, 120, {}, 1},
        {1, 400, 110, {}, 1},          {1, 645, 110, {}, 1},         {2, 500, 110, {}, 1},
        {2, 500, 106, {}, 1},  // entry 20 is disabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("menu " + std::to_string(c.menu) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        PanelRig rig;
        rig.showMenu(c.menu);
        rig.poll(c.x, c.y, true);
        rig.pass();
        EXPECT_EQ(rig.actions.calls, c.calls);
        EXPECT_EQ(rig.reader.menu, c.menuAfter);
        // The button lights are compared after a further pass, so that the button step has run
        // once since the menu changed.
        rig.poll(c.x, c.y, false);
        rig.pass();
        EXPECT_EQ(rig.panel.buttonState(2), c.menuAfter == 1 ? 1 : 0);
        EXPECT_EQ(rig.panel.buttonState(3), c.menuAfter == 2 ? 1 : 0);
    }
}

TEST(ClickLatchTest, DragsOntoButtonsTriggerNothing)
{
    const Rect music = kSkin1[6];
    const Rect module2 = kSkin1[8];
    struct Case {
        int pressX;
        int pressY;
        const char* what;
        Calls calls;
    };
    const Case cases[] = {
        {400, 300, "press on the page", {}},
        {rowX(0), rowY(2), "press on a menu entry", {"open 13"}},
        {centreX(music), centreY(music), "press on the music button", {"stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig rig;
        rig.poll(c.pressX, c.pressY, true);
        rig.pass();
        // These targets would stop the music, play module 2, open the rules and switch menus. With
        // the latch closed by the first press, the call list must stay as that press left it.
        for (const Rect& target : {music, module2, kSkin1[4], kSkin1[2]}) {
            rig.poll(centreX(target), centreY(target), true);
            rig.pass();
        }
        // A menu row is tried as well: entry 17 is enabled and would open if the drag counted as a
        // click.
        rig.poll(rowX(1), rowY(1), true);
        rig.pass();
        EXPECT_EQ(rig.actions.calls, c.calls);
        EXPECT_EQ(rig.reader.menu, 2);

        // Released, the next press is a click again.
        rig.poll(centreX(module2), centreY(module2), false);
        rig.pass();
        rig.click(centreX(module2), centreY(module2));
        EXPECT_EQ(rig.actions.calls.back(), "play 2");
    }
}

TEST(PointerTest, NormalAndHoverImagesWithTransparentZeros)
{
    struct Case {
        int row;
        int column;
        uint32_t normal;  // 0: the background shows
        uint32_t hover;
    };
    const Case cases[] = {
        {0, 0, 0x111133, 0x221100}, {1, 1, 0x8888AA, 0xDDBB77}, {1, 2, 0xCCCCEE, 0xFFEEAA},
        {2, 1, 0x555577, 0x995522}, {6, 10, 0x111133, 0x221100}, {10, 6, 0x111133, 0x221100},
        {0, 9, 0, 0},               {7, 2, 0, 0},                {10, 10, 0, 0},
    };
    PanelRig rig;
    // A background that is neither black nor a pointer colour tells a transparent pixel from one
    // painted black.
    rig.frame->pixels.fill(0x123456);
    rig.reader.pointerMode = 1;
    rig.panel.drawPointer(100, 200);
    rig.reader.pointerMode = 2;
    // Drawn 200 columns to the right in the same frame, so both images can be compared at the same
    // row and column.
    rig.panel.drawPointer(300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        EXPECT_EQ(rig.frame->at(100 + c.column, 200 + c.row), c.normal ? c.normal : 0x123456u);
        EXPECT_EQ(rig.frame->at(300 + c.column, 200 + c.row), c.hover ? c.hover : 0x123456u);
    }
}

TEST(PointerTest, HotSpotRange)
{
    struct Case {
        int x;
        int y;
        bool drawn;
    };
    const Case cases[] = {
        {0, 100, false}, {100, 0, false}, {792, 100, false}, {100, 592, false},
        {1, 1, true},    {789, 589, true}, {791, 591, true},
    };
    // The hot spot must lie from 1 to 791 across and from 1 to 591 down. Outside that the pointer
    // is left out altogether and not cut off at the edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PanelRig rig;
        rig.panel.drawPointer(c.x, c.y);
        int written = 0;
        // A new frame is black, so a single pixel that is not 0 proves that something was drawn.
        for (uint32_t p : rig.frame->pixels)
            written += p != 0;
        EXPECT_EQ(written > 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(rig.frame->at(c.x, c.y), 0x111133u);
        }
    }
}

TEST(PointerTest, ImageBeyondTheFrameEdgesIsLeftOut)
{
    PanelRig rig;
    rig.panel.drawPointer(791, 591);
    // 791 + 8 = 799 and 591 + 8 = 599, the last pixel of the frame, so the part that fits is
    // painted right up to the corner.
    EXPECT_EQ(rig.frame->at(799, 599), 0x111133u) << "row 8, column 8";
    // Row 6 reaches columns 800 and 801, which must not wrap into the next row.
    EXPECT_EQ(rig.frame->at(0, 598), 0u);
    EXPECT_EQ(rig.frame->at(1, 598), 0u);
}

TEST(HoverTest, MenuRowsGiveHoverBandAndColours)
{
    // Over black the plain band comes to 23 in all three channels and the hovered one to 48, 48
    // and 64.
    const uint32_t normalBand = overBlack(60, 100, 100, 100);
    const uint32_t hoverBand = overBlack(125, 100, 100, 132);
    struct Case {
        int x;
        int y;
        int latch;
        uint32_t band;  // at the disabled row 5 of the articles menu, which has no text
        int pointerMode;
    };
    // Hover counts from 149 to 392 across, while the click edges of this column are 146 and 391,
    // so the two ranges need tests of their own. The row is disabled and still shows the hover
    // band. In the last case the closed latch alone suppresses it.
    const Case cases[] = {
        {200, 112, 0, hoverBand, 2},  {149, 110, 0, hoverBand, 2}, {392, 118, 0, hoverBand, 2},
        {148, 112, 0, normalBand, 1}, {393, 112, 0, normalBand, 1}, {200, 109, 0, normalBand, 1},
        {200, 119, 0, normalBand, 1}, {200, 112, 1, normalBand, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " latch " + std::to_string(c.latch));
        PanelRig rig;
        rig.reader.pointerX = c.x;
        rig.reader.pointerY = c.y;
        rig.reader.clickLatch = c.latch;
        rig.drawButtons();
        rig.drawMenus();
        EXPECT_EQ(rig.frame->at(300, 115), c.band);
        EXPECT_EQ(rig.reader.pointerMode, c.pointerMode);
    }
}

TEST(HoverTest, RightColumnBandsIncludeTheSwitchRow)
{
    PanelRig rig;
    rig.reader.pointerX = 600;
    rig.reader.pointerY = 115;
    rig.drawButtons();
    rig.drawMenus();
    EXPECT_EQ(rig.reader.pointerMode, 2);
    // Column 640 is free of text, as the switch label ends before it, so the bare band colour can
    // be read. The row above keeps the plain band.
    EXPECT_EQ(rig.frame->at(640, 115), overBlack(125, 100, 100, 132));
    EXPECT_EQ(rig.frame->at(640, 103), overBlack(60, 100, 100, 100));
}

TEST(HoverTest, PointerColoursReturnToNormalOffThePanel)
{
    PanelRig rig;
    rig.poll(centreX(kSkin1[8]), centreY(kSkin1[8]), false);
    rig.pass();
    EXPECT_EQ(rig.reader.pointerMode, 2);
    // The scroll bar is the page view's; the panel itself leaves the colours normal there.
    rig.poll(780, 300, false);
    rig.pass();
    EXPECT_EQ(rig.reader.pointerMode, 1);
}

TEST(MenuDrawTest, TitlesSwitchMarksAndRules)
{
    PanelRig rig;
    rig.drawMenus();
    const FrameBuffer& f = *rig.frame;
    // "QUARNEX ISSUE 50": 16 characters centred on 404 from x = 332.
    EXPECT_EQ(f.at(331, 42), 0u);
    // Sixteen characters of 9 columns take 144, half of which is 72: 404 - 72 = 332 for the first
    // column and 475 for the last. The text is 12 rows high, from 42 to 53.
    EXPECT_EQ(f.at(332, 42), textColour(25));
    EXPECT_EQ(f.at(475, 53), textColour(25));
    EXPECT_EQ(f.at(476, 42), 0u);
    // Enabled entry in colour 2 (row 72 lies above its band); disabled entry 16 not drawn.
    EXPECT_EQ(f.at(148, 72), textColour(2));
    EXPECT_EQ(f.at(148, 108), 0u);
    // Switch to the charts menu in colour 1: "> Charts Menu", 13 characters.
    EXPECT_EQ(f.at(402, 108), textColour(1));
    EXPECT_EQ(f.at(518, 108), textColour(1));
    EXPECT_EQ(f.at(519, 108), 0u);
    // Entry 11's mark (its text ends at column 354).
    EXPECT_EQ(f.at(380, 60), overBlack(90, 200, 100, 100));
    // The same column one row further down is black, so the mark covers the shown entry only.
    EXPECT_EQ(f.at(380, 72), 0u);
    // Animated rules over columns 144..651.
    for (int y : {56, 57, 58, 121, 122, 123}) {
        EXPECT_EQ(f.at(143, y), 0u) << y;
        EXPECT_NE(f.at(144, y), 0u) << y;
        EXPECT_NE(f.at(651, y), 0u) << y;
        EXPECT_EQ(f.at(652, y), 0u) << y;
    }

    PanelRig charts;
    charts.showMenu(1);
    // The passes that showMenu ran have already painted the frame. It is cleared so that leftovers
    // of the articles menu do not pass for charts.
    charts.frame->pixels.fill(0);
    charts.drawMenus();
    EXPECT_EQ(charts.frame->at(148, 108), textColour(2)) << "entry 5";
    EXPECT_EQ(charts.frame->at(536, 108), textColour(1)) << "\"> Articles Menu\", 15 characters";
    EXPECT_EQ(charts.frame->at(537, 108), 0u);
    EXPECT_EQ(charts.frame->at(380, 60), 0u) << "entry 11 is not on the charts menu";
}

TEST(MenuDrawTest, IssueTitleCentringAndClipping)
{
    struct Case {
        const char* title;
        int firstColumn;  // first painted column
        int lastColumn;
    };
    // Seventeen characters take 153 columns, and 404 - 76.5 = 327.5 goes up to the even 328. The
    // long title has 60 characters and would run from 134 to 673, but is painted only from 146 to
    // 649.
    const Case cases[] = {
        {"QUARNEX ISSUE 5", 336, 470},  // 404 - 67.5 rounds half to even
        {"QUARNEX ISSUE 500", 328, 480},
        {"A TITLE FAR TOO LONG FOR THE PANEL, RUNNING PAST BOTH EDGES!", 146, 649},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PanelRig rig;
        rig.content->issueTitle = c.title;
        rig.drawMenus();
        EXPECT_EQ(rig.frame->at(c.firstColumn - 1, 45), 0u);
        EXPECT_EQ(rig.frame->at(c.firstColumn, 45), textColour(25));
        EXPECT_EQ(rig.frame->at(c.lastColumn, 45), textColour(25));
        EXPECT_EQ(rig.frame->at(c.lastColumn + 1, 45), 0u);
    }
}

// Any sequence of clicks, drags and skin keys keeps the panel consistent and the music
// recoverable.
TEST(ClickSequenceTest, RandomClicksKeepStateConsistent)
{
    // The fixed seed gives the same sequence on each run, so a failure comes back in the same
    // frame.
    std::mt19937 generator(1234);
    auto pick = [&](int n) { return static_cast<int>(generator() % static_cast<unsigned>(n)); };
    PanelRig rig;
    rig.content->menuEnabled[16] = 1;  // an enabled entry in the last left row too
    bool down = false;
    int x = 400;
    int y = 300;
    for (int frame = 0; frame < 2000; ++frame) {
        const int choice = pick(10);
        // Half of the positions fall on buttons, three in ten on the menu area and the rest nearly
        // anywhere, so that pointless clicks are mixed in too.
        if (choice < 5) {
            const Rect& r = (rig.reader.skin == 1 ? kSkin1 : kSkin2)[1 + pick(10)];
            // Stays strictly inside the button: a width of 88 gives offsets from 1 to 87.
            x = r.x + 1 + pick(r.w - 1);
            y = r.y + 1 + pick(r.h - 1);
        } else if (choice < 8) {
            x = 146 + pick(500);
            y = 58 + pick(64);
        } else {
            x = 1 + pick(789);
            y = 1 + pick(589);
        }
        // The button changes in about two frames of three. In the others it keeps its state while
        // the pointer moves, which produces drags.
        if (pick(3) != 0)
            down = !down;
        if (pick(50) == 0)
            rig.keys.keyDown(kKeyF1 + pick(2));
        // Keys are released now and then, since a key that stays down would not count as newly
        // pressed again.
        if (pick(20) == 0) {
            rig.keys.keyUp(kKeyF1);
            rig.keys.keyUp(kKeyF1 + 1);
        }
        rig.poll(x, y, down);
        // The steps of pass are taken singly here so that the checks fall between the button step
        // and the menu step. By then the buttons have had a step since the last menu click and
        // must agree with it.
        rig.updateButtons();

        SCOPED_TRACE("frame " + std::to_string(frame));
        // Button 6 is lit while the music is stopped. If the two ever disagreed, a click on it
        // would ask for the wrong thing.
        ASSERT_EQ(rig.actions.playing, rig.panel.buttonState(6) == 0);
        int lit = 0;
        for (int i = 7; i <= 10; ++i)
            lit += rig.panel.buttonState(i);
        ASSERT_EQ(lit, 1);
        // The ticker's index and the lit module button must name the same module: index 2 goes
        // with button 8.
        ASSERT_EQ(rig.panel.buttonState(rig.reader.tickerIndex + 6), 1);
        ASSERT_TRUE(rig.reader.menu == 1 || rig.reader.menu == 2);
        ASSERT_EQ(rig.panel.buttonState(rig.reader.menu + 1), 1);
        // Articles 10 and 12 are opened by buttons and have no mark, so none is expected while one
        // of them is shown.
        const bool menuArticle = rig.actions.article != 10 && rig.actions.article != 12;
        ASSERT_EQ(rig.selectedCount(), menuArticle ? 1 : 0);
        if (menuArticle) {
            ASSERT_EQ(rig.content->menuSelected[rig.actions.article], 1);
        }

        rig.handleMenuClick();
        rig.drawButtons();
        rig.drawMenus();
        rig.panel.drawPointer(x, y);
    }
    // Guards against a run that proves nothing, for instance because the latch never opened and
    // the state stayed consistent for want of clicks.
    EXPECT_GT(rig.actions.calls.size(), 100u);

    // Whatever happened, the music button brings the music back.
    rig.reader.skin = 1;
    // The random run may end with the button down. This release opens the latch, without which the
    // click below would be ignored.
    rig.poll(centreX(kSkin1[6]), centreY(kSkin1[6]), false);
    rig.updateButtons();
    if (!rig.actions.playing)
        rig.click(centreX(kSkin1[6]), centreY(kSkin1[6]));
    EXPECT_TRUE(rig.actions.playing);
}

}  // namespace
}  // namespace quarnex
