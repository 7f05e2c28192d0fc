// Note bars and ticker of the reader.
#include "app/music.h"
#include "sid/sid.h"
#include "xm/xm.h"
#include "platform/headless_wave_out.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quarnex {
namespace {

// Members are constructed from top to bottom and destroyed in reverse, so the order matters: the
// clock must outlive the devices that take it, the devices must outlive the players, and music,
// which is given nearly everything else, comes last.
struct MusicRig {
    VirtualClock clock;
    const std::unique_ptr<QueuedWaveOut> sidDevice = createHeadlessQueuedWaveOut(clock);
    const std::unique_ptr<LoopingWaveOut> xmDevice = createHeadlessLoopingWaveOut(clock);
    SidPlayer sid{*sidDevice, showStderrErrorBox};
    XmPlayer xm{*xmDevice};
    ReaderState reader;
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    Font font;
    MusicGlue music{sid, xm, testIssue(), reader, *frame, font};

    // The body runs after music has been constructed with the still unbuilt font, so the font is
    // filled here, before a test can draw text.
    MusicRig()
    {
        buildFont(font, testIssue().glyphSheet);
        music.resetNoteBars();
    }

    // A reader frame's share of the bars and the ticker: the update, then the drawing.
    void drawNoteBars()
    {
        music.updateNoteBars();
        music.drawNoteBars();
    }
    void drawTicker(std::string_view text)
    {
        music.updateTicker(text);
        music.drawTicker(text);
    }

    // Rows of bar i's column that are lit, top to bottom.
    std::pair<int, int> litRows(int bar) const
    {
        // Bars stand 12 pixels apart from x = 158 and are probed 5 pixels in: bar 15 is read at
        // 158 + 180 + 5 = 343.
        const int x = 158 + 12 * bar + 5;
        // Both stay -1 when the column is black from row 120 to row 159.
        int top = -1, bottom = -1;
        for (int y = 120; y < 160; ++y)
            if (frame->at(x, y) != 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        return {top, bottom};
    }
};

TEST(NoteBarsTest, WhichNotesRaiseWhichBars)
{
    struct Case {
        const char* what;
        std::vector<int> notes;
        int bar;
        double top;  // after the push, before painting
    };
    // A bar rests at 147 and a smaller top means a higher bar. Note n belongs to bar n - 45; a
    // push lifts that bar by 4 and a neighbour by 3, so two pushes of note 60 take bar 15 to 147 -
    // 8 = 139.
    const Case cases[] = {
        {"note 46 raises bar 1", {46}, 1, 143},
        {"and its neighbour bar 0", {46}, 0, 144},
        {"note 83 raises bar 38", {83}, 38, 143},
        {"and its neighbour bar 39", {83}, 39, 144},
        {"note 45 raises nothing", {45}, 0, 147},
        {"note 84 raises nothing", {84}, 39, 147},
        {"key off raises nothing", {255}, 39, 147},
        {"an empty cell raises nothing", {0}, 0, 147},
        {"two channels on one note push twice", {60, 60}, 15, 139},
    };
    for (const Case& c : cases) {
        MusicRig rig;
        for (int note : c.notes)
            rig.music.pushNoteBar(note);
        EXPECT_EQ(rig.music.barTop(c.bar), c.top) << c.what;
    }
}

TEST(NoteBarsTest, BarsSinkAndSkinTwoDrawsTwoRowsLowerInItsColours)
{
    MusicRig rig;
    for (int i = 0; i < 10; ++i)
        rig.music.pushNoteBar(60);  // bar 15 far above the highest top
    rig.reader.xmChannelCount = 0;    // paint only
    rig.drawNoteBars();
    // Ten pushes would put the top at 147 - 40 = 107; the first frame limits it to 133.
    EXPECT_EQ(rig.music.barTop(15), 133);
    EXPECT_EQ(rig.litRows(15), std::make_pair(135, 147)) << "rows 133 and 134 are black";
    EXPECT_EQ(rig.frame->at(158 + 12 * 15, 135), 0xEEBB33u);
    EXPECT_EQ(rig.litRows(16), std::make_pair(135, 147));
    EXPECT_EQ(rig.litRows(20), std::make_pair(-1, -1)) << "a bar at rest draws nothing";

    // Without clearing, rows 135 and 136 of the first painting could remain and be read as the top
    // of the lower bar.
    rig.frame->pixels.fill(0);
    rig.reader.skin = 2;
    rig.drawNoteBars();
    EXPECT_EQ(rig.music.barTop(15), 135) << "the bar sinks 2 rows a frame";
    EXPECT_EQ(rig.litRows(15), std::make_pair(137, 149));
    EXPECT_EQ(rig.frame->at(158 + 12 * 15, 137), 0x33BBEEu) << "the colour of row 135, drawn at row 137";
}

// The position counts characters from 1 and the shift runs from 1 to 9. Frame 10 therefore moves
// to character 2 with shift 1, and frame 19 wraps back to character 1.
TEST(TickerTest, MovesOnePixelAFrameAndOneCharacterEveryNine)
{
    MusicRig rig;
    const std::string text = "AB";
    for (int frame = 1; frame <= 9; ++frame)
        rig.drawTicker(text);
    EXPECT_EQ(rig.reader.tickerPos, 1);
    EXPECT_EQ(rig.reader.tickerShift, 9);
    rig.drawTicker(text);
    EXPECT_EQ(rig.reader.tickerPos, 2);
    EXPECT_EQ(rig.reader.tickerShift, 1);
    for (int frame = 0; frame < 9; ++frame)
        rig.drawTicker(text);
    EXPECT_EQ(rig.reader.tickerPos, 1) << "a short text wraps to its first character";
}

// At nine pixels a character, 200 characters would need 1800 pixels, while the panel from 146 to
// 649 holds 504. ASSERT stops at the first stray pixel instead of reporting thousands.
TEST(TickerTest, DrawsAtMostFiftyEightCharactersInsideThePanel)
{
    MusicRig rig;
    rig.drawTicker(std::string(200, 'M'));
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (rig.frame->at(x, y) != 0) {
                ASSERT_GE(x, 146);
                ASSERT_LE(x, 649);
                ASSERT_GE(y, 123);
                ASSERT_LE(y, 134);
            }
}

}  // namespace
}  // namespace quarnex
