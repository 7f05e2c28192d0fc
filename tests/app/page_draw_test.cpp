#include "tests/app/page_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnex {
namespace {

// Marks pixels that nobody has painted. It must differ from the text colours and also from 0,
// because opaque text paints its glyph background black and that has to count as a change.
constexpr uint32_t kBackground = 0x00112233;
// The fixture font draws a face-1 glyph pixel as palette entry 15 (white) and its
// background as 0; colour index 4 shows entry 15 as pure red.
constexpr uint32_t kWhite = 0x00F0F0F0;

// The defaults are inside out, so the first changed pixel sets all four edges, and an untouched
// frame compares equal to Box{}.
struct Box {
    int left = 800, top = 600, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

Box changedBox(const FrameBuffer& frame, int x0 = 0, int x1 = 799)
{
    Box box;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = x0; x <= x1; ++x)
            if (frame.at(x, y) != kBackground) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class PageDrawTest : public ::testing::Test {
protected:
    PageDrawTest() { page.frame->pixels.fill(kBackground); }
    testing::PageHarness page;
};

TEST_F(PageDrawTest, OpaqueInnerLinesTransparentEdgesAndRuledLines)
{
    std::vector<testing::FixtureLine> lines(1);
    for (int i = 1; i < 40; ++i)
        lines.push_back({"X X", std::string(80, '1'), std::string(80, '1'), i == 5 ? '2' : '0'});
    page.issue.setArticle(1, lines);
    page.load(1);
    page.reader.topLine = 1;
    page.reader.scrollOffset = 6;
    page.view.drawPage(page.reader.topLine);

    // Row i shows line i + 1 at y = 181 + 12 i; column 1 starts at x = 32.
    auto glyphTop = [](int i) { return 181 + 12 * i; };
    const struct {
        int i;
        bool opaque;
    } rows[] = {{0, false}, {1, true}, {3, true}, {4, false}, {30, true}, {31, false}, {32, false}};
    for (const auto& r : rows) {
        const int y = glyphTop(r.i);
        // Row 0 would begin at y = 181, above the band, so there is no pixel to probe.
        if (y < 193)
            continue;
        EXPECT_EQ(page.frame->at(32, y), kWhite) << "row " << r.i;
        EXPECT_EQ(page.frame->at(40, y), r.opaque ? 0u : kBackground) << "glyph border of row " << r.i
                                                                     << (r.i == 4 ? " (ruled)" : "");
        EXPECT_EQ(page.frame->at(41, y), kBackground) << "a space paints nothing, row " << r.i;
    }
    // Text stays inside the page band, rows 193..569, columns 32..751.
    EXPECT_EQ(changedBox(*page.frame), (Box{32, 193, 58, 569}));
}

TEST_F(PageDrawTest, LinesAtOrBeyondTheCountDrawNoTextButKeepTheirRules)
{
    page.issue.setArticle(1, {{""}, {"<END>"}, {"A", std::string(80, '1'), std::string(80, '1'), '1'}}, false);
    page.load(1);
    ASSERT_EQ(page.reader.lineCount, 1);
    page.reader.scrollOffset = 5;
    page.view.drawPage(0);
    EXPECT_EQ(changedBox(*page.frame), Box{}) << "no text at or after lineCount";

    page.view.drawLineRules(0);
    // The offset 5 puts the top of row 0 at 180; row 2 begins 24 pixels lower and its centre is 6
    // further, at 210. The rule is three pixels high, with a white middle and grey edges.
    const int ruleCentre = 175 + 5 + 2 * 12 + 6;
    EXPECT_EQ(page.frame->at(20, ruleCentre), 0xFFFFFFu);
    EXPECT_EQ(page.frame->at(769, ruleCentre - 1), 0x888888u);
    EXPECT_EQ(changedBox(*page.frame), (Box{20, ruleCentre - 1, 769, ruleCentre + 1}));
}

TEST_F(PageDrawTest, AShortPageShowsNoRuleOfThePreviousArticle)
{
    page.issue.setNumberedArticle(1, 40, '2');
    page.issue.setNumberedArticle(2, 10, '0');
    page.load(1);
    // The same view loads the second article over the first, so a rule left over from the 40 lines
    // would show up here.
    page.view.loadArticle(2);
    page.reader.scrollOffset = 5;
    page.view.drawLineRules(0);
    EXPECT_EQ(changedBox(*page.frame), Box{}) << "row 10, the END row, once held a red rule";
}

TEST_F(PageDrawTest, RulesOnlyWhereTheirCentreIsInsideTheBand)
{
    page.issue.setNumberedArticle(1, 100, '4');
    page.load(1);
    page.reader.scrollOffset = 0;
    // Row 1 has its centre at 193 and row 32 at 565, while row 33 would be at 577. A rule is kept
    // or dropped as a whole, not clipped, so the first one also paints row 192, just above the
    // band.
    page.view.drawLineRules(0);
    // Centres at 181 + 12 i: rows 0 (181) and 32 (565 + ... ) decide the extent.
    EXPECT_EQ(changedBox(*page.frame), (Box{20, 192, 769, 566}));
    EXPECT_EQ(page.frame->at(20, 193), 0x0000FFu);
}

TEST_F(PageDrawTest, TransparentClipBottomFollowsTheSkin)
{
    page.issue.setNumberedArticle(1, 100, '0');
    page.load(1);
    // Skin 1 ends the band at 569 and skin 2 at 570, so only skin 2 shows the first pixel row of
    // row 32. Row 31 is transparent, so its border at 569 stays unpainted and skin 1 ends at 568.
    page.reader.scrollOffset = 11;  // row 31's glyph ends at 568, row 32 starts at 570
    for (int skin : {1, 2}) {
        page.frame->pixels.fill(kBackground);
        page.reader.skin = skin;
        page.view.drawPage(0);
        EXPECT_EQ(changedBox(*page.frame).bottom, skin == 1 ? 568 : 570) << "skin " << skin;
    }
}

TEST_F(PageDrawTest, ScrollBarThumb)
{
    const struct {
        int skin, lineCount, topLine, glow;
        Box box;
    } cases[] = {
        {1, 100, 0, 0, {779, 195, 787, 214}},  {1, 100, 67, 0, {779, 556, 787, 575}},
        {1, 100, 30, 0, {779, 357, 787, 376}}, {2, 100, 67, 125, {783, 556, 792, 575}},
        {1, 34, 1, 0, {779, 556, 787, 575}},   {1, 33, 0, 0, {}},
        {2, 10, 0, 0, {}},
    };
    for (const auto& c : cases) {
        testing::PageHarness fresh;
        fresh.frame->pixels.fill(kBackground);
        fresh.issue.setNumberedArticle(1, c.lineCount);
        fresh.load(1);
        fresh.reader.skin = c.skin;
        fresh.reader.topLine = c.topLine;
        fresh.reader.scrollBarGlow = c.glow;
        fresh.view.drawScrollBar();
        EXPECT_EQ(changedBox(*fresh.frame), c.box) << "skin " << c.skin << " lines " << c.lineCount;
    }
    testing::PageHarness black;
    black.issue.setNumberedArticle(1, 100);
    black.load(1);
    black.view.drawScrollBar();
    // The blend divides by 256 and drops the fraction: green is 150 * 80 / 256 = 46, or 0x2E,
    // where dividing by 255 would give 47.
    EXPECT_EQ(black.frame->at(779, 195), 0x1F2E4Eu) << "alpha 80 of (100, 150, 250) over black";
}

using WipeTest = PageDrawTest;

TEST_F(WipeTest, SeventyFiveFramesCoverThePageThenTheArticleLoadsAndSeventyFiveUncoverIt)
{
    page.issue.setNumberedArticle(1, 50);
    page.issue.setNumberedArticle(2, 20);
    page.load(1);
    page.reader.topLine = 9;
    page.view.wipeClose(2);
    int frames = 0;
    // The article number changes in the pass that finishes the covering, so this loop counts the
    // closing passes.
    while (page.view.article() == 1) {
        ASSERT_TRUE(page.view.wiping());
        ASSERT_FALSE(page.wipePass());
        ++frames;
    }
    EXPECT_EQ(frames, 75) << "the old page stays until it is covered";
    EXPECT_EQ(page.reader.topLine, 0);
    EXPECT_EQ(page.reader.lineCount, 20);
    while (!page.wipePass())
        ++frames;
    // The pass that returns true ends the loop without being counted, hence the added 1.
    EXPECT_EQ(frames + 1, 150);
    EXPECT_FALSE(page.view.wiping());
    EXPECT_EQ(page.display.presents, 150);
}

TEST_F(WipeTest, BlackColumnsOfAPass)
{
    const struct {
        bool close;
        int pass, skin;
        // Closing reaches 20 + 10 * pass, so pass 10 ends at 120; opening retreats to 766 - 10 *
        // pass, so pass 74 ends at 26. The left set uses even columns and the right set odd ones,
        // so they can cross without overlapping.
        int lastBlackLeft;  // the left set covers 20, 22, .. lastBlackLeft; the right set mirrors it from 767
    } cases[] = {
        {true, 0, 1, 20}, {true, 10, 2, 120}, {true, 74, 1, 760}, {false, 0, 1, 766}, {false, 74, 2, 26},
    };
    for (const auto& c : cases) {
        testing::PageHarness fresh;
        fresh.reader.skin = c.skin;
        // Presents are counted from 0 and closing takes 75 of them, so opening pass 0 is present
        // 75.
        fresh.display.capturePresent = c.close ? c.pass : 75 + c.pass;
        fresh.view.wipeClose(1);
        while (!fresh.wipePass()) {
        }
        const std::vector<uint32_t>& f = fresh.display.captured;
        // The frame stays empty if the chosen present was never reached, so this must hold before
        // any pixel is read.
        ASSERT_EQ(f.size(), size_t(kFramePixels));
        const int lastRow = c.skin == 1 ? 569 : 570;
        auto black = [&](int x) {
            for (int y = 192; y <= lastRow; ++y)
                if (f[y * kFrameWidth + x] != 0)
                    return false;
            // The pixels just above and below the band must still show the scene, so a column that
            // runs too far also fails.
            return f[191 * kFrameWidth + x] == testing::kSceneColour &&
                   f[(lastRow + 1) * kFrameWidth + x] == testing::kSceneColour;
        };
        for (int i = 0; i <= c.lastBlackLeft - 20; i += 2) {
            ASSERT_TRUE(black(20 + i)) << "pass " << c.pass << " column " << 20 + i;
            ASSERT_TRUE(black(767 - i)) << "pass " << c.pass << " column " << 767 - i;
        }
        const int firstBlackRight = 767 - (c.lastBlackLeft - 20);
        // When the left set is complete at 766, the next even column would be 768, outside the
        // wipe, so there is nothing to test. The right set has the same limit at 21.
        if (c.lastBlackLeft + 2 <= 766) {
            EXPECT_FALSE(black(c.lastBlackLeft + 2)) << "pass " << c.pass;
        }
        if (firstBlackRight - 2 >= 21) {
            EXPECT_FALSE(black(firstBlackRight - 2)) << "pass " << c.pass;
        }
        EXPECT_FALSE(black(19));
        EXPECT_FALSE(black(768));
    }
}

}  // namespace
}  // namespace quarnex
