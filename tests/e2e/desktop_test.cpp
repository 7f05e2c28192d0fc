// The magazine as a desktop program, on the headless backend: Alt+Enter between full screen
// and a window, the window's close button, and keys on losing the focus.
#include "tests/e2e/magazine_rig.h"
#include "tests/platform/scripted_sink.h"
#include "platform/pulled_wave_out.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quarnex {
namespace {

const std::string kIntoReaderAndDown = "150 key-down escape\n151 key-up escape\n"
                                       "500 mouse-move 79 74\n501 left-down\n503 left-up\n"
                                       "520 mouse-move 200 102\n521 left-down\n523 left-up\n"
                                       "700 key-down down\n";
const std::string kEnd = "800 key-up down\n900 key-down escape\n901 key-up escape\n";

std::vector<std::optional<uint64_t>> hashesOf(const MagazineRig& rig)
{
    std::vector<std::optional<uint64_t>> hashes;
    for (int frame = 0; frame < rig.display.frameCount(); ++frame)
        hashes.push_back(rig.display.frameHash(frame));
    return hashes;
}

// Switching while the page scrolls and the music plays changes nothing that is shown: the
// same frames, bit for bit, as a run without switching.
TEST(DesktopTest, AltEnterLosesNoFrameMusicScrollOrKey)
{
    MagazineRig plain(kIntoReaderAndDown + kEnd);
    ASSERT_EQ(plain.run(), 0);
    MagazineRig switched(kIntoReaderAndDown + "720 alt-enter\n740 alt-enter\n760 alt-enter\n" + kEnd);
    bool windowedAt730 = false;
    switched.observeFrames([&](int frame) {
        if (frame == 730)
            windowedAt730 = !switched.display.fullScreenNow();
    });
    ASSERT_EQ(switched.run(), 0);
    EXPECT_TRUE(windowedAt730);
    EXPECT_FALSE(switched.display.fullScreenNow());
    EXPECT_EQ(hashesOf(switched), hashesOf(plain));
}

TEST(DesktopTest, ClosingTheWindowEndsTheMagazineFromEitherPhase)
{
    struct Case {
        const char* name;
        std::string script;
        int closedAt;
    };
    const Case cases[] = {
        {"reader", kIntoReaderAndDown + "720 alt-enter\n750 close\n", 750},
        {"intro", "100 alt-enter\n170 close\n", 170},
        {"release wait", "start key-down escape\n5 alt-enter\n10 close\n", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MagazineRig rig(c.script);
        EXPECT_EQ(rig.run(), 0);
        // Ended within the wipes and fades that were running, long before the script's end.
        EXPECT_LT(rig.display.frameCount(), c.closedAt + 160);
        EXPECT_EQ(rig.driver().exitRequested, 0);
    }
}

TEST(DesktopTest, ClosingInFullScreenDoesNothing)
{
    MagazineRig rig(kIntoReaderAndDown + "720 alt-enter\n740 alt-enter\n750 close\n" + kEnd);
    EXPECT_EQ(rig.run(), 0);
    EXPECT_GT(rig.display.frameCount(), 900);
}

// Down held while the focus goes: the page stops, and does not run on when the focus returns.
TEST(DesktopTest, LosingTheFocusReleasesHeldKeys)
{
    MagazineRig rig(kIntoReaderAndDown + "720 deactivate\n730 activate\n" + kEnd);
    std::vector<int> topLines;
    rig.observeFrames([&](int) { topLines.push_back(rig.reader().topLine); });
    ASSERT_EQ(rig.run(), 0);
    ASSERT_GT(topLines.size(), 790u);
    EXPECT_GT(topLines[719], topLines[700]);
    EXPECT_EQ(topLines[790], topLines[721]);
}

// The desktop's wave outputs start a thread each, which the web build has not.
#ifndef __EMSCRIPTEN__
int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A machine without any sound: the magazine starts, runs and quits normally in silence. The
// error box comes once per run however often the tunes change; every failure gives a line.
TEST(DesktopTest, WithoutSoundTheMagazineRunsInSilence)
{
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display(clock, keys,
                            parseScript("160 key-down f2\n161 key-up f2\n170 key-down f5\n171 key-up f5\n"
                                        "200 key-down escape\n201 key-up escape\n"
                                        "500 mouse-move 101 141\n501 left-down\n503 left-up\n"
                                        "600 key-down escape\n601 key-up escape\n"));
    ScriptedSink sidSink;
    ScriptedSink xmSink;
    sidSink.refuse = true;
    xmSink.refuse = true;
    const std::unique_ptr<QueuedWaveOut> sidDevice = createPulledQueuedWaveOut(sidSink, "the intro tunes");
    const std::unique_ptr<LoopingWaveOut> xmDevice = createPulledLoopingWaveOut(xmSink, clock, "the reader's music");
    std::vector<std::string> boxes;
    SidPlayer sid(*sidDevice, showAtMostOnce([&boxes](std::string_view text) { boxes.emplace_back(text); }));
    XmPlayer xm(*xmDevice);
    Magazine magazine({clock, keys, display, sid, xm}, testIssue());
    testing::internal::CaptureStderr();
    EXPECT_EQ(magazine.run(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(display.frameCount(), 600);
    EXPECT_EQ(boxes, std::vector<std::string>{"No audio output device is available."});
    EXPECT_GE(sidSink.opens, 2) << "a tune change tries the device again";
    EXPECT_GE(xmSink.opens, 2) << "the module button tries the device again";
    EXPECT_EQ(count(log, "quarnex: no sound for the intro tunes: the test device: refused\n"), sidSink.opens) << log;
    EXPECT_EQ(count(log, "quarnex: no sound for the reader's music: the test device: refused\n"), xmSink.opens)
        << log;
    EXPECT_EQ(count(log, "\n"), sidSink.opens + xmSink.opens) << log;
}
#endif

}  // namespace
}  // namespace quarnex
