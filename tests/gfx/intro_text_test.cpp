/*
 * Draws title lines and scroller text into an in-memory frame and checks single pixels, so a
 * failure points at one placement, clipping or pause rule. A typical test loads a font, fills the
 * colour and wave tables with updateWaveTables, paints the frame one known colour, draws, and then
 * probes. Expected face colours are read back from the screen's own row tables, so those tables
 * have to be set before drawing and left alone until the check. Where whole pictures matter, a
 * second drawing made from simpler input serves as the reference.
 */
#include "gfx/gfx.h"
#include "tests/gfx/intro_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// Marks pixels that no drawing has touched. It differs from the white, grey and table colours
// probed against it, so a leftover background cannot pass for a glyph.
constexpr uint32_t kSentinel = 0x123456;

// Title lines and scroller on fonts shaped for each check.
class IntroTextTest : public ::testing::Test {
protected:
    // Has to be declared before intro: members are built in declaration order, and the IntroScreen
    // is constructed on this frame and on random, then draws into the frame in later calls.
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    Random random;
    std::unique_ptr<IntroScreen> intro = std::make_unique<IntroScreen>(*frame, random);

    // Every glyph but the space lit where lit(row, column) holds; index 7 (black) elsewhere.
    template <typename Lit>
    void useFont(Lit lit)
    {
        testing::SyntheticBigFont font;
        // The palette holds three bytes per entry, so this turns entry 255, the index given to lit
        // pixels, into full white.
        font.palette[3 * 255] = font.palette[3 * 255 + 1] = font.palette[3 * 255 + 2] = 255;
        // Glyphs lie side by side in one wide image, each in a cell 32 pixels wide starting at
        // (code - 32) * 32; "A" (65) starts at column 1056. Starting at 33 leaves the cell of the
        // space as the font object was created.
        for (int code = 33; code <= 90; ++code)
            for (int r = 0; r < kBigGlyphSize; ++r)
                for (int c = 0; c < kBigGlyphSize; ++c)
                    font.pixels[r * kBigFontWidth + (code - 32) * kBigGlyphSize + c] = lit(r, c) ? 255 : 7;
        ASSERT_EQ(intro->loadBigFont(font.image()), 1);
    }

    // The temporary font lives just until the end of this statement, so loadBigFont has to take
    // what it needs during the call.
    void useSyntheticFont() { intro->loadBigFont(testing::makeSyntheticBigFont().image()); }

    // Scans from left to right, so the result is in ascending order and can be compared directly
    // with a hand-written list.
    std::vector<int> columnsOfColour(int y, uint32_t colour) const
    {
        std::vector<int> columns;
        for (int x = 0; x < kFrameWidth; ++x)
            if (frame->at(x, y) == colour)
                columns.push_back(x);
        return columns;
    }
};

// Start columns of adjacent glyphs, 32 apart: everyGlyph(32, 23) runs from 32 to 736.
std::vector<int> everyGlyph(int first, int count)
{
    std::vector<int> columns;
    for (int i = 0; i < count; ++i)
        columns.push_back(first + 32 * i);
    return columns;
}

TEST_F(IntroTextTest, CentredLinePlacesGlyphs)
{
    // One lit pixel in the top left corner gives each glyph a single face pixel, whose column is
    // the glyph's start column.
    useFont([](int r, int c) { return r == 0 && c == 0; });
    intro->updateWaveTables(12.5);
    // Has to be read after updateWaveTables, which sets the row colours for the given phase.
    const uint32_t face = intro->rainbowRows[93];
    struct Case {
        std::string_view line;
        std::vector<int> faceColumns;
    };
    // The first glyph starts at 400 - 16 * length. "A[B" has three characters, so it starts at
    // 352, and B follows at 384 because "[" takes no room. Thirty characters start at -80, so the
    // first visible corner is -80 + 3 * 32 = 16.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVW", everyGlyph(32, 23)},  // 23 characters start at column 32
        {"", {}},
        {"a", {384}},                                      // drawn as "A"
        {"A[B", {352, 384}},                               // "[" counted for centring, no gap
        {"  HI  ", {368, 400}},                            // the space glyph is blank
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", everyGlyph(16, 25)},  // clipped to columns 1..798
    };
    for (const Case& c : cases) {
        frame->pixels.fill(kSentinel);
        intro->drawCentredLine(c.line, 93);
        EXPECT_EQ(columnsOfColour(93, face), c.faceColumns) << '"' << c.line << '"';
        // The highlight lies one pixel up and left of the face and the shadow one pixel down and
        // right, hence rows 92 and 94. Comparing counts is enough here, as the columns are merely
        // shifted by one.
        EXPECT_EQ(columnsOfColour(92, 0xFFFFFF).size(), c.faceColumns.size()) << "highlights";
        EXPECT_EQ(columnsOfColour(94, 0x444444).size(), c.faceColumns.size()) << "shadows";
    }
}

TEST_F(IntroTextTest, IntroLinesOneToNineAtTheirRows)
{
    useFont([](int r, int c) { return r == 0 && c == 0; });
    intro->updateWaveTables(0);
    std::string_view lines[kIntroLines + 1] = {"ZZZZ", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
    frame->pixels.fill(kSentinel);
    intro->drawIntroLines(lines);
    int faces = 0;
    for (int i = 1; i <= kIntroLines; ++i) {
        const int y = 33 * i + 60;
        EXPECT_EQ(frame->at(384, y), intro->rainbowRows[y]) << "line " << i;
    }
    // Counts each changed pixel, not just faces: a one-dot glyph leaves a highlight, a face and a
    // shadow, which makes 27 for nine lines. Drawing "ZZZZ" too would raise the count.
    for (uint32_t p : frame->pixels)
        faces += p != kSentinel;
    EXPECT_EQ(faces, 9 * 3) << "line 0 is not drawn";
}

TEST_F(IntroTextTest, BigGlyphPassesAndClipping)
{
    // A solid block makes the three passes overlap almost entirely. The face has to win where they
    // meet: (100, 200) also lies under the highlight and (131, 231) under the shadow.
    useFont([](int, int) { return true; });
    intro->updateWaveTables(5);
    const uint32_t grey = 0x444444, white = 0xFFFFFF;
    struct Probe {
        int x;
        int y;
        uint32_t expected;  // 0: the face colour of row y
    };
    struct Case {
        int glyphX;
        std::vector<Probe> probes;
    };
    // A glyph at 100 has its face on columns 100 to 131, its highlight on 99 to 130 and its shadow
    // on 101 to 132, with rows shifted likewise. At -20 the face would span -20 to 11, so columns
    // 1 to 11 remain and the last shadow falls on 12.
    const Case cases[] = {
        {100, {{100, 200, 0}, {131, 231, 0}, {99, 199, white}, {99, 230, white}, {99, 231, kSentinel},
               {132, 201, grey}, {132, 232, grey}, {132, 200, kSentinel}, {130, 199, white}, {131, 199, kSentinel}}},
        // Columns left of 1 are not drawn; the highlight of column 1 lands on column 0.
        {-20, {{0, 210, white}, {1, 210, 0}, {11, 210, 0}, {12, 210, grey}, {13, 210, kSentinel}}},
        // Columns right of 798 are not drawn; the shadow of column 798 lands on column 799.
        {780, {{798, 210, 0}, {799, 210, grey}, {799, 200, kSentinel}, {779, 210, white}}},
    };
    for (const Case& c : cases) {
        frame->pixels.fill(kSentinel);
        intro->drawBigGlyph(bigGlyphOffset('M'), c.glyphX, 200);
        for (const Probe& p : c.probes)
            EXPECT_EQ(frame->at(p.x, p.y), p.expected ? p.expected : intro->rainbowRows[p.y])
                << "glyph at " << c.glyphX << ", pixel (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(IntroTextTest, UpdateScrollerMovesAndPauses)
{
    useSyntheticFont();
    intro->updateWaveTables(0);
    struct Case {
        const char* what;
        std::string_view text;
        int pos;
        double x;
        double introStep;
        double now;
        double pauseUntil;
        int posAfter;
        double xAfter;
        double pauseAfter;
    };
    // Positions count from 1. A frame moves the text left by introStep, at most 5 pixels, and only
    // once now is past pauseUntil. From -30 a step of 4 gives -34, which is below -32, so 32 is
    // added back and the next character leads at -2. If that character is "a", the pause ends at
    // now + 4, here 24.
    const Case cases[] = {
        {"first frame moves nothing", "ABC", 1, 0, 0, 10, 9, 1, 0, 9},
        {"a 0.1 s frame moves 5 pixels, not 25", "ABC", 1, 0, 25, 10, 9, 1, -5, 9},
        {"fractions accumulate", "ABC", 1, -1.5, 2.5, 10, 9, 1, -4, 9},
        {"still at the pause end", "ABC", 1, -10, 4, 10, 10, 1, -10, 10},
        {"still before the pause end", "ABC", 1, -10, 4, 9.5, 10, 1, -10, 10},
        {"-32 itself stays", "ABC", 1, -28, 4, 10, 9, 1, -32, 9},
        {"below -32 the next character", "ABC", 1, -30, 4, 10, 9, 2, -2, 9},
        {"pause marker at the left edge", " aBC", 1, -30, 4, 20, 9, 2, -2, 24},
        {"upper-case A is no marker", " ABC", 1, -30, 4, 20, 9, 2, -2, 9},
        {"past the end wraps to 1", "ABC", 3, -30, 4, 10, 9, 1, -2, 9},
        {"empty text", "", 1, -30, 4, 10, 9, 1, -2, 9},
    };
    for (const Case& c : cases) {
        intro->scrollerPos = c.pos;
        intro->scrollerX = c.x;
        // updateScroller changes the pause end through a reference, so each case hands over its
        // own copy.
        double pauseUntil = c.pauseUntil;
        intro->updateScroller(c.text, c.introStep, c.now, pauseUntil);
        EXPECT_EQ(intro->scrollerPos, c.posAfter) << c.what;
        EXPECT_DOUBLE_EQ(intro->scrollerX, c.xAfter) << c.what;
        EXPECT_DOUBLE_EQ(pauseUntil, c.pauseAfter) << c.what;
    }
}

TEST_F(IntroTextTest, PauseMarkerStopsTheWindowForFourSecondsAndIsNeverVisible)
{
    useSyntheticFont();
    // The wave is set once, before the loop, so two frames can differ only through the scroller's
    // position.
    intro->updateWaveTables(40);
    const std::string_view text = "    aHELLO WORLD aGOODBYE";
    // Has the same length as text, with a space in place of each "a", so one position means the
    // same place in both strings.
    const std::string_view blanks = "     HELLO WORLD  GOODBYE";
    auto blankFrame = std::make_unique<FrameBuffer>();
    IntroScreen blankIntro(*blankFrame, random);
    blankIntro.loadBigFont(testing::makeSyntheticBigFont().image());
    blankIntro.updateWaveTables(40);

    double pauseUntil = 0;
    double blankPauseUntil = 0;
    double pausedAt = -1;
    auto pausedFrame = std::make_unique<FrameBuffer>();
    int pausedFrames = 0;
    for (int n = 0; n < 400; ++n) {
        // Multiples of 1/64 are exact in a double, so comparing with pausedAt + 4 suffers no
        // rounding.
        const double now = n / 64.0;
        clearFrame(*frame);
        intro->updateScroller(text, 4, now, pauseUntil);
        intro->drawScroller(text);
        if (pausedAt < 0 && intro->scrollerPos == 5) {
            pausedAt = now;
            *pausedFrame = *frame;
            EXPECT_DOUBLE_EQ(pauseUntil, now + 4);
        } else if (pausedAt >= 0 && now <= pausedAt + 4) {
            ++pausedFrames;
            ASSERT_EQ(intro->scrollerPos, 5) << "at " << now;
            ASSERT_TRUE(frame->pixels == pausedFrame->pixels) << "the window stands still at " << now;
        }
        // The same run over blanks, kept in step, looks identical: the marker is a blank.
        blankIntro.scrollerPos = intro->scrollerPos;
        // With the position copied and a step of 0, the second scroller does not move by itself,
        // and its text holds no marker that could start a pause.
        blankIntro.scrollerX = intro->scrollerX;
        clearFrame(*blankFrame);
        blankIntro.updateScroller(blanks, 0, now, blankPauseUntil);
        blankIntro.drawScroller(blanks);
        ASSERT_TRUE(frame->pixels == blankFrame->pixels) << "at " << now;
    }
    // The text still stands when now equals the pause end, so the frames from 1/64 s to 4 s after
    // the stop count: 4 * 64 = 256.
    EXPECT_EQ(pausedFrames, 256) << "four seconds of 1/64 s frames";
    EXPECT_GT(intro->scrollerPos, 5) << "and then it moves on";
}

TEST_F(IntroTextTest, WindowNearTheEndHoldsOnlyTheRestOfTheText)
{
    useSyntheticFont();
    intro->updateWaveTables(3);
    const std::string_view text = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN";
    // The text has 40 characters, so position 30 leaves 11, the part that substr(29) returns.
    intro->scrollerPos = 30;
    intro->scrollerX = -2.5;
    double pauseUntil = 0;
    clearFrame(*frame);
    // A step of 0 keeps position and offset. The offset -2.5 is drawn at column -3, as the
    // reference below expects.
    intro->updateScroller(text, 0, 1, pauseUntil);
    intro->drawScroller(text);

    auto expected = std::make_unique<FrameBuffer>();
    IntroScreen reference(*expected, random);
    reference.loadBigFont(testing::makeSyntheticBigFont().image());
    // The reference needs the same font and phase, or the wave and colours would differ even with
    // correct text.
    reference.updateWaveTables(3);
    reference.drawScrollerText(text.substr(29), -3);
    EXPECT_EQ(testing::hashFrame(*frame), testing::hashFrame(*expected));
    // 11 glyphs from column -3: the last column drawn is 348, its shadow 349.
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 350; x < kFrameWidth; ++x)
            ASSERT_EQ(frame->at(x, y), 0u) << "(" << x << ", " << y << ")";
}

TEST_F(IntroTextTest, CharactersWithoutGlyphLeaveNoGap)
{
    useSyntheticFont();
    intro->updateWaveTables(8);
    struct Case {
        std::string_view text;
        std::string_view same;
    };
    // Lower case is drawn as upper case except for "a", which is blank here although a centred
    // title line draws it as "A". The escape \x80 ends at "!", which is no hex digit, and stands
    // for a byte outside the font's range.
    const Case cases[] = {{"A[B", "AB"}, {"{HI}~", "HI"}, {"ok\x80!", "OK!"}, {"Xa", "X "}};
    for (const Case& c : cases) {
        clearFrame(*frame);
        intro->drawScrollerText(c.text, 100);
        const uint64_t drawn = testing::hashFrame(*frame);
        clearFrame(*frame);
        intro->drawScrollerText(c.same, 100);
        EXPECT_EQ(drawn, testing::hashFrame(*frame)) << '"' << c.text << '"';
    }
}

TEST_F(IntroTextTest, WaveGlyphBendsAlongTheWave)
{
    useFont([](int, int) { return true; });
    intro->updateWaveTables(17);
    frame->pixels.fill(kSentinel);
    intro->drawWaveGlyph(bigGlyphOffset('W'), 300);
    for (int column = 300; column < 332; ++column) {
        // Each column starts at its own height, while colours are looked up by screen row and not
        // by row within the glyph.
        const int t = intro->waveTopY[column];
        for (int r = 0; r < kBigGlyphSize; ++r)
            ASSERT_EQ(frame->at(column, t + r), intro->gradientRows[t + r]) << "column " << column << " row " << r;
        const int m = intro->waveMirrorY[column];
        for (int r = 0; r < kBigGlyphSize && m + r < 598; ++r)
            ASSERT_EQ(frame->at(column, m + r), intro->mirrorRows[m + r]) << "mirror column " << column;
    }
    // Guards the test itself: on a flat wave the checks above would not show that columns shift
    // separately.
    EXPECT_NE(intro->waveTopY[300], intro->waveTopY[331]) << "the phase gives a slanted wave here";
}

TEST_F(IntroTextTest, MirrorIsUpsideDownAndCutAtRow597)
{
    // Gives each row its own colour, so a pixel tells which table entry it came from. Tables are
    // filled by hand here, and updateWaveTables must not run afterwards or it would replace them.
    for (uint32_t r = 0; r < kIntroColourRows; ++r)
        intro->mirrorRows[r] = 0x010000 + r;
    intro->gradientRows.fill(0xABCDEF);
    // A glyph lit only in its top row shows it at the mirror's bottom row t + 31.
    useFont([](int r, int) { return r == 0; });
    intro->waveTopY.fill(200);
    intro->waveMirrorY.fill(500);
    frame->pixels.fill(kSentinel);
    intro->drawWaveGlyph(bigGlyphOffset('Q'), 300);
    EXPECT_EQ(frame->at(310, 531), intro->mirrorRows[531]);
    EXPECT_EQ(frame->at(310, 500), kSentinel);
    EXPECT_EQ(frame->at(310, 200), 0xABCDEFu);

    // A full block from row 580: face rows 580..597, shadow down to 598, nothing on 599.
    useFont([](int, int) { return true; });
    // The block would reach row 611, so its lower part has to be cut off before the frame ends at
    // row 599.
    intro->waveMirrorY.fill(580);
    frame->pixels.fill(kSentinel);
    intro->drawWaveGlyph(bigGlyphOffset('Q'), 300);
    for (int x = 300; x < 332; ++x) {
        EXPECT_EQ(frame->at(x, 580), intro->mirrorRows[580]) << x;
        EXPECT_EQ(frame->at(x, 597), intro->mirrorRows[597]) << x;
        // The mirror's shadow takes its colour 20 entries further down than the face row casting
        // it, 597 + 20 = 617, and the highlight 20 entries further up, 580 - 20 = 560. The table
        // therefore has to be longer than the frame is high.
        EXPECT_EQ(frame->at(x + 1, 598), intro->mirrorRows[617]) << x;
        EXPECT_EQ(frame->at(x - 1, 579), intro->mirrorRows[580 - 20]) << x;
    }
    for (int x = 0; x < kFrameWidth; ++x)
        ASSERT_EQ(frame->at(x, 599), kSentinel) << x;
    EXPECT_EQ(frame->at(300, 598), kSentinel) << "column 300 casts no shadow on itself";
}

}  // namespace
}  // namespace quarnex
