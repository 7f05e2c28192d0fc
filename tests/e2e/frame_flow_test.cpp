// The magazine's frames flow one way: every presented frame books its own time once, the
// frames of a page change included, the frame hook follows every present, and a frame shows
// the page where its own input put it.
#include "app/menus.h"
#include "app/page_view.h"
#include "tests/e2e/magazine_rig.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace quarnex {
namespace {

constexpr int kClick = kReaderRunning;

std::string at(int frame, const std::string& event)
{
    return std::to_string(frame) + " " + event + "\n";
}

// The article page of a frame: columns 19..770, rows 193..569.
std::vector<uint32_t> pageArea(std::span<const uint32_t> frame)
{
    std::vector<uint32_t> page;
    for (int y = 193; y <= 569; ++y)
        page.insert(page.end(), frame.begin() + y * kFrameWidth + 19, frame.begin() + y * kFrameWidth + 771);
    return page;
}

// Into the reader, a click on a menu row (a page change of 150 wipe frames), then quit.
std::string pageChangeScript()
{
    return at(kIntroRunning, "key-down escape") + at(kIntroRunning + 1, "key-up escape") +
           at(kClick, "mouse-move 200 90") + at(kClick + 1, "left-down") + at(kClick + 2, "left-up") +
           at(kClick + 250, "key-down escape") + at(kClick + 251, "key-up escape");
}

TEST(FrameFlowTest, EveryReaderFrameBooksItsOwnTimeOncePageChangesIncluded)
{
    MagazineRig rig(pageChangeScript());
    std::vector<double> phases;  // readerPhase as each frame from just before the click is shown
    std::vector<int> lineCounts;
    rig.observeFrames([&](int frame) {
        if (frame >= kClick - 5) {
            phases.push_back(rig.driver().readerPhase);
            lineCounts.push_back(rig.reader().lineCount);
        }
    });
    ASSERT_EQ(rig.run(), 0);
    ASSERT_GT(phases.size(), size_t(kPageChangeFrames + 50));
    EXPECT_NE(lineCounts.front(), lineCounts.back()) << "the click opened another article";
    // A frame takes its present (1/60 s) and its 1 ms sleep, booked at 250 a second.
    const double step = (1.0 / 60 + 0.001) * 250;
    for (size_t i = 1; i < phases.size(); ++i)
        ASSERT_NEAR(phases[i] - phases[i - 1], step, 1e-6) << "frame " << kClick - 5 + int(i);
}

TEST(FrameFlowTest, TheFrameHookFollowsEveryPresentFadesAndWipesIncluded)
{
    MagazineRig rig(pageChangeScript());
    int hooks = 0;
    rig.magazine.setFrameHook([&] {
        ++hooks;
        ASSERT_EQ(hooks, rig.display.frameCount());
    });
    ASSERT_EQ(rig.run(), 0);
    EXPECT_GT(hooks, kClick + kPageChangeFrames);
    EXPECT_EQ(hooks, rig.display.frameCount());
}

// Started past the intro: the release wait still holds the screen black while Escape is down,
// then the reader opens at once, at the article asked for or at its own first, module playing.
TEST(FrameFlowTest, SkippingTheIntroOpensTheReaderAfterTheReleaseWait)
{
    struct Case {
        int article;
        int shown;
        int menu;  // the menu shown: the one that lists the article, else the reader's first
        int rulesLit;
        int helpLit;  // as after a click on the button that opens the article
    };
    for (const Case c : {Case{0, kFirstArticle, 2, 0, 0}, Case{3, 3, 1, 0, 0}, Case{17, 17, 2, 0, 0},
                         Case{kHelpArticle, kHelpArticle, 2, 0, 1}, Case{kRulesArticle, kRulesArticle, 2, 1, 0}}) {
        SCOPED_TRACE(c.article);
        MagazineRig rig("start key-down escape\n" + at(5, "key-up escape") + at(20, "key-down escape") +
                        at(21, "key-up escape"));
        rig.magazine.skipIntro(c.article);
        bool introSeen = false;
        int firstReading = -1;
        rig.observeFrames([&](int frame) {
            introSeen = introSeen || rig.magazine.introRunning();
            if (firstReading < 0 && rig.magazine.reading())
                firstReading = frame;
        });
        ASSERT_EQ(rig.run(), 0);
        EXPECT_FALSE(introSeen);
        EXPECT_GE(firstReading, 5) << "the reader opened while Escape was still held";
        EXPECT_LE(firstReading, 8);
        EXPECT_EQ(rig.magazine.pageView().article(), c.shown);
        EXPECT_EQ(rig.reader().menu, c.menu);
        EXPECT_EQ(rig.magazine.controlPanel().buttonState(4), c.rulesLit) << "the Rules button";
        EXPECT_EQ(rig.magazine.controlPanel().buttonState(5), c.helpLit) << "the Help button";
        EXPECT_GT(rig.driver().readerPhase, 0);
    }
}

// Rules (a long article), then the scroll bar pressed and dragged down: each frame shows the
// page at the line its own pointer sample gives, as a reader who opened it there sees it.
TEST(FrameFlowTest, ADragMovesThePageInTheFrameThatSeesIt)
{
    const int press = kClick + kPageChangeFrames + 20;
    const std::string script = at(kIntroRunning, "key-down escape") + at(kIntroRunning + 1, "key-up escape") +
                               at(kClick, "mouse-move 716 74") + at(kClick + 1, "left-down") +
                               at(kClick + 2, "left-up") + at(press - 5, "mouse-move 783 300") +
                               at(press, "left-down") + at(press + 5, "mouse-move 783 420") +
                               at(press + 10, "left-up") + at(press + 20, "key-down escape") +
                               at(press + 21, "key-up escape");
    MagazineRig rig(script);
    for (int frame = press - 2; frame < press + 12; ++frame)
        rig.display.requestFrame(frame);
    std::map<int, int> topLine;
    rig.observeFrames([&](int frame) { topLine[frame] = rig.reader().topLine; });
    ASSERT_EQ(rig.run(), 0);

    std::vector<int> moves;  // frames whose drag changed the line
    for (int frame = press - 1; frame < press + 12; ++frame)
        if (topLine.at(frame) != topLine.at(frame - 1))
            moves.push_back(frame);
    ASSERT_EQ(moves.size(), 2u) << "the press at row 300, then the move to row 420";
    for (int frame : moves) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        MagazineRig reference("");
        reference.magazine.startUp();
        reference.magazine.enterReader();
        reference.magazine.showArticle(kRulesArticle, topLine.at(frame), 1);
        reference.magazine.stepReaderFrame();
        const FrameBuffer& expected = reference.magazine.frame();
        EXPECT_TRUE(pageArea(rig.display.frame(frame)) == pageArea(std::span(expected.data(), size_t(kFramePixels))));
    }
}

}  // namespace
}  // namespace quarnex
