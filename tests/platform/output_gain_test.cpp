// The listener's volume and mute on a few samples, and the M key that toggles the mute.
#include "platform/output_gain.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnex {
namespace {

// At volume 50 the sample 1001 gives 500.5 and becomes 500, and -1001 becomes -500. Rounding down,
// as a right shift does, would give -501 and pull the sound below zero.
TEST(OutputGainTest, ScalesTowardZeroAndFullVolumeKeepsEverySample)
{
    const std::vector<int16_t> samples{0, 1, -1, 3, -3, 1001, -1001, 32767, -32768};
    struct Case {
        int volume;
        bool muted;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {100, false, samples},
        {50, false, {0, 0, 0, 1, -1, 500, -500, 16383, -16384}},
        {1, false, {0, 0, 0, 0, 0, 10, -10, 327, -327}},
        {0, false, std::vector<int16_t>(samples.size(), 0)},
        {100, true, std::vector<int16_t>(samples.size(), 0)},
        {50, true, std::vector<int16_t>(samples.size(), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.muted ? ", muted" : ""));
        OutputGain gain(c.volume);
        if (c.muted)
            gain.toggleMute();
        EXPECT_EQ(gain.unity(), c.volume == 100 && !c.muted);
        std::vector<int16_t> inPlace = samples;
        gain.apply(inPlace.data(), inPlace.size());
        EXPECT_EQ(inPlace, c.expected);
        // The 7 is in none of the expected lists, so a sample that the copying form left unwritten
        // would show.
        std::vector<int16_t> copied(samples.size(), 7);
        gain.apply(samples.data(), copied.data(), samples.size());
        EXPECT_EQ(copied, c.expected);
    }
}

TEST(OutputGainTest, TheMKeyTogglesTheMuteOncePerPress)
{
    KeyStates keys;
    OutputGain gain(80);
    struct Step {
        const char* what;
        // One table serves both events by pointing at the method to call.
        void (KeyStates::*event)(int);  // nullptr: no key event this frame
        bool muted;
    };
    const Step steps[] = {
        {"nothing pressed", nullptr, false},
        {"M goes down", &KeyStates::keyDown, true},
        {"M held", nullptr, true},
        {"M let go", &KeyStates::keyUp, true},
        {"M again", &KeyStates::keyDown, false},
        {"let go again", &KeyStates::keyUp, false},
        {"a third time", &KeyStates::keyDown, true},
    };
    for (const Step& step : steps) {
        if (step.event != nullptr)
            (keys.*step.event)(kKeyM);
        // Called on each step, event or not, as once a frame: the held step proves that a key kept
        // down does not toggle again.
        toggleMuteOnKey(keys, gain);
        EXPECT_EQ(gain.muted(), step.muted) << step.what;
        EXPECT_EQ(gain.volume(), 80);
    }
    // The third press left the mute on, so a toggle here would switch it off and fail.
    keys.keyHeld(kKeyM);
    toggleMuteOnKey(keys, gain);
    EXPECT_TRUE(gain.muted()) << "a key found held is not a press";
}

}  // namespace
}  // namespace quarnex
