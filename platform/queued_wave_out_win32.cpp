// The SID stream on waveOut. Written buffers wait in a fixed list of slots, in writing order;
// the device marks each one done and signals the event, and the notifier thread takes the done
// buffers from the front of the list and hands them back. The device is opened at the first
// open and closed with the output: closing the stream resets it and hands the buffers back, so
// a tune switch never waits for the system to close and open a device. Without a device the
// buffers wait in the list and the notifier tries the default device every second.
#include "platform/platform_win32.h"
#include "platform/sound_retry.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace quarnex {

namespace {

constexpr int kSlots = 16;
// How often the notifier looks at the list when the device signals nothing.
constexpr DWORD kWatchPeriodMs = 100;

int waveResultOf(MMRESULT result)
{
    switch (result) {
    case MMSYSERR_NOERROR: return kWaveOk;
    case MMSYSERR_BADDEVICEID:
    case MMSYSERR_NODRIVER:
    case MMSYSERR_ALLOCATED: return kWaveNoDevice;
    case MMSYSERR_INVALHANDLE: return kWaveInvalidHandle;
    default: return kWaveFailed;
    }
}

void reportFailure(const char* step, MMRESULT result)
{
    char text[MAXERRORLENGTH] = {};
    waveOutGetErrorTextA(result, text, sizeof text);
    std::fprintf(stderr, "quarnex: no sound for the intro tunes: %s: %s\n", step, text);
}

class Win32QueuedWaveOut final : public QueuedWaveOut {
public:
    explicit Win32QueuedWaveOut(const OutputGain* gain)
        : gain_(gain), event_(CreateEventA(nullptr, FALSE, FALSE, nullptr))
    {
    }
    ~Win32QueuedWaveOut() override
    {
        close();
        if (handle_ != nullptr)
            waveOutClose(handle_);
        if (event_ != nullptr)
            CloseHandle(event_);
    }

    int open(DoneNotice notice) override
    {
        if (attached_ || event_ == nullptr)
            return kWaveFailed;
        bool haveDevice = false;
        {
            std::lock_guard lock(mutex_);
            // While a device is missing the notifier keeps trying; a new tune does not add a try.
            if (handle_ == nullptr && !missing_ && !openDevice(true)) {
                missing_ = true;
                nextTry_ = GetTickCount64() + kRetryMs;
            }
            haveDevice = handle_ != nullptr;
            if (haveDevice)
                waveOutRestart(handle_);
            paused_ = false;
        }
        notice_ = std::move(notice);
        stopping_.store(false);
        attached_ = true;
        notifier_ = std::thread([this] { deliverNotices(); });
        return haveDevice ? kWaveOk : kWaveWaitingForDevice;
    }

    int pause() override { return setPaused(true); }
    int restart() override { return setPaused(false); }

    // Without a device the buffer waits in its slot until one opens.
    int write(WaveHeader& header) override
    {
        std::lock_guard lock(mutex_);
        if (!attached_ || stopping_.load())
            return kWaveInvalidHandle;
        if (count_ == kSlots)
            return kWaveFailed;
        Slot& slot = slots_[(first_ + count_) % kSlots];
        slot.header = &header;
        slot.data = WAVEHDR{};
        // The device only reads the samples.
        slot.data.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(header.samples));
        if (gain_ != nullptr && !gain_->unity()) {
            // Grows to the largest buffer once, then is reused.
            if (slot.scaled.size() < header.sampleCount)
                slot.scaled.resize(header.sampleCount);
            gain_->apply(header.samples, slot.scaled.data(), header.sampleCount);
            slot.data.lpData = reinterpret_cast<LPSTR>(slot.scaled.data());
        }
        slot.data.dwBufferLength = static_cast<DWORD>(header.sampleCount * sizeof(int16_t));
        slot.written = false;
        if (handle_ != nullptr) {
            const MMRESULT result = writeSlot(slot);
            if (result != MMSYSERR_NOERROR)
                return waveResultOf(result);
        }
        ++count_;
        return kWaveOk;
    }

    // The device marks every written buffer done, and so do we the waiting ones; the notifier
    // hands them back.
    int reset() override
    {
        if (!attached_)
            return kWaveInvalidHandle;
        std::lock_guard lock(mutex_);
        return handBackAll();
    }

    // Detaches the stream: every buffer comes back before this returns; the device stays open.
    int close() override
    {
        if (!attached_)
            return kWaveInvalidHandle;
        int result = kWaveOk;
        {
            std::lock_guard lock(mutex_);
            result = handBackAll();
        }
        stopping_.store(true);
        SetEvent(event_);
        notifier_.join();
        attached_ = false;
        notice_ = nullptr;
        return result;
    }

private:
    static constexpr ULONGLONG kRetryMs = ULONGLONG(kSoundRetrySeconds * 1000);

    struct Slot {
        WAVEHDR data{};
        WaveHeader* header = nullptr;
        bool written = false;         // to the device; a waiting buffer is not
        std::vector<int16_t> scaled;  // the samples with the gain, when it is not unity
    };

    // Opens the default device; a failure gives a line on stderr when report is set.
    bool openDevice(bool report)
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kSampleRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = kSampleRate * 2;
        HWAVEOUT handle = nullptr;
        const MMRESULT result = waveOutOpen(&handle, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event_), 0,
                                            CALLBACK_EVENT);
        if (result != MMSYSERR_NOERROR) {
            if (report)
                reportFailure("cannot open the default output device", result);
            return false;
        }
        handle_ = handle;
        return true;
    }

    // Caller holds mutex_.
    MMRESULT writeSlot(Slot& slot)
    {
        MMRESULT result = waveOutPrepareHeader(handle_, &slot.data, sizeof slot.data);
        if (result == MMSYSERR_NOERROR) {
            result = waveOutWrite(handle_, &slot.data, sizeof slot.data);
            if (result != MMSYSERR_NOERROR)
                waveOutUnprepareHeader(handle_, &slot.data, sizeof slot.data);
        }
        slot.written = result == MMSYSERR_NOERROR;
        return result;
    }

    int setPaused(bool paused)
    {
        if (!attached_)
            return kWaveInvalidHandle;
        std::lock_guard lock(mutex_);
        paused_ = paused;
        if (handle_ == nullptr)
            return kWaveOk;
        return waveResultOf(paused ? waveOutPause(handle_) : waveOutRestart(handle_));
    }

    // Caller holds mutex_.
    int handBackAll()
    {
        for (int i = 0; i < count_; ++i) {
            Slot& slot = slots_[(first_ + i) % kSlots];
            if (!slot.written)
                slot.data.dwFlags |= WHDR_DONE;
        }
        SetEvent(event_);
        return handle_ != nullptr ? waveResultOf(waveOutReset(handle_)) : kWaveOk;
    }

    // Every kRetryMs while there is no device: the default device is tried, and the waiting
    // buffers go to it in their order.
    void keepDeviceAlive()
    {
        std::lock_guard lock(mutex_);
        if (handle_ != nullptr || stopping_.load() || GetTickCount64() < nextTry_)
            return;
        if (!openDevice(false)) {
            nextTry_ = GetTickCount64() + kRetryMs;
            return;
        }
        missing_ = false;
        if (paused_)
            waveOutPause(handle_);
        // A buffer that a reset has marked done goes back without being played.
        for (int i = 0; i < count_; ++i) {
            Slot& slot = slots_[(first_ + i) % kSlots];
            if ((slot.data.dwFlags & WHDR_DONE) == 0)
                writeSlot(slot);
        }
        std::fprintf(stderr, "quarnex: sound for the intro tunes is back\n");
    }

    // Hands back the done buffers at the front of the list, in writing order; after close has
    // reset the device, every buffer is done, and the thread ends once all are handed back.
    void deliverNotices()
    {
        for (;;) {
            WaitForSingleObject(event_, kWatchPeriodMs);
            for (;;) {
                WaveHeader* done = nullptr;
                {
                    std::lock_guard lock(mutex_);
                    if (count_ == 0)
                        break;
                    Slot& front = slots_[first_];
                    // The device sets the flag from its own thread.
                    const DWORD flags = *static_cast<volatile DWORD*>(&front.data.dwFlags);
                    if ((flags & WHDR_DONE) == 0)
                        break;
                    if (front.written)
                        waveOutUnprepareHeader(handle_, &front.data, sizeof front.data);
                    done = front.header;
                    first_ = (first_ + 1) % kSlots;
                    --count_;
                }
                notice_(*done);
            }
            if (stopping_.load()) {
                std::lock_guard lock(mutex_);
                if (count_ == 0)
                    return;
            }
            keepDeviceAlive();
        }
    }

    const OutputGain* gain_;
    HANDLE event_ = nullptr;
    HWAVEOUT handle_ = nullptr;  // set by open or, once a missing device appears, the notifier
    bool attached_ = false;      // a stream is using the device
    // No device since a failed open, reported once; cleared when one opens.
    bool missing_ = false;
    bool paused_ = false;
    ULONGLONG nextTry_ = 0;
    DoneNotice notice_;
    std::thread notifier_;
    std::atomic<bool> stopping_{false};
    // Guards the slots, the handle and the pause; the device writes only the slots' flags.
    std::mutex mutex_;
    Slot slots_[kSlots];
    int first_ = 0;
    int count_ = 0;
};

}  // namespace

std::unique_ptr<QueuedWaveOut> createWin32QueuedWaveOut(const OutputGain* gain)
{
    return std::make_unique<Win32QueuedWaveOut>(gain);
}

}  // namespace quarnex
