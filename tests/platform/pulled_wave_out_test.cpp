// The wave outputs on a sound output that pulls, with a scripted sink in place of the system's:
// no device at all, and a device lost while playing, for both streams.
#include "platform/pulled_wave_out.h"
#include "tests/platform/scripted_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace quarnex {
namespace {

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Waits up to two seconds for a condition that another thread makes true.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// No device at the open: the stream opens all the same and holds what it is given; the
// notifier tries the default device once a second, and the tune plays when one appears. One
// line for the failure and one for the recovery, however many tries came between.
TEST(PulledQueuedWaveOutTest, WithoutADeviceAtTheOpenTheTunePlaysWhenOneAppears)
{
    ScriptedSink sink;
    sink.refuse = true;
    const std::unique_ptr<QueuedWaveOut> out = createPulledQueuedWaveOut(sink, "the intro tunes");
    testing::internal::CaptureStderr();
    std::atomic<int> notices{0};
    EXPECT_EQ(out->open([&](WaveHeader&) { ++notices; }), kWaveWaitingForDevice);
    std::vector<int16_t> samples(100, 5);
    WaveHeader header{samples.data(), samples.size(), nullptr};
    EXPECT_EQ(out->write(header), kWaveOk);
    ASSERT_TRUE(eventually([&] { return sink.opens >= 2; })) << "tried again";
    EXPECT_TRUE(sink.pull(10).empty());
    sink.refuse = false;
    ASSERT_TRUE(eventually([&] { return sink.isOpen() && !sink.paused; }));
    EXPECT_EQ(sink.pull(100), samples) << "the buffer waited for the device";
    ASSERT_TRUE(eventually([&] { return notices == 1; }));
    EXPECT_EQ(out->close(), kWaveOk);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quarnex: no sound for the intro tunes: the test device: refused\n"
              "quarnex: sound for the intro tunes is back\n");
}

// A tune switch while the device is missing neither fails nor adds a line: the new stream waits
// like the old one.
TEST(PulledQueuedWaveOutTest, TuneSwitchesDuringAnOutageWaitInSilence)
{
    ScriptedSink sink;
    sink.refuse = true;
    const std::unique_ptr<QueuedWaveOut> out = createPulledQueuedWaveOut(sink, "the intro tunes");
    testing::internal::CaptureStderr();
    for (int tune = 1; tune <= 3; ++tune) {
        SCOPED_TRACE(tune);
        EXPECT_EQ(out->open([](WaveHeader&) {}), kWaveWaitingForDevice);
        EXPECT_EQ(out->close(), kWaveOk);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarnex: no sound for the intro tunes: the test device: refused\n");
}

struct QueuedRun {
    ScriptedSink sink;
    const std::unique_ptr<QueuedWaveOut> out = createPulledQueuedWaveOut(sink, "the intro tunes");
    std::vector<int16_t> a = std::vector<int16_t>(100, 1);
    std::vector<int16_t> b = std::vector<int16_t>(100, 2);
    WaveHeader headerA{a.data(), a.size(), nullptr};
    WaveHeader headerB{b.data(), b.size(), nullptr};
    std::mutex mutex;
    std::vector<WaveHeader*> done;

    QueuedRun()
    {
        EXPECT_EQ(out->open([this](WaveHeader& header) {
            std::lock_guard lock(mutex);
            done.push_back(&header);
        }),
                  kWaveOk);
        EXPECT_EQ(out->write(headerA), kWaveOk);
        EXPECT_EQ(out->write(headerB), kWaveOk);
    }
    size_t doneCount()
    {
        std::lock_guard lock(mutex);
        return done.size();
    }
};

TEST(PulledQueuedWaveOutTest, PlaysTheQueueInOrderAndHandsBuffersBack)
{
    QueuedRun run;
    EXPECT_EQ(run.sink.channels, 1);
    std::vector<int16_t> played = run.sink.pull(150);
    ASSERT_EQ(played.size(), 150u);
    EXPECT_EQ(played[99], 1);
    EXPECT_EQ(played[100], 2);
    ASSERT_TRUE(eventually([&] { return run.doneCount() == 1; }));
    EXPECT_EQ(run.done[0], &run.headerA);
    played = run.sink.pull(80);
    EXPECT_EQ(played[49], 2);
    EXPECT_EQ(played[50], 0) << "silence once the queue is empty";
    EXPECT_EQ(run.out->close(), kWaveOk);
    EXPECT_EQ(run.doneCount(), 2u);
}

// The device goes away halfway through the first buffer: the stream opens the default device
// again by itself and plays on from the very sample where the sound stopped.
TEST(PulledQueuedWaveOutTest, ALostDeviceIsReplacedAndTheSoundGoesOn)
{
    testing::internal::CaptureStderr();
    QueuedRun run;
    EXPECT_EQ(run.sink.pull(50), std::vector<int16_t>(50, 1));
    run.sink.lose();
    ASSERT_TRUE(eventually([&] { return run.sink.opens == 2 && run.sink.isOpen(); }));
    EXPECT_FALSE(run.sink.paused) << "a playing stream plays on";
    const std::vector<int16_t> played = run.sink.pull(100);
    EXPECT_EQ(played[49], 1);
    EXPECT_EQ(played[50], 2);
    EXPECT_EQ(run.out->close(), kWaveOk);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(log, "quarnex: the sound device for the intro tunes was lost"), 1) << log;
    EXPECT_EQ(count(log, "quarnex: sound for the intro tunes is back"), 1) << log;
}

// With no device to be had the stream waits, trying once a second rather than spinning, and
// keeps its pause; when a device appears it plays on.
TEST(PulledQueuedWaveOutTest, WithoutAnyDeviceItRetriesCalmlyUntilOneReturns)
{
    testing::internal::CaptureStderr();
    QueuedRun run;
    EXPECT_EQ(run.out->pause(), kWaveOk);
    run.sink.refuse = true;
    run.sink.lose();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const int attempts = run.sink.opens - 1;
    EXPECT_GE(attempts, 1);
    EXPECT_LE(attempts, 5);
    run.sink.refuse = false;
    ASSERT_TRUE(eventually([&] { return run.sink.isOpen(); }));
    EXPECT_TRUE(run.sink.paused) << "a paused stream stays paused";
    EXPECT_EQ(run.out->restart(), kWaveOk);
    EXPECT_EQ(run.sink.pull(10), std::vector<int16_t>(10, 1));
    EXPECT_EQ(run.out->close(), kWaveOk);
    testing::internal::GetCapturedStderr();
}

// Tune after tune on one device: closing the stream hands its buffers back and silences the
// sink but leaves it open, and the next open plays the new tune on it.
TEST(PulledQueuedWaveOutTest, TuneSwitchesKeepTheDeviceOpen)
{
    ScriptedSink sink;
    const std::unique_ptr<QueuedWaveOut> out = createPulledQueuedWaveOut(sink, "the intro tunes");
    for (int16_t tune = 1; tune <= 3; ++tune) {
        SCOPED_TRACE(tune);
        std::vector<int16_t> samples(100, tune);
        WaveHeader header{samples.data(), samples.size(), nullptr};
        std::atomic<int> notices{0};
        ASSERT_EQ(out->open([&](WaveHeader&) { ++notices; }), kWaveOk);
        ASSERT_EQ(out->write(header), kWaveOk);
        EXPECT_EQ(sink.pull(10), std::vector<int16_t>(10, tune));
        EXPECT_EQ(out->close(), kWaveOk);
        EXPECT_EQ(notices, 1) << "the buffer came back before close returned";
        EXPECT_TRUE(sink.isOpen());
        EXPECT_TRUE(sink.paused) << "silent between tunes";
    }
    EXPECT_EQ(sink.opens, 1);
}

// A ring of frames that count up, so the samples say where in the ring they came from.
std::vector<int16_t> countingRing(int frames)
{
    std::vector<int16_t> ring(size_t(frames) * 2);
    for (int frame = 0; frame < frames; ++frame) {
        ring[size_t(frame) * 2] = int16_t(frame);
        ring[size_t(frame) * 2 + 1] = int16_t(-frame);
    }
    return ring;
}

// No device at the open: the output opens all the same, the position follows the clock from
// the play on, the default device is tried once a second, and one that opens plays the ring
// from where the music is by then.
TEST(PulledLoopingWaveOutTest, WithoutADeviceAtTheOpenTheClockKeepsTimeUntilOneOpens)
{
    constexpr int kFrames = 44100;
    const std::vector<int16_t> ring = countingRing(kFrames);
    ScriptedSink sink;
    sink.refuse = true;
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> out = createPulledLoopingWaveOut(sink, clock, "the reader's music");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(out->open());
    out->play(ring.data(), kFrames * 4);
    clock.advance(0.5);
    EXPECT_EQ(out->position(), 22050u * 4);
    EXPECT_EQ(sink.opens, 1) << "no second try within a second";
    clock.advance(0.5);
    EXPECT_EQ(out->position(), 44100u * 4);
    EXPECT_EQ(sink.opens, 2);
    sink.refuse = false;
    clock.advance(0.25);
    out->position();
    EXPECT_EQ(sink.opens, 2);
    clock.advance(0.75);
    EXPECT_EQ(out->position(), 88200u * 4);
    EXPECT_EQ(sink.opens, 3);
    EXPECT_TRUE(sink.isOpen());
    EXPECT_EQ(sink.pull(2)[0], 0) << "two rings on: the ring's first frame";
    out->reset();
    out->close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quarnex: no sound for the reader's music: the test device: refused\n"
              "quarnex: sound for the reader's music is back\n");
}

// The device goes away while the ring plays: the position runs on with the clock, in silence,
// so the player keeps rendering and the note bars keep moving; the default device is tried
// again every second and, once it opens, plays the ring from where the music is now.
TEST(PulledLoopingWaveOutTest, ALostDeviceLeavesTheClockToKeepTimeUntilANewOneOpens)
{
    constexpr int kFrames = 44100;
    const std::vector<int16_t> ring = countingRing(kFrames);
    ScriptedSink sink;
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> out = createPulledLoopingWaveOut(sink, clock, "the reader's music");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(out->open());
    EXPECT_EQ(sink.channels, 2);
    out->play(ring.data(), kFrames * 4);
    std::vector<int16_t> played = sink.pull(200);
    EXPECT_EQ(played[198], 99);
    EXPECT_EQ(out->position(), 400u);

    sink.refuse = true;
    sink.lose();
    EXPECT_EQ(out->position(), 400u);  // lost now; the first try to reopen fails
    EXPECT_EQ(sink.opens, 2);
    clock.advance(0.1);
    EXPECT_EQ(out->position(), 400u + 4410u * 4);
    EXPECT_EQ(sink.opens, 2) << "no second try within a second";
    clock.advance(0.9);
    EXPECT_EQ(out->position(), 400u + 44100u * 4);
    EXPECT_EQ(sink.opens, 3);

    sink.refuse = false;
    clock.advance(1.0);
    const uint64_t position = out->position();
    EXPECT_EQ(position, 400u + 88200u * 4);
    EXPECT_EQ(sink.opens, 4);
    played = sink.pull(4);
    EXPECT_EQ(played[0], 100);
    EXPECT_EQ(played[2], 101);
    EXPECT_EQ(out->position(), position + 8);
    out->reset();
    out->close();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(log, "the sound device for the reader's music was lost"), 1) << log;
    EXPECT_EQ(count(log, "sound for the reader's music is back"), 1) << log;
}

TEST(PulledLoopingWaveOutTest, ResetSilencesAndAStoppedRingIsNotWatched)
{
    const std::vector<int16_t> ring = countingRing(100);
    ScriptedSink sink;
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> out = createPulledLoopingWaveOut(sink, clock, "the reader's music");
    ASSERT_TRUE(out->open());
    out->play(ring.data(), 100 * 4);
    EXPECT_EQ(sink.pull(300)[250], 25) << "the ring loops";
    out->reset();
    sink.paused = false;
    EXPECT_EQ(sink.pull(8), std::vector<int16_t>(8, 0));
    sink.lose();
    clock.advance(1);
    out->position();
    EXPECT_EQ(sink.opens, 1);
}

// Module after module on one device: closing stops the ring and silences the sink but leaves
// it open; the next ring plays from its start.
TEST(PulledLoopingWaveOutTest, ModuleSwitchesKeepTheDeviceOpen)
{
    const std::vector<int16_t> first = countingRing(100);
    const std::vector<int16_t> second(200, 7);
    ScriptedSink sink;
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> out = createPulledLoopingWaveOut(sink, clock, "the reader's music");
    ASSERT_TRUE(out->open());
    out->play(first.data(), 100 * 4);
    EXPECT_EQ(sink.pull(20)[18], 9);
    out->reset();
    out->close();
    EXPECT_TRUE(sink.isOpen());
    EXPECT_TRUE(sink.pull(4).empty()) << "silent between modules";
    ASSERT_TRUE(out->open());
    out->play(second.data(), 100 * 4);
    EXPECT_EQ(out->position(), 0u);
    EXPECT_EQ(sink.pull(4), std::vector<int16_t>(4, 7));
    EXPECT_EQ(out->position(), 8u);
    EXPECT_EQ(sink.opens, 1);
}

}  // namespace
}  // namespace quarnex
