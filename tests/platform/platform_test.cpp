#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex {
namespace {

TEST(RandomTest, UnseededSequenceIsTheClassicGenerator)
{
    Random random;
    // First results of the classic generator from state 1.
    EXPECT_EQ(random.next(), 41);
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
}

TEST(RandomTest, SeedingDiscardsOneResultAndTruncates)
{
    Random a;
    a.seedRandom(1.9);
    Random b;
    b.next();  // state 1, one result discarded
    EXPECT_EQ(a.next(), b.next());

    Random c;
    c.seedRandom(-1.5);  // truncates toward zero: -1
    Random d;
    d.seedRandom(-1.0);
    EXPECT_EQ(c.next(), d.next());
}

TEST(RandomTest, RndStaysBelowOne)
{
    Random random;
    for (int i = 0; i < 100000; ++i) {
        const double value = random.rnd();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(KeyStatesTest, StateWordFollowsPressQueryAndRelease)
{
    struct Step {
        const char* what;
        int action;  // 1 down, -1 up, 0 none
        uint16_t expected;
    };
    const Step steps[] = {
        {"untouched key", 0, 0x0000},
        {"pressed since last query", 1, 0x8001},
        {"still held, bit 0 consumed", 0, 0x8000},
        {"repeat while held sets nothing", 1, 0x8000},
        {"released", -1, 0x0000},
        {"pressed and released between queries", 2, 0x0001},
        {"queried again", 0, 0x0000},
    };
    KeyStates keys;
    for (const Step& step : steps) {
        if (step.action == 1)
            keys.keyDown(kKeyEscape);
        if (step.action == -1)
            keys.keyUp(kKeyEscape);
        if (step.action == 2) {
            keys.keyDown(kKeyEscape);
            keys.keyUp(kKeyEscape);
        }
        EXPECT_EQ(keys.keyState(kKeyEscape), step.expected) << step.what;
    }
    EXPECT_TRUE(newlyPressed(0x8001));
    EXPECT_FALSE(newlyPressed(0x8000));
    EXPECT_TRUE(held(0x0001));
}

TEST(KeyStatesTest, KeysAreIndependent)
{
    KeyStates keys;
    keys.keyDown(kKeyF1);
    EXPECT_EQ(keys.keyState(kKeyF1 + 1), 0);
    EXPECT_EQ(keys.keyState(kKeyF1), 0x8001);
}

TEST(VirtualClockTest, MovesOnlyBySleepsAndAdvancesAndNotifiesListeners)
{
    VirtualClock clock;
    std::vector<double> seen;
    const int handle = clock.addListener([&](double now) { seen.push_back(now); });
    EXPECT_EQ(clock.timerSeconds(), 0.0);
    clock.sleepMs(250);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.timerSeconds(), 0.75);
    clock.removeListener(handle);
    clock.sleepMs(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 0.25);
    EXPECT_DOUBLE_EQ(seen[1], 0.75);
}

TEST(VirtualClockTest, ListenersMayRemoveThemselvesAndAddOthersWhileCalled)
{
    VirtualClock clock;
    std::vector<std::string> calls;
    int self = 0;
    self = clock.addListener([&](double) {
        calls.push_back("self");
        clock.removeListener(self);
        clock.addListener([&](double) { calls.push_back("added"); });
    });
    clock.addListener([&](double) { calls.push_back("other"); });
    clock.advance(1);
    clock.advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "added"}));
}

}  // namespace
}  // namespace quarnex
