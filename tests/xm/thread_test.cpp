// Start/stop stress on the real output thread, with SDL's dummy audio driver standing in
// for a sound card. Run under ThreadSanitizer with the `threads` label.
#include "platform/platform_sdl.h"
#include "tests/xm/xm_image.h"
#include "xm/xm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quarnex {
namespace {

// Fills about a third of the cells with notes from 40 to 79, each with a volume command and
// vibrato, so the output thread has work on all four channels. Both orders play the same pattern.
std::vector<uint8_t> busyModule()
{
    std::vector<test::TestCell> cells(64 * 4);
    for (int row = 0; row < 64; ++row)
        for (int channel = 0; channel < 4; ++channel)
            if ((row + channel) % 3 == 0)
                cells[row * 4 + channel] = {uint8_t(40 + (row * 7 + channel * 5) % 40), 1, 0x40, 0x04, 0x34};
    return test::simpleModule(4, {cells}, {0, 0}, 3, 180);
}

class OutputThreadTest : public ::testing::Test {
protected:
    // Has to be set before the device is created, since SDL picks its audio driver when audio
    // starts up.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(OutputThreadTest, PlaysInTheBackground)
{
    const auto image = busyModule();
    const std::unique_ptr<LoopingWaveOut> device = createSdlLoopingWaveOut("the reader's music");
    XmPlayer player(*device);
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    const int start = player.xmTime();
    // Polling up to a deadline lets a slow machine take its time, while a fast one finishes at
    // once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (player.xmTime() == start && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(player.xmTime(), start) << "the output thread follows the device";
    EXPECT_EQ(player.xmStop(), 1);
    EXPECT_EQ(player.xmTime(), 0);
}

TEST_F(OutputThreadTest, StopPlayAndReloadInAnyOrder)
{
    const auto image = busyModule();
    const std::unique_ptr<LoopingWaveOut> device = createSdlLoopingWaveOut("the reader's music");
    XmPlayer player(*device);
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    unsigned seed = 7;
    for (int round = 0; round < 16; ++round) {
        // The fixed seed gives the same sequence in each run; the first round plays and sleeps 7
        // ms. Unsigned arithmetic wraps by definition. Two of the four actions start playback, so
        // starts are the most frequent.
        seed = seed * 1103515245u + 12345u;
        const int action = int(seed >> 16) % 4;
        if (action == 0)
            EXPECT_EQ(player.xmPlay(), 1);
        else if (action == 1)
            EXPECT_EQ(player.xmStop(), 1);
        else if (action == 2)
            EXPECT_EQ(player.xmLoad(image.data(), image.size()), 1);
        else
            EXPECT_EQ(player.xmPlay(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(int(seed >> 8) % 30));
        // The values do not matter; the calls read the player's state while the output thread may
        // be working on it.
        for (int c = 0; c < player.xmChannels(); ++c)
            player.xmCell(c);
        EXPECT_LT(player.xmRow(), 64);
        // Clearing the lowest bit leaves 0 only for orders 0 and 1.
        EXPECT_EQ(player.xmOrder() & ~1, 0);
    }
    player.xmUnload();
    EXPECT_EQ(player.xmChannels(), 0);
}

}  // namespace
}  // namespace quarnex
