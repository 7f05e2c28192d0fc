// The XM player: owns the loaded module and the replay state, renders 884-frame blocks into
// the looping ring on the output thread (or on the thread that drives a virtual clock), and
// answers the play-state queries from the records of the block being heard.
#include "xm/xm.h"

#include "platform/thread_priority.h"
#include "xm/loader.h"
#include "xm/mixer.h"
#include "xm/replay.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace quarnex {
namespace {

// Drives one replay along two paths that share the ring, the replay state and writeIndex. xmPlay
// fills the whole ring, starts the device and then refills blocks as the play position leaves
// them; startRender followed by renderBlock produces one block per call without the device. Both
// begin by rewinding, which needs a module from xmLoad. Block records and readIndex are atomic
// because the queries read them while the output thread renders; the replay and the module
// pointers are plain, so that thread is joined before they are replaced.
constexpr uint32_t kRingBytes = uint32_t(kXmRingFrames) * LoopingWaveOut::kBytesPerFrame;
constexpr float kInverseRate = 1.0f / kAudioRate;
constexpr auto kPollPeriod = std::chrono::milliseconds(5);

// A record packed into one word, so the queries read it whole while the renderer writes.
uint64_t packRecord(int order, int row, int32_t elapsed)
{
    // The casts keep each field inside its own bits: order in 0..7, row in 8..15, elapsed in
    // 16..47. Order 2, row 5 and 1000 ms give 2 + 5 * 256 + 1000 * 65536 = 65537282.
    return uint64_t(uint8_t(order)) | uint64_t(uint8_t(row)) << 8 | uint64_t(uint32_t(elapsed)) << 16;
}

XmPositionRecord unpackRecord(uint64_t word)
{
    return XmPositionRecord{.orderPosition = uint8_t(word), .row = uint8_t(word >> 8),
                            .elapsedMilliseconds = uint32_t(word >> 16)};
}

}  // namespace

struct XmPlayer::State {
    explicit State(LoopingWaveOut& d) : device(d), mix(2 * kXmBlockFrames), ring(2 * kXmRingFrames) {}

    void renderBlock();
    // The record of the block being heard; all zero when nothing plays.
    XmPositionRecord heardRecord() const;
    void outputStep();
    void outputThread();
    void stopPlayback();
    // Stops whatever plays and puts the replay at the start of the loaded module; false
    // without one.
    bool rewind();

    LoopingWaveOut& device;
    std::unique_ptr<const XmModule> loadedModule;
    // Null except between a successful xmPlay or startRender and the next stopPlayback; it points
    // into loadedModule, so it must be cleared before that is freed.
    const XmModule* activeModule = nullptr;  // the module the block renderer plays
    bool devicePlaying = false;
    XmReplay replay{};
    std::vector<float> mix;
    std::vector<int16_t> ring;
    std::array<std::atomic<uint64_t>, kXmRingBlocks> records{};
    // Next block to render; it belongs to whichever thread is rendering, so it needs no atomic.
    int writeIndex = 0;
    std::atomic<int> readIndex{0};
    std::atomic<bool> stopRequested{false};
    std::thread thread;
};

// Ticks and blocks have different lengths, so a tick may span blocks and its rest is carried in
// samplesLeftInTick. With 882 samples per tick, a block that starts on a tick mixes 882 frames,
// then 2 of the next tick, and leaves 880. samplesPerTick must be above zero, or the loop makes no
// progress.
void XmPlayer::State::renderBlock()
{
    const XmModule& module = *activeModule;
    const int b = writeIndex;
    float* out = mix.data();
    std::fill(mix.begin(), mix.end(), 0.0f);
    int done = 0;
    int left = replay.samplesLeftInTick;
    while (done < kXmBlockFrames) {
        if (left == 0) {
            playerTick(module, replay);
            left = replay.samplesPerTick;
        }
        const int n = std::min(left, kXmBlockFrames - done);
        mixVoices(replay.voices, out + 2 * done, n);
        done += n;
        left -= n;
        // The single-precision inverse rate makes 882 frames count 19 ms and 884 count 20.
        replay.elapsedMilliseconds += int32_t(n * double(kInverseRate) * 1000.0);
    }
    // Stored after the block's last tick has run, so the record names the row reached by the end
    // of the block, not the one at its start.
    records[size_t(b)].store(packRecord(replay.orderPosition, replay.row, replay.elapsedMilliseconds),
                             std::memory_order_release);
    replay.samplesLeftInTick = left;
    floatToPcm16(ring.data() + size_t(b) * 2 * kXmBlockFrames, out, kXmBlockFrames);
    writeIndex = (b + 1) % kXmRingBlocks;
}

XmPositionRecord XmPlayer::State::heardRecord() const
{
    // Both members are plain and change in load, play and stop calls, so queries belong on the
    // thread that makes those calls.
    if (!loadedModule || !devicePlaying)
        return {};
    const int index = readIndex.load(std::memory_order_acquire);
    return unpackRecord(records[size_t(index)].load(std::memory_order_acquire));
}

void XmPlayer::State::outputStep()
{
    const uint64_t frames = device.position() / LoopingWaveOut::kBytesPerFrame;
    const int playingBlock = int(frames % kXmRingFrames) / kXmBlockFrames;
    // Refills the blocks the device has left and stops at the one it is in. At frame 2000 of the
    // ring the playing block is 2000 / 884 = 2, so with writeIndex at 0, blocks 0 and 1 are
    // rendered anew.
    while (writeIndex != playingBlock) {
        renderBlock();
        readIndex.store((readIndex.load(std::memory_order_relaxed) + 1) % kXmRingBlocks,
                        std::memory_order_release);
    }
}

void XmPlayer::State::outputThread()
{
    while (!stopRequested.load(std::memory_order_acquire)) {
        outputStep();
        std::this_thread::sleep_for(kPollPeriod);
    }
}

void XmPlayer::State::stopPlayback()
{
    // The thread must have ended before anything below is touched, since it uses the replay, the
    // ring and activeModule. It isn't joinable when the device drives the steps or nothing was
    // started.
    stopRequested.store(true, std::memory_order_release);
    if (thread.joinable())
        thread.join();
    if (devicePlaying) {
        device.driveOutputStep(nullptr);
        device.reset();
        device.close();
        devicePlaying = false;
    }
    activeModule = nullptr;
    for (auto& record : records)
        record.store(0, std::memory_order_relaxed);
    // Both indices return to 0 together because outputStep moves them in pairs, and xmPlay relies
    // on starting at block 0 to fill the whole ring.
    writeIndex = 0;
    readIndex.store(0, std::memory_order_release);
}

bool XmPlayer::State::rewind()
{
    if (!loadedModule)
        return false;
    stopPlayback();
    resetPlayback(*loadedModule, replay);
    return true;
}

XmPlayer::XmPlayer(LoopingWaveOut& device) : state_(std::make_unique<State>(device)) {}

XmPlayer::~XmPlayer()
{
    xmUnload();
}

int XmPlayer::xmLoad(const uint8_t* image, size_t size)
{
    // The old module goes first, so a null or refused image leaves the player with none.
    xmUnload();
    if (!image)
        return 0;
    state_->loadedModule = loadModule(std::span(image, size));
    return state_->loadedModule ? 1 : 0;
}

void XmPlayer::xmUnload()
{
    if (!state_->loadedModule)
        return;
    state_->stopPlayback();
    state_->loadedModule.reset();
}

int XmPlayer::xmPlay()
{
    State& s = *state_;
    // Rewinding comes first because it closes a device that is still playing before it is opened
    // again.
    if (!s.rewind() || !s.device.open())
        return 0;
    s.activeModule = s.loadedModule.get();
    s.devicePlaying = true;
    // The test comes after the render since writeIndex starts at 0; it is 0 again once every block
    // has been filled.
    do
        s.renderBlock();
    while (s.writeIndex != 0);
    s.device.play(s.ring.data(), kRingBytes);
    // Rewinding left this flag set; a thread started before it is cleared could exit at once.
    s.stopRequested.store(false, std::memory_order_release);
    // A true result means the device calls the step itself, so no thread is started.
    if (!s.device.driveOutputStep([&s] { s.outputStep(); })) {
        s.thread = std::thread([&s] { s.outputThread(); });
        requestTimeCriticalPriority(s.thread);
    }
    return 1;
}

int XmPlayer::xmStop()
{
    if (!state_->loadedModule)
        return 0;
    state_->stopPlayback();
    return 1;
}

int XmPlayer::xmOrder()
{
    return state_->heardRecord().orderPosition;
}

int XmPlayer::xmRow()
{
    return state_->heardRecord().row;
}

int XmPlayer::xmTime()
{
    return int(state_->heardRecord().elapsedMilliseconds);
}

int XmPlayer::xmChannels()
{
    return state_->loadedModule ? state_->loadedModule->numberOfChannels : 0;
}

uint16_t XmPlayer::xmCell(int channel)
{
    const XmModule* module = state_->loadedModule.get();
    if (!module || channel < 0 || channel >= module->numberOfChannels)
        return 0;
    const XmPositionRecord position = state_->heardRecord();
    const PatternCell* cells = rowCells(*module, position.orderPosition, position.row);
    if (!cells)
        return 0;
    // Note in the low byte, instrument in the high: note 49 with instrument 3 gives 49 + 768 =
    // 817.
    return uint16_t(cells[channel].note + 256 * cells[channel].instrument);
}

int XmPlayer::startRender()
{
    State& s = *state_;
    if (!s.rewind())
        return 0;
    s.activeModule = s.loadedModule.get();
    return 1;
}

XmPositionRecord XmPlayer::renderBlock(int16_t* out)
{
    State& s = *state_;
    // Refused while the device plays, because the output step is then using the same replay and
    // ring; out is left untouched.
    if (!s.activeModule || s.devicePlaying)
        return {};
    // Kept because rendering moves writeIndex on to the next block.
    const int b = s.writeIndex;
    s.renderBlock();
    const int16_t* block = s.ring.data() + size_t(b) * 2 * kXmBlockFrames;
    std::copy(block, block + 2 * kXmBlockFrames, out);
    return unpackRecord(s.records[size_t(b)].load(std::memory_order_relaxed));
}

}  // namespace quarnex
