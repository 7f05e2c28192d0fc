/*
 * Drives a page reader through a test harness and checks where the page ends up after key, wheel
 * and scroll bar input. The tests load a numbered article, put input state into the harness, run a
 * per-frame step and read the reader's fields back. Keys and wheel go through pollInput,
 * scrollByKeys and scrollByWheel, while the scroll bar tests write the reader's pointer fields
 * themselves and call dragScrollBar. The expected numbers rest on a last page that starts at
 * lineCount - 33, or at 0 for shorter articles.
 */
#include "tests/app/page_harness.h"

#include <gtest/gtest.h>

#include <utility>

namespace quarnex {
namespace {

using Position = std::pair<int, int>;  // (topLine, scrollOffset)

class PageScrollTest : public ::testing::Test {
protected:
    // Loads an article of lineCount lines (row 0 blank) as article 1.
    void loadLines(int lineCount)
    {
        page.issue.setNumberedArticle(1, lineCount);
        page.load(1);
        ASSERT_EQ(page.reader.lineCount, lineCount);
    }
    Position position() const { return {page.reader.topLine, page.reader.scrollOffset}; }

    // gtest makes a new fixture object for each test, so a key held down in one test does not
    // reach the next. Within a test it stays held until keyUp.
    testing::PageHarness page;
};

TEST_F(PageScrollTest, HeldDownScrollsSixPixelsPerFrameAndStopsAtTheLastPage)
{
    loadLines(36);
    page.keys.keyDown(kKeyDown);
    // Counted as 12 * topLine - scrollOffset, the pairs give 6, 12, 18, 24 and then stay at 24.
    // topLine goes up first and scrollOffset counts down the pixels still to go.
    const Position expected[] = {{1, 6}, {2, 12}, {2, 6}, {3, 12}, {3, 12}, {3, 12}};
    for (const Position& step : expected) {
        page.scrollByKeys();
        EXPECT_EQ(position(), step);
    }
}

TEST_F(PageScrollTest, EndThenHeldUpScrollsSmoothlyBackToTheTop)
{
    loadLines(36);
    page.reader.scrollOffset = 6;
    page.keys.keyDown(kKeyEnd);
    page.pollInput();
    EXPECT_EQ(position(), Position(3, 6)) << "End keeps scrollOffset";

    page.keys.keyDown(kKeyUp);
    // By the same count the page starts at 12 * 3 - 6 = 30 and goes 24, 18, 12, 6, 0, then stays.
    // Scrolling up writes a line boundary with offset 0, scrolling down with offset 12: {1, 0} and
    // {2, 12} are the same place.
    const Position expected[] = {{2, 0}, {2, 6}, {1, 0}, {1, 6}, {0, 0}, {0, 0}};
    for (const Position& step : expected) {
        page.scrollByKeys();
        EXPECT_EQ(position(), step);
    }
}

TEST_F(PageScrollTest, PagingKeys)
{
    // A paging key moves 33 lines and the result is held to 0..lineCount - 33: 40 + 33 = 73
    // becomes 67, and 20 - 33 becomes 0.
    const struct {
        int lineCount, topLine, key, expected;
    } cases[] = {
        {100, 0, kKeyPageDown, 33}, {100, 40, kKeyPageDown, 67}, {100, 67, kKeyPageDown, 67},
        {100, 40, kKeyPageUp, 7},   {100, 20, kKeyPageUp, 0},    {100, 0, kKeyPageUp, 0},
        {100, 5, kKeyEnd, 67},      {100, 50, kKeyHome, 0},      {20, 0, kKeyEnd, 0},
        {33, 0, kKeyPageDown, 0},   {33, 0, kKeyEnd, 0},         {32, 0, kKeyHome, 0},
    };
    for (const auto& c : cases) {
        testing::PageHarness fresh;
        fresh.issue.setNumberedArticle(1, c.lineCount);
        fresh.load(1);
        fresh.reader.topLine = c.topLine;
        fresh.reader.scrollOffset = 6;
        fresh.keys.keyDown(c.key);
        fresh.pollInput();
        EXPECT_EQ(fresh.reader.topLine, c.expected) << c.lineCount << " lines from " << c.topLine << " key " << c.key;
        EXPECT_EQ(fresh.reader.scrollOffset, 6);
        // The key is still down. The first row shows a repeat plainly, as it would move on from 33
        // to 66.
        fresh.pollInput();
        EXPECT_EQ(fresh.reader.topLine, c.expected) << "a held paging key does not repeat";
    }
}

TEST_F(PageScrollTest, EachPagingKeyIsQueriedEveryFrameEvenWhenItCannotAct)
{
    loadLines(20);
    page.keys.keyDown(kKeyPageDown);
    page.pollInput();
    loadLines(100);
    page.pollInput();
    EXPECT_EQ(page.reader.topLine, 0) << "the press was taken by the frame that saw it";
}

TEST_F(PageScrollTest, WheelMovesFourLinesPerNotch)
{
    const struct {
        int lineCount, topLine, notches, expected;  // notches < 0: toward the user (down the page)
    } cases[] = {
        {100, 0, -3, 12}, {100, 60, -3, 67}, {100, 10, 1, 6}, {100, 2, 2, 0},
        {100, 5, 0, 5},   {20, 0, -3, 0},    {33, 0, -1, 0},
    };
    for (const auto& c : cases) {
        testing::PageHarness fresh;
        fresh.issue.setNumberedArticle(1, c.lineCount);
        fresh.load(1);
        // The wheel is a running count and movement comes from its change between calls. This
        // first call makes 7 the baseline; topLine is set after it, so whatever it scrolled does
        // not matter.
        fresh.display.wheel = 7;
        fresh.scrollByWheel();
        fresh.reader.topLine = c.topLine;
        fresh.reader.scrollOffset = 6;
        fresh.display.wheel = 7 + c.notches;
        fresh.scrollByWheel();
        EXPECT_EQ(fresh.reader.topLine, c.expected) << c.lineCount << " lines from " << c.topLine;
        EXPECT_EQ(fresh.reader.scrollOffset, 6);
        EXPECT_EQ(fresh.reader.wheelPrev, 7);
        EXPECT_EQ(fresh.reader.wheelNow, 7 + c.notches);
    }
}

TEST_F(PageScrollTest, ShortPagesDoNotMove)
{
    // 33 lines just fill a page, so the last top line is 0 for these three lengths.
    for (int lineCount : {5, 32, 33}) {
        loadLines(lineCount);
        page.reader.scrollOffset = 5;
        page.keys.keyDown(kKeyDown);
        page.keys.keyDown(kKeyUp);
        page.display.wheel -= 2;
        for (int frame = 0; frame < 5; ++frame) {
            page.scrollByKeys();
            page.scrollByWheel();
            page.pollInput();
        }
        EXPECT_EQ(position(), Position(0, 5)) << lineCount << " lines";
        // The three rounds share one page, so the keys are let go before the next article is
        // loaded.
        page.keys.keyUp(kKeyDown);
        page.keys.keyUp(kKeyUp);
    }
}

TEST_F(PageScrollTest, PollInputClampsThePointerAndReleasesTheClickLatch)
{
    // The pointer is held to 1..789 across and 1..589 down.
    const struct {
        int x, y, pointerX, pointerY;
    } cases[] = {{0, 0, 1, 1}, {-50, 700, 1, 589}, {800, 590, 789, 589}, {400, 300, 400, 300}, {789, 1, 789, 1}};
    for (const auto& c : cases) {
        page.display.x = c.x;
        page.display.y = c.y;
        page.pollInput();
        EXPECT_EQ(page.reader.pointerX, c.pointerX);
        EXPECT_EQ(page.reader.pointerY, c.pointerY);
    }

    // A poll with the button still down keeps the latch; the poll that finds it up clears it.
    page.reader.clickLatch = 1;
    page.display.left = 1;
    page.pollInput();
    EXPECT_EQ(page.reader.clickLatch, 1);
    EXPECT_EQ(page.reader.leftDown, 1);
    page.display.left = 0;
    page.pollInput();
    EXPECT_EQ(page.reader.clickLatch, 0);
    EXPECT_EQ(page.reader.leftDown, 0);
}

class ScrollBarDragTest : public PageScrollTest {
protected:
    // One frame of the bar with the pointer at (x, y) and the button as given.
    void frame(int x, int y, int left)
    {
        // Writing these fields directly bypasses pollInput, so neither its pointer clamp nor its
        // release of clickLatch takes part here.
        page.reader.pointerX = x;
        page.reader.pointerY = y;
        page.reader.leftDown = left;
        page.view.dragScrollBar();
    }
};

TEST_F(ScrollBarDragTest, DragMapsThePointerToTheTopLine)
{
    loadLines(100);  // k = 68 / 352
    // The values agree with (y - 200) * k, rounded to the nearest line and held to 0..67: y 400
    // gives 38.6, so 39, and y 560 gives 69.5, so 67.
    const struct {
        int y, topLine;
    } cases[] = {{300, 19}, {201, 0}, {1, 0}, {560, 67}, {400, 39}, {552, 67}};
    frame(780, 300, 1);
    EXPECT_EQ(page.reader.dragging, 1);
    EXPECT_EQ(page.reader.pointerMode, 1);
    for (const auto& c : cases) {
        frame(500, c.y, 1);  // the pointer may leave the bar while dragging
        EXPECT_EQ(page.reader.topLine, c.topLine) << "pointer y " << c.y;
    }
    frame(500, 300, 0);
    EXPECT_EQ(page.reader.dragging, 0);
    EXPECT_EQ(page.reader.topLine, 67) << "released: the page stays";
}

TEST_F(ScrollBarDragTest, HotAreaPerSkin)
{
    loadLines(100);
    const struct {
        int skin, x, y;
        bool hot;
    } cases[] = {
        {1, 775, 300, false}, {1, 776, 300, true},  {1, 789, 300, true},  {1, 780, 200, false},
        {1, 780, 201, true},  {1, 780, 560, true},  {1, 780, 561, false}, {2, 780, 300, false},
        {2, 781, 300, true},  {3, 781, 300, true},
    };
    for (const auto& c : cases) {
        // State is preset for each row because the frame changes it: a hot pointer turns mode 1
        // into 2 and adds 5 to the glow, a cold one leaves the mode and takes 5 away.
        page.reader.skin = c.skin;
        page.reader.pointerMode = 1;
        page.reader.scrollBarGlow = 50;
        frame(c.x, c.y, 0);
        EXPECT_EQ(page.reader.pointerMode, c.hot ? 2 : 1) << "skin " << c.skin << " at " << c.x << "," << c.y;
        EXPECT_EQ(page.reader.scrollBarGlow, c.hot ? 55 : 45);
        EXPECT_EQ(page.reader.topLine, 0) << "hovering does not scroll";
    }
}

TEST_F(ScrollBarDragTest, GlowRisesTo125AndFallsToZero)
{
    loadLines(100);
    // At 5 a frame the glow needs 25 frames to reach 125; the other five show that it stops there.
    // The fall is checked the same way.
    for (int i = 0; i < 30; ++i)
        frame(780, 300, 0);
    EXPECT_EQ(page.reader.scrollBarGlow, 125);
    for (int i = 0; i < 30; ++i)
        frame(100, 300, 0);
    EXPECT_EQ(page.reader.scrollBarGlow, 0);
}

TEST_F(ScrollBarDragTest, APressDraggedOntoTheBarScrolls)
{
    loadLines(100);
    page.reader.clickLatch = 1;  // the press was used by a button first
    frame(400, 300, 1);
    EXPECT_EQ(page.reader.dragging, 0);
    EXPECT_EQ(page.reader.topLine, 0);
    // clickLatch is still 1 here, yet a held button that moves onto the bar starts the drag and
    // scrolls in the same frame.
    frame(780, 300, 1);
    EXPECT_EQ(page.reader.dragging, 1);
    EXPECT_EQ(page.reader.topLine, 19);
}

TEST_F(ScrollBarDragTest, ThirtyThreeLinesGlowButNeverScroll)
{
    loadLines(33);
    frame(780, 400, 1);
    frame(780, 550, 1);
    EXPECT_EQ(page.reader.topLine, 0);
    EXPECT_EQ(page.reader.scrollBarGlow, 10);
    EXPECT_EQ(page.reader.pointerMode, 1);
}

}  // namespace
}  // namespace quarnex
