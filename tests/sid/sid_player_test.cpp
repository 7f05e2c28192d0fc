/*
 * Checks how the tune player feeds a queued audio device: which calls it makes and in what order,
 * what the buffers contain and which errors reach the user. The player opens the device, pauses
 * it, queues two buffers of eight frames and refills a buffer whenever the device hands it back. A
 * recording device makes these hand-backs explicit and runs the refill on the test's own thread,
 * so results can be checked straight after the call. The last test uses the headless device
 * instead and lets a virtual clock decide when buffers are done.
 */
#include "platform/headless_wave_out.h"
#include "sid/sid.h"
#include "tests/sid/tune_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// A device that records every call and every written buffer's samples, and hands buffers
// back only when the test says so.
class RecordingWaveOut final : public QueuedWaveOut {
public:
    int open(DoneNotice notice) override
    {
        calls.push_back("open");
        // A plain failure leaves the notice unset, as a device that did not open has nothing to
        // hand back. With openAnyway the device opens and still returns the error code, so both
        // outcomes can be tested.
        if (openResult != kWaveOk && !openAnyway)
            return openResult;
        notice_ = std::move(notice);
        return openResult;
    }
    int pause() override { return record("pause"); }
    int restart() override { return record("restart"); }
    int write(WaveHeader& header) override
    {
        // The attempt is recorded even when it fails. The samples are copied at this moment
        // because the player fills the same buffer again later, while the header itself stays the
        // player's and is queued by pointer.
        calls.push_back("write");
        if (writeResult != kWaveOk)
            return writeResult;
        written.emplace_back(header.samples, header.samples + header.sampleCount);
        queued.push_back(&header);
        return kWaveOk;
    }
    int reset() override
    {
        calls.push_back("reset");
        handBackAll();
        return kWaveOk;
    }
    int close() override
    {
        calls.push_back("close");
        handBackAll();
        return kWaveOk;
    }
    // The device has played the oldest queued buffer.
    void finishOne()
    {
        // The queue must not be empty here. The header leaves the queue before the notice is
        // given, because the player may queue the same header again from inside it.
        WaveHeader* header = queued.front();
        queued.erase(queued.begin());
        notice_(*header);
    }

    int openResult = kWaveOk;
    bool openAnyway = false;  // open with openResult all the same
    int writeResult = kWaveOk;
    std::vector<std::string> calls;
    std::vector<std::vector<int16_t>> written;
    std::vector<WaveHeader*> queued;

private:
    int record(const char* name)
    {
        calls.push_back(name);
        return kWaveOk;
    }
    void handBackAll()
    {
        // Comes to an end because the player does not queue a buffer again while it is stopping; a
        // refill from inside the notice would keep this loop going.
        while (!queued.empty())
            finishOne();
    }
    DoneNotice notice_;
};

struct ErrorLog {
    std::vector<std::string> texts;
    ErrorBox box()
    {
        // The box keeps a pointer to this log, so the log has to outlive the player that holds the
        // box. The tests declare it before the player for that reason.
        return [this](std::string_view text) { texts.emplace_back(text); };
    }
};

// Computes the expected samples with an emulator of its own, independent of the player. Frame
// numbers start at 1 and both ends are included: 9 and 16 return eight frames. The earlier frames
// must be rendered as well, since the tune's state builds up from one to the next, and are then
// dropped.
std::vector<int16_t> framesAfterInit(const Bytes& image, int song, int first, int last)
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(image.data(), image.size());
    emulator->initTune(uint8_t(song));
    std::vector<int16_t> samples(last * SidEmulator::kFrameSamples);
    for (int frame = 0; frame < last; ++frame)
        emulator->renderFrame(samples.data() + frame * SidEmulator::kFrameSamples,
                              SidEmulator::kFrameSamples);
    return std::vector<int16_t>(samples.begin() + (first - 1) * SidEmulator::kFrameSamples,
                                samples.end());
}

TEST(SidPlayer, BuffersHoldConsecutiveFramesAfterInit)
{
    const Bytes image = readTune(11);
    RecordingWaveOut device;
    ErrorLog errors;
    SidPlayer player(device, errors.box());
    player.sidPlay(image.data(), image.size(), 3);
    // The pause stands before both writes, so nothing sounds until sidResume.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"open", "pause", "write", "write"}));
    ASSERT_EQ(device.written.size(), 2u);
    EXPECT_EQ(device.written[0], framesAfterInit(image, 3, 1, 8)) << "buffer A: frames 1..8";
    EXPECT_EQ(device.written[1], framesAfterInit(image, 3, 9, 16)) << "buffer B: frames 9..16";

    player.sidResume();
    // Handing back buffer A runs the refill before this call returns. The third buffer must go on
    // at frame 17, right after buffer B, with no frame lost or played twice.
    device.finishOne();
    ASSERT_EQ(device.written.size(), 3u);
    EXPECT_EQ(device.written[2], framesAfterInit(image, 3, 17, 24)) << "first refill: 17..24";
    EXPECT_TRUE(errors.texts.empty());
}

TEST(SidPlayer, StopHandsBackBothBuffersWithoutRefillAndClosesOnce)
{
    const Bytes image = readTune(1);
    RecordingWaveOut device;
    ErrorLog errors;
    SidPlayer player(device, errors.box());
    player.sidPlay(image.data(), image.size(), 0);
    player.sidResume();
    player.sidStop();
    EXPECT_EQ(device.written.size(), 2u) << "no returned buffer is refilled";
    EXPECT_TRUE(device.queued.empty());
    // After the first stop the device is closed, so neither another stop nor a resume may reach
    // it. The call list below ends with a single reset and close.
    player.sidStop();
    player.sidResume();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"open", "pause", "write", "write", "restart",
                                                      "reset", "close"}));
}

TEST(SidPlayer, DeviceErrorsShowTheErrorBox)
{
    const Bytes image = readTune(1);
    {
        RecordingWaveOut device;
        device.openResult = kWaveNoDevice;
        ErrorLog errors;
        SidPlayer player(device, errors.box());
        player.sidPlay(image.data(), image.size(), 0);
        // With the open failed there is no stream, and resume and stop must leave the device
        // alone: open remains the one recorded call.
        player.sidResume();
        player.sidStop();
        EXPECT_EQ(device.calls, (std::vector<std::string>{"open"}));
        EXPECT_EQ(errors.texts, (std::vector<std::string>{std::string(waveErrorText(kWaveNoDevice))}));
    }
    {
        // Open, but waiting for a device: the box, and the buffers queued to play when it comes.
        RecordingWaveOut device;
        device.openResult = kWaveWaitingForDevice;
        device.openAnyway = true;
        ErrorLog errors;
        SidPlayer player(device, errors.box());
        player.sidPlay(image.data(), image.size(), 0);
        EXPECT_EQ(device.calls, (std::vector<std::string>{"open", "pause", "write", "write"}));
        EXPECT_EQ(errors.texts, (std::vector<std::string>{"No audio output device is available."}));
        player.sidResume();
        device.finishOne();
        EXPECT_EQ(device.written.size(), 3u) << "refilled as ever";
    }
    {
        RecordingWaveOut device;
        device.writeResult = kWaveFailed;
        ErrorLog errors;
        SidPlayer player(device, errors.box());
        player.sidPlay(image.data(), image.size(), 0);
        // A failed first write does not keep the player from trying the second buffer, so both
        // failures are reported.
        EXPECT_EQ(errors.texts.size(), 2u) << "one box per failed queueing";
    }
}

TEST(SidPlayer, HeadlessDeviceFollowsTheVirtualClock)
{
    const Bytes image = readTune(2);
    VirtualClock clock;
    const std::unique_ptr<QueuedWaveOut> device = createHeadlessQueuedWaveOut(clock);
    ErrorLog errors;
    int refills = 0;
    // Passes the calls on to the headless device and counts the writes. The two buffers queued by
    // sidPlay are included, which is why the count starts at 2 and not at 0.
    class CountingWaveOut final : public QueuedWaveOut {
    public:
        CountingWaveOut(QueuedWaveOut& inner, int& writes) : inner_(inner), writes_(writes) {}
        int open(DoneNotice notice) override { return inner_.open(std::move(notice)); }
        int pause() override { return inner_.pause(); }
        int restart() override { return inner_.restart(); }
        int write(WaveHeader& header) override
        {
            ++writes_;
            return inner_.write(header);
        }
        int reset() override { return inner_.reset(); }
        int close() override { return inner_.close(); }

    private:
        QueuedWaveOut& inner_;
        int& writes_;
    } counting(*device, refills);
    SidPlayer player(counting, errors.box());
    player.sidPlay(image.data(), image.size(), 0);
    clock.advance(1.0);
    EXPECT_EQ(refills, 2) << "paused: nothing is played or refilled";
    player.sidResume();
    clock.advance(0.159);
    // The second spent paused does not count. Playing time is now 159 ms, one short of the 160 ms
    // that eight frames last.
    EXPECT_EQ(refills, 2);
    clock.advance(0.002);
    EXPECT_EQ(refills, 3) << "buffer A played after 160 ms";
    for (int step = 0; step < 100; ++step)
        clock.advance(0.01);
    // Playing time is now 1.161 s, which is 7 whole buffers of 160 ms. With the two initial writes
    // that makes 9.
    EXPECT_EQ(refills, 3 + 6) << "one refill per 160 ms";
    player.sidStop();
    clock.advance(1.0);
    EXPECT_EQ(refills, 9);
    EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace quarnex
