// The magazine as a desktop program, on the headless backend: Alt+Enter between full screen
// and a window, the window's close button, and keys on losing the focus.
#include "tests/e2e/magazine_rig.h"
#include "tests/platform/scripted_sink.h"
#include "platform/pulled_wave_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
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
// Waits up to two seconds for a sink that another thread opens.
bool eventuallyOpen(ScriptedSink& sink)
{
    for (int i = 0; i < 1000 && !sink.isOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return sink.isOpen();
}

// A magazine on the pulled outputs over scripted sinks, which the test plays after every frame
// as a system's sound thread would.
struct SinkRun {
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display;
    ScriptedSink sidSink;
    ScriptedSink xmSink;
    const std::unique_ptr<QueuedWaveOut> sidDevice = createPulledQueuedWaveOut(sidSink, "the intro tunes");
    const std::unique_ptr<LoopingWaveOut> xmDevice = createPulledLoopingWaveOut(xmSink, clock, "the reader's music");
    std::vector<std::string> boxes;
    SidPlayer sid{*sidDevice, showAtMostOnce([this](std::string_view text) { boxes.emplace_back(text); })};
    XmPlayer xm{*xmDevice};
    Magazine magazine{{clock, keys, display, sid, xm}, testIssue()};
    // The frames after which each sink gave sound.
    std::vector<int> sidSounding;
    std::vector<int> xmSounding;

    explicit SinkRun(const std::string& script, bool refuse) : display(clock, keys, parseScript(script))
    {
        sidSink.refuse = refuse;
        xmSink.refuse = refuse;
        clock.addListener([this](double) { playAfterFrame(); });
    }
    void playAfterFrame()
    {
        const auto sounding = [](const std::vector<int16_t>& samples) {
            return std::any_of(samples.begin(), samples.end(), [](int16_t sample) { return sample != 0; });
        };
        const int frame = display.frameCount();
        if (sounding(sidSink.pull(735)))
            sidSounding.push_back(frame);
        if (sounding(xmSink.pull(2 * 735)))
            xmSounding.push_back(frame);
    }
};

const std::string kTunesThenReader = "160 key-down f2\n161 key-up f2\n170 key-down f5\n171 key-up f5\n"
                                     "200 key-down escape\n201 key-up escape\n"
                                     "500 mouse-move 101 141\n501 left-down\n503 left-up\n"
                                     "600 key-down escape\n601 key-up escape\n";

// A machine without any sound: the magazine starts, runs and quits normally in silence. The
// error box comes once per run however often the tunes change; each stream says once that it
// has no sound, however often it tries again.
TEST(DesktopTest, WithoutSoundTheMagazineRunsInSilence)
{
    SinkRun run(kTunesThenReader, true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.magazine.run(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(run.display.frameCount(), 600);
    EXPECT_EQ(run.boxes, std::vector<std::string>{"No audio output device is available."});
    EXPECT_EQ(log,
              "quarnex: no sound for the intro tunes: the test device: refused\n"
              "quarnex: no sound for the reader's music: the test device: refused\n");
    EXPECT_TRUE(run.sidSounding.empty());
    EXPECT_TRUE(run.xmSounding.empty());
}

// The sound comes back while the magazine runs: at frame 100 in the intro (the tune that
// started without a device plays), and in the reader (the module started without one plays).
// The box came once, at the start.
TEST(DesktopTest, MusicReturnsByItselfWhenTheDeviceDoes)
{
    struct Case {
        const char* name;
        int returnsAt;
        bool tuneHeard;
        std::string log;
    };
    const Case cases[] = {
        {"intro", 100, true,
         "quarnex: no sound for the intro tunes: the test device: refused\n"
         "quarnex: sound for the intro tunes is back\n"},
        {"reader", 480, false,
         "quarnex: no sound for the intro tunes: the test device: refused\n"
         "quarnex: no sound for the reader's music: the test device: refused\n"
         "quarnex: sound for the reader's music is back\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SinkRun run("200 key-down escape\n201 key-up escape\n700 key-down escape\n701 key-up escape\n", true);
        run.clock.addListener([&run, &c](double) {
            if (run.display.frameCount() != c.returnsAt)
                return;
            run.sidSink.refuse = false;
            run.xmSink.refuse = false;
            // The queued stream tries from a thread of its own, by the steady clock.
            if (c.tuneHeard) {
                EXPECT_TRUE(eventuallyOpen(run.sidSink));
            }
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(run.magazine.run(), 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_GT(run.display.frameCount(), 700);
        EXPECT_EQ(run.boxes, std::vector<std::string>{"No audio output device is available."});
        if (c.tuneHeard) {
            ASSERT_FALSE(run.sidSounding.empty()) << "the intro tune never came back";
            EXPECT_GE(run.sidSounding.front(), c.returnsAt);
            EXPECT_LT(run.sidSounding.front(), 200);
        }
        ASSERT_FALSE(run.xmSounding.empty()) << "the module never came back";
        EXPECT_GT(run.xmSounding.front(), std::max(c.returnsAt, kReaderRunning - 100));
        EXPECT_EQ(log, c.log);
    }
}
#endif

}  // namespace
}  // namespace quarnex
