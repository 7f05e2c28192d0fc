/*
 * Checks the small platform parts that need no window, real keyboard or real time: random numbers,
 * key states, the error box, the virtual clock and decimal parsing. Key events are plain calls,
 * and time moves only when a test moves it. The key tests rest on one contract: in the word from
 * keyState, 0x8000 means down and 0x0001 means pressed since the last query. A query clears the
 * low bit, so it is itself a step whose place in the order matters. The tracker tests send scan
 * codes to KeyboardTracker and read the outcome from the KeyStates it was given.
 */
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/error_box.h"
#include "platform/keyboard_tracker.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex {
namespace {

TEST(RandomTest, UnseededSequenceIsTheClassicGenerator)
{
    // Without a seed the state starts at 1, so the sequence is the same on each run and can be
    // pinned.
    Random random;
    // First results of the classic generator from state 1.
    EXPECT_EQ(random.next(), 41);
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
}

TEST(RandomTest, SeedingDiscardsOneResultAndTruncates)
{
    Random a;
    // The seed 1.9 becomes state 1 and the first result, 41, is dropped, so both sides should give
    // 18467.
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
    // A result of exactly 1 would push an index such as int(rnd() * n) one past the end. ASSERT
    // stops at the first bad value instead of reporting thousands.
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
        {"pressed and released between queries, no pump between", 2, 0x8001},
        {"queried again", 0, 0x0000},
    };
    // One object lives through the whole table, so each expected word depends on the steps before
    // it.
    KeyStates keys;
    for (const Step& step : steps) {
        if (step.action == 1)
            keys.keyDown(kKeyEscape);
        if (step.action == -1)
            keys.keyUp(kKeyEscape);
        // Action 2 is a whole tap before the step's single query. It reads as down although the
        // key is already up, so that a short tap is not missed.
        if (step.action == 2) {
            keys.keyDown(kKeyEscape);
            keys.keyUp(kKeyEscape);
        }
        EXPECT_EQ(keys.keyState(kKeyEscape), step.expected) << step.what;
    }
    EXPECT_TRUE(newlyPressed(0x8001));
    EXPECT_FALSE(newlyPressed(0x8000));
    // A word with only the low bit counts as held too, so a tap that ended before the query still
    // registers.
    EXPECT_TRUE(held(0x0001));
}

// A tap shorter than a frame: down and up within one pump of the window's messages. Steps:
// p a pump begins, d down, u up, h found held, q a query (the next expected word).
TEST(KeyStatesTest, ATapWithinOnePumpReadsAsNewlyPressedOnce)
{
    struct Case {
        const char* name;
        const char* steps;
        std::vector<uint16_t> words;
    };
    // A new pump ends the down state kept for a tap but not its unread press: "pduq" reads 0x8001,
    // while "pdupq" reads 0x0001.
    const Case cases[] = {
        {"tap inside one pump: pressed once", "pduqq", {0x8001, 0x0000}},
        {"tap, then the next pump", "pduqpq", {0x8001, 0x0000}},
        {"two taps inside one pump: pressed once", "pduduqq", {0x8001, 0x0000}},
        {"tap, then down again in the same pump: pressed, then held", "pdudqpq", {0x8001, 0x8000}},
        {"tap not queried before the next pump: went down, not down now", "pdupq", {0x0001}},
        {"held across pumps", "pdqpqpuq", {0x8001, 0x8000, 0x0000}},
        {"down in one pump, up in the next", "pdpuq", {0x0001}},
        {"found held, let go in the same pump", "phuq", {0x0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStates keys;
        std::vector<uint16_t> words;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'p': keys.beginPump(); break;
            case 'd': keys.keyDown(kKeyPageDown); break;
            case 'u': keys.keyUp(kKeyPageDown); break;
            // A key found held sets only the down bit, so letting it go leaves 0 and no press.
            case 'h': keys.keyHeld(kKeyPageDown); break;
            case 'q': words.push_back(keys.keyState(kKeyPageDown)); break;
            default: FAIL() << "unknown step " << *step;
            }
        }
        EXPECT_EQ(words, c.words);
    }
}

TEST(KeyStatesTest, KeysAreIndependent)
{
    KeyStates keys;
    keys.keyDown(kKeyF1);
    // Asked first, to show that querying one key does not use up the press of another.
    EXPECT_EQ(keys.keyState(kKeyF1 + 1), 0);
    EXPECT_EQ(keys.keyState(kKeyF1), 0x8001);
}

// Scan codes of a keyboard for the tracker tests.
constexpr int kArrowDown = 81;
constexpr int kKeypad2 = 90;
constexpr int kEscapeKey = 41;

TEST(KeyboardTrackerTest, AKeyFoundHeldIsHeldButNotNewlyPressed)
{
    KeyStates keys;
    KeyboardTracker keyboard(keys);
    keyboard.foundHeld(kEscapeKey, kKeyEscape);
    EXPECT_EQ(keys.keyState(kKeyEscape), 0x8000);
    EXPECT_TRUE(keyboard.holdsFound());
    // Still down at the next look, then up: released without any key-up message.
    keyboard.releaseFoundUnless([](int) { return true; });
    EXPECT_EQ(keys.keyState(kKeyEscape), 0x8000);
    // The callback says whether a scan code is still down; false stands in for the missing key-up
    // message.
    keyboard.releaseFoundUnless([](int) { return false; });
    EXPECT_EQ(keys.keyState(kKeyEscape), 0);
    EXPECT_FALSE(keyboard.holdsFound());
    // A real press afterwards is newly pressed again.
    keyboard.press(kEscapeKey, kKeyEscape);
    EXPECT_EQ(keys.keyState(kKeyEscape), 0x8001);
}

TEST(KeyboardTrackerTest, ReleaseLiftsTheKeyThePressMade)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*steps)(KeyboardTracker& keyboard);
        uint16_t downWord;
    };
    const Case cases[] = {
        // Keypad 2 pressed with NumLock off went down as Down; NumLock on before its release
        // must not leave Down held.
        {"released after NumLock changed",
         [](KeyboardTracker& k) {
             k.press(kKeypad2, kKeyDown);
             k.beginPump();
             // The release names only the scan code, so the tracker must remember which key the
             // press made. The pump in between ends the down state at once on release, and the
             // unread press alone is left: 0x0001.
             k.release(kKeypad2);
         },
         0x0001},
        {"arrow and keypad twin: one released, the other still holds",
         [](KeyboardTracker& k) {
             k.press(kArrowDown, kKeyDown);
             k.press(kKeypad2, kKeyDown);
             k.release(kArrowDown);
         },
         0x8001},
        {"focus lost: every held key released",
         [](KeyboardTracker& k) {
             k.press(kArrowDown, kKeyDown);
             // Two scan codes hold the same key here, one pressed and one found; releaseAll must
             // lift both before the down bit can clear.
             k.foundHeld(kKeypad2, kKeyDown);
             k.beginPump();
             k.releaseAll();
         },
         0x0001},
        {"a key that is none of the magazine's", [](KeyboardTracker& k) { k.press(kArrowDown, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyStates keys;
        KeyboardTracker keyboard(keys);
        c.steps(keyboard);
        EXPECT_EQ(keys.keyState(kKeyDown), c.downWord);
    }
}

TEST(ErrorBoxTest, ShowAtMostOncePassesOnlyTheFirstText)
{
    std::vector<std::string> shown;
    const ErrorBox box = showAtMostOnce([&shown](std::string_view text) { shown.emplace_back(text); });
    // A copy must share the once-only state with its original. A flag copied by value would let
    // "second" through.
    const ErrorBox copy = box;
    box("first");
    copy("second");
    box("third");
    EXPECT_EQ(shown, std::vector<std::string>{"first"});
}

TEST(VirtualClockTest, MovesOnlyBySleepsAndAdvancesAndNotifiesListeners)
{
    VirtualClock clock;
    std::vector<double> seen;
    const int handle = clock.addListener([&](double now) { seen.push_back(now); });
    EXPECT_EQ(clock.timerSeconds(), 0.0);
    // No real waiting: 250 ms moves the clock by 0.25 s at once, and listeners get the time after
    // the move.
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
    // The handle is known only after addListener returns, so the lambda captures self by reference
    // and reads it when called.
    self = clock.addListener([&](double) {
        calls.push_back("self");
        clock.removeListener(self);
        clock.addListener([&](double) { calls.push_back("added"); });
    });
    clock.addListener([&](double) { calls.push_back("other"); });
    // The first advance calls "self" and "other". The listener added meanwhile waits for the
    // second advance, which calls "other" and "added".
    clock.advance(1);
    clock.advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "added"}));
}

TEST(DecimalTest, ReadsWhatFromCharsReadsAndNothingElse)
{
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"12", true, 12},
        {"-0.5", true, -0.5},
        {".25", true, 0.25},
        {"2.5e3", true, 2500},
        {"0", true, 0},
        {"", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"0x10", false, 0},
        {"1e999", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"3.", true, 3},
        {"1,5", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        // The -7 is a marker: a refused text must leave the caller's value untouched.
        double value = -7;
        // The whole text must be a number: "1 " and "1,5" begin with one and are still refused, as
        // is 1e999, which is too large for a double.
        EXPECT_EQ(parseDecimal(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -7) << c.text;
    }
}

}  // namespace
}  // namespace quarnex
