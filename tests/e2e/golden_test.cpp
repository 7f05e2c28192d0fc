// Golden frames of the test issue: any change to what the magazine draws shows up here.
// After an intended change, run with QUARNEX_PRINT_GOLDEN=DIR to print the new values and
// write the frames as PNG files into DIR to look at.
#include "tests/e2e/magazine_rig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace quarnex {
namespace {

TEST(GoldenFramesTest, IntroReaderSkinsHoverAndWipe)
{
    // Frame numbers relative to the first reader frame, which the run finds itself.
    constexpr int kIntroFrame = 700;  // about ten seconds into the intro
    const std::string script = "800 key-down escape\n801 key-up escape\n"
                               "1100 key-down f2\n1101 key-up f2\n"
                               "1120 mouse-move 200 90\n"
                               "1140 left-down\n1141 left-up\n"
                               "1400 key-down escape\n1401 key-up escape\n";
    MagazineRig rig(script);
    const char* printDir = std::getenv("QUARNEX_PRINT_GOLDEN");
    for (int frame : {88, kIntroFrame, 1105, 1130, 1180})
        rig.display.requestFrame(frame, printDir ? std::string(printDir) + "/golden-" + std::to_string(frame) + ".png" : "");
    int firstIntroFrame = -1;
    int firstReaderFrame = -1;
    rig.observeFrames([&](int frame) {
        if (firstIntroFrame < 0 && rig.driver().introFrameStart > 0)
            firstIntroFrame = frame;
        if (firstReaderFrame < 0 && rig.driver().readerFrameStart > 0)
            firstReaderFrame = frame;
    });
    ASSERT_EQ(rig.run(), 0);
    ASSERT_GT(firstIntroFrame, 0);
    ASSERT_LT(firstIntroFrame, 150);
    ASSERT_GT(firstReaderFrame, 800);
    ASSERT_LT(firstReaderFrame, 1100);

    struct Golden {
        const char* what;
        int frame;
        uint64_t hash;
    };
    const Golden goldens[] = {
        {"first intro frame after the opening fades", firstIntroFrame, 0x58426B5952CFF0CAull},
        {"intro, ten seconds in", kIntroFrame, 0x2E8EB085B7B440E8ull},
        {"first reader frame, skin 1", firstReaderFrame, 0x43E995FC3FC687AEull},
        {"skin 2", 1105, 0xFFDF171BD7A83C73ull},
        {"menu row under the pointer", 1130, 0x56881693B6BA6CD7ull},
        {"page closing behind the wipe", 1180, 0x509067FD50F49E62ull},
    };
    const bool print = printDir != nullptr;
    for (const Golden& golden : goldens) {
        const auto hash = rig.display.frameHash(golden.frame);
        ASSERT_TRUE(hash.has_value()) << golden.what;
        if (print)
            std::printf("{\"%s\", %d, 0x%016llXull},\n", golden.what, golden.frame, static_cast<unsigned long long>(*hash));
        else
            EXPECT_EQ(*hash, golden.hash) << golden.what;
    }
}

}  // namespace
}  // namespace quarnex
