// The magazine keeps its own pace on every screen: simulated screens of 60, 144 and 240 Hz
// and one without vertical sync all build 60 frames per second of the clock, so holding Down
// for a second scrolls the same distance and the ticker runs the same way on all of them.
#include "tests/e2e/magazine_rig.h"

#include "app/content_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarnex {
namespace {

struct Sample {
    double time;
    int scrolledPixels;
    int tickerPixels;
};

struct SecondOfDown {
    int framesInTheSecond = 0;
    int scrolledPixels = 0;
    int tickerPixels = 0;
};

// Enters the reader, opens the long article 4 (charts menu, row 4), then holds Down from
// second kPress to second kPress + 1 of the clock and measures that second.
SecondOfDown holdDownForASecond(double refreshHz)
{
    constexpr double kPress = 14.0;
    MagazineRig rig("150 key-down escape\n151 key-up escape\n"
                    "500 mouse-move 79 74\n501 left-down\n503 left-up\n"
                    "520 mouse-move 200 102\n521 left-down\n523 left-up\n"
                    "1100 key-down escape\n1101 key-up escape\n");
    rig.display.simulateScreen(refreshHz);
    bool pressed = false;
    bool released = false;
    rig.clock.addListener([&](double now) {
        if (!pressed && now >= kPress) {
            rig.keys.keyDown(kKeyDown);
            pressed = true;
        }
        if (!released && now >= kPress + 1) {
            rig.keys.keyUp(kKeyDown);
            released = true;
        }
    });
    std::vector<Sample> samples;
    rig.observeFrames([&](int) {
        const ReaderState& reader = rig.reader();
        samples.push_back({rig.clock.timerSeconds(), reader.topLine * 12 - reader.scrollOffset,
                           (reader.tickerPos - 1) * 9 + int(reader.tickerShift)});
    });
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.magazine.content().menuSelected[4], 1) << "the long article is open";

    SecondOfDown result;
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    for (const Sample& sample : samples) {
        if (sample.time < kPress || sample.time >= kPress + 1)
            continue;
        ++result.framesInTheSecond;
        first = first ? first : &sample;
        last = &sample;
    }
    if (first != nullptr) {
        result.scrolledPixels = last->scrolledPixels - first->scrolledPixels;
        const int tickerLength = int(rig.magazine.content().tickerText[rig.reader().tickerIndex].size()) * 9;
        result.tickerPixels = ((last->tickerPixels - first->tickerPixels) % tickerLength + tickerLength) % tickerLength;
    }
    return result;
}

TEST(PacingTest, EveryScreenBuildsSixtyFramesASecond)
{
    const SecondOfDown at60 = holdDownForASecond(60);
    EXPECT_EQ(at60.framesInTheSecond, 60);
    // 6 pixels a frame while Down is held: the hold covers the whole second but its first frame.
    EXPECT_GE(at60.scrolledPixels, 59 * 6);
    EXPECT_GE(at60.tickerPixels, 59);
    for (const double refreshHz : {144.0, 240.0, 0.0}) {
        SCOPED_TRACE(refreshHz);
        const SecondOfDown other = holdDownForASecond(refreshHz);
        EXPECT_EQ(other.framesInTheSecond, 60);
        EXPECT_EQ(other.scrolledPixels, at60.scrolledPixels);
        EXPECT_EQ(other.tickerPixels, at60.tickerPixels);
    }
}

}  // namespace
}  // namespace quarnex
