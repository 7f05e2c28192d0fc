// The SID stream on waveOut. Written buffers wait in a fixed list of slots, in writing order;
// the device marks each one done and signals the event, and the notifier thread takes the done
// buffers from the front of the list and hands them back. The device is opened at the first
// open and closed with the output: closing the stream resets it and hands the buffers back, so
// a tune switch never waits for the system to close and open a device.
#include "platform/platform_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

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
    Win32QueuedWaveOut() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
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
        if (handle_ == nullptr) {
            const int opened = openDevice();
            if (opened != kWaveOk)
                return opened;
        } else {
            waveOutRestart(handle_);
        }
        notice_ = std::move(notice);
        stopping_.store(false);
        attached_ = true;
        notifier_ = std::thread([this] { deliverNotices(); });
        return kWaveOk;
    }

    int pause() override { return attached_ ? waveResultOf(waveOutPause(handle_)) : kWaveInvalidHandle; }
    int restart() override { return attached_ ? waveResultOf(waveOutRestart(handle_)) : kWaveInvalidHandle; }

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
        slot.data.dwBufferLength = static_cast<DWORD>(header.sampleCount * sizeof(int16_t));
        MMRESULT result = waveOutPrepareHeader(handle_, &slot.data, sizeof slot.data);
        if (result == MMSYSERR_NOERROR) {
            result = waveOutWrite(handle_, &slot.data, sizeof slot.data);
            if (result != MMSYSERR_NOERROR)
                waveOutUnprepareHeader(handle_, &slot.data, sizeof slot.data);
        }
        if (result != MMSYSERR_NOERROR)
            return waveResultOf(result);
        ++count_;
        return kWaveOk;
    }

    // The device marks every written buffer done; the notifier hands them back.
    int reset() override { return attached_ ? waveResultOf(waveOutReset(handle_)) : kWaveInvalidHandle; }

    // Detaches the stream: every buffer comes back before this returns; the device stays open.
    int close() override
    {
        if (!attached_)
            return kWaveInvalidHandle;
        const MMRESULT result = waveOutReset(handle_);
        stopping_.store(true);
        SetEvent(event_);
        notifier_.join();
        attached_ = false;
        notice_ = nullptr;
        return waveResultOf(result);
    }

private:
    // Opens the default device, reporting a failure on stderr.
    int openDevice()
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
            reportFailure("cannot open the default output device", result);
            return waveResultOf(result);
        }
        handle_ = handle;
        return kWaveOk;
    }

    struct Slot {
        WAVEHDR data{};
        WaveHeader* header = nullptr;
    };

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
        }
    }

    HANDLE event_ = nullptr;
    HWAVEOUT handle_ = nullptr;
    bool attached_ = false;  // a stream is using the device
    DoneNotice notice_;
    std::thread notifier_;
    std::atomic<bool> stopping_{false};
    // Guards the slots; the device writes only their flags.
    std::mutex mutex_;
    Slot slots_[kSlots];
    int first_ = 0;
    int count_ = 0;
};

}  // namespace

std::unique_ptr<QueuedWaveOut> createWin32QueuedWaveOut()
{
    return std::make_unique<Win32QueuedWaveOut>();
}

}  // namespace quarnex
