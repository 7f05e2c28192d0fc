#include "gfx/gfx.h"
#include "tests/gfx/intro_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// Frame hashes of the intro with the test font and texts, the unseeded generator and a display
// refreshing at 60 Hz on the virtual clock. A change here means the intro looks different.
TEST(IntroRunTest, GoldenFrames)
{
    testing::IntroRun run;
    uint64_t firstFadePicture = 0;
    run.display.onPresent = [&](const FrameBuffer& shown) {
        if (run.display.presented == 2)
            firstFadePicture = testing::hashFrame(shown);
    };
    run.open();
    EXPECT_EQ(run.display.presented, 1 + 3 * 29) << "a cleared frame, then 29 pictures per fade";
    EXPECT_EQ(firstFadePicture, 0x3a1432759d5e3da5ull) << "first picture of the opening fade";

    run.runFrame();
    EXPECT_EQ(testing::hashFrame(*run.display.last), 0xa6d421f38ada5f97ull)
        << "first intro frame, over the last fade picture";
    EXPECT_EQ(run.intro->scrollerX, 0) << "the first frame moves nothing";

    const double start = run.scrollerPauseUntil;
    while (run.clock.timerSeconds() - start < 10)
        run.runFrame();
    EXPECT_EQ(testing::hashFrame(*run.display.last), 0xb27f3364c3c9e25full) << "frame 10 s into the intro";
    EXPECT_EQ(run.intro->scrollerPos, 53) << "standing at the pause marker before \"THE MAGAZINE\"";
}

// For looking at the intro: run with --gtest_also_run_disabled_tests; the frames go to
// $QUARNEX_FRAME_DIR (default /tmp): a fade picture, then every 30th intro frame for 6 s.
TEST(IntroRunTest, DISABLED_WriteFramesAsPng)
{
    const char* dir = std::getenv("QUARNEX_FRAME_DIR");
    const std::string folder = dir ? dir : "/tmp";
    testing::IntroRun run;
    int presented = 0;
    run.display.onPresent = [&](const FrameBuffer& shown) {
        ++presented;
        std::string name;
        if (presented == 10)
            name = "intro-fade.png";
        else if (presented > 88 && (presented - 89) % 30 == 0)
            name = "intro-" + std::to_string(presented - 89) + ".png";
        if (!name.empty()) {
            ASSERT_TRUE(writeFramePng(folder + "/" + name, shown.data(), kFrameWidth, kFrameHeight)) << folder + "/" + name;
        }
    };
    run.open();
    while (presented < 89 + 360)
        run.runFrame();
}

}  // namespace
}  // namespace quarnex
