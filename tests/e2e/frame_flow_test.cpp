// The magazine's frames flow one way: every presented frame books its own time once, the
// frames of a page change included, and the frame hook follows every present.
#include "tests/e2e/magazine_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex {
namespace {

constexpr int kClick = kReaderRunning;

// Into the reader, a click on a menu row (a page change of 150 wipe frames), then quit.
std::string pageChangeScript()
{
    const auto at = [](int frame, const char* event) { return std::to_string(frame) + " " + event + "\n"; };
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
    rig.magazine->setFrameHook([&] {
        ++hooks;
        ASSERT_EQ(hooks, rig.display.frameCount());
    });
    ASSERT_EQ(rig.run(), 0);
    EXPECT_GT(hooks, kClick + kPageChangeFrames);
    EXPECT_EQ(hooks, rig.display.frameCount());
}

}  // namespace
}  // namespace quarnex
