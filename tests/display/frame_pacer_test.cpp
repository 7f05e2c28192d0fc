// The frame pacer on a clock that counts how it is used.
#include "display/frame_pacer.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <vector>

namespace quarnex {
namespace {

// A virtual clock that records every sleep and every reading.
class CountingClock final : public Clock {
public:
    double timerSeconds() override
    {
        ++readings;
        return now;
    }
    void sleepMs(int milliseconds) override { now += milliseconds / 1000.0; }
    void sleepUntil(double seconds) override
    {
        ++sleeps;
        if (seconds > now)
            now = seconds;
    }

    double now = 100.0;
    int sleeps = 0;
    int readings = 0;
};

// Runs frames that each take the given work time, and returns the times at which frames start.
std::vector<double> frameStarts(CountingClock& clock, FramePacer& pacer, const std::vector<double>& work)
{
    std::vector<double> starts;
    for (const double seconds : work) {
        starts.push_back(clock.now);
        clock.now += seconds;
        pacer.waitForNextFrame(clock);
    }
    return starts;
}

TEST(FramePacerTest, AFastLoopIsHeldToSixtyFramesASecondBySleeping)
{
    CountingClock clock;
    FramePacer pacer;
    const std::vector<double> starts = frameStarts(clock, pacer, std::vector<double>(121, 0.002));
    // 120 frame times after the first frame: exactly two seconds.
    EXPECT_NEAR(starts.back() - starts[1], 2.0 - 1.0 / 60, 1e-9);
    for (size_t i = 2; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9) << i;
    // One sleep and one reading per frame: waiting never spins.
    EXPECT_EQ(clock.sleeps, 120);
    EXPECT_EQ(clock.readings, 121);
}

TEST(FramePacerTest, ASlowLoopIsNeverSlowedFurther)
{
    CountingClock clock;
    FramePacer pacer;
    frameStarts(clock, pacer, std::vector<double>(50, 0.025));
    EXPECT_EQ(clock.sleeps, 0);
}

// After a stall the frames go on at their rate from there: no burst of frames making up for it.
TEST(FramePacerTest, AStallIsNotMadeUpByABurst)
{
    CountingClock clock;
    FramePacer pacer;
    std::vector<double> work(30, 0.002);
    work[10] = 0.5;
    const std::vector<double> starts = frameStarts(clock, pacer, work);
    for (size_t i = 12; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9) << i;
}

// A frame a little late is caught up on the following ones, keeping the long-run rate.
TEST(FramePacerTest, SmallLatenessIsAbsorbed)
{
    CountingClock clock;
    FramePacer pacer;
    std::vector<double> work(61, 0.002);
    work[20] = 0.025;
    const std::vector<double> starts = frameStarts(clock, pacer, work);
    // The count starts when the first frame has been shown.
    EXPECT_NEAR(starts[60] - starts[1], 59.0 / 60, 1e-9);
}

}  // namespace
}  // namespace quarnex
