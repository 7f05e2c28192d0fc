// The XM ring on waveOut: one buffer that the device plays in an endless loop until reset, and
// its play position in bytes.
#include "platform/platform_win32.h"

#include <windows.h>

#include <cstdio>

namespace quarnex {

uint64_t WrappingCounter::extend(uint32_t reading)
{
    total_ += static_cast<uint32_t>(reading - last_);
    last_ = reading;
    return total_;
}

namespace {

class Win32LoopingWaveOut final : public LoopingWaveOut {
public:
    bool driveOutputStep(OutputStep) override { return false; }
    ~Win32LoopingWaveOut() override
    {
        reset();
        if (handle_ != nullptr)
            waveOutClose(handle_);
    }

    bool open() override
    {
        if (handle_ != nullptr)
            return true;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = kBytesPerFrame;
        format.nAvgBytesPerSec = kRate * kBytesPerFrame;
        const MMRESULT result = waveOutOpen(&handle_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
        if (result != MMSYSERR_NOERROR) {
            char text[MAXERRORLENGTH] = {};
            waveOutGetErrorTextA(result, text, sizeof text);
            std::fprintf(stderr, "quarnex: no sound for the reader's music: cannot open the default output device: %s\n",
                         text);
            handle_ = nullptr;
            return false;
        }
        return true;
    }

    void play(const int16_t* ring, uint32_t bytes) override
    {
        if (handle_ == nullptr || bytes < uint32_t(kBytesPerFrame))
            return;
        reset();
        header_ = WAVEHDR{};
        // The device only reads the ring.
        header_.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(ring));
        header_.dwBufferLength = bytes - bytes % kBytesPerFrame;
        header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
        header_.dwLoops = 0xFFFFFFFF;
        if (waveOutPrepareHeader(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR)
            return;
        // Preparing keeps the loop flags; the write starts the device at the ring's start.
        header_.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
        if (waveOutWrite(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            waveOutUnprepareHeader(handle_, &header_, sizeof header_);
            return;
        }
        counter_.restart();
        playing_ = true;
    }

    uint64_t position() override
    {
        if (!playing_)
            return 0;
        MMTIME time{};
        time.wType = TIME_BYTES;
        if (waveOutGetPosition(handle_, &time, sizeof time) != MMSYSERR_NOERROR)
            return counter_.extend(last_);
        // A device that cannot count bytes answers in another unit.
        if (time.wType == TIME_BYTES)
            last_ = time.u.cb;
        else if (time.wType == TIME_SAMPLES)
            last_ = time.u.sample * uint32_t(kBytesPerFrame);
        else if (time.wType == TIME_MS)
            last_ = static_cast<uint32_t>(uint64_t(time.u.ms) * kRate / 1000 * kBytesPerFrame);
        return counter_.extend(last_);
    }

    void reset() override
    {
        if (handle_ == nullptr || !playing_)
            return;
        waveOutReset(handle_);
        waveOutUnprepareHeader(handle_, &header_, sizeof header_);
        playing_ = false;
        last_ = 0;
    }

    // Ends the player's use; the device stays open for the next module.
    void close() override { reset(); }

private:
    HWAVEOUT handle_ = nullptr;
    WAVEHDR header_{};
    bool playing_ = false;
    uint32_t last_ = 0;
    WrappingCounter counter_;
};

}  // namespace

std::unique_ptr<LoopingWaveOut> createWin32LoopingWaveOut()
{
    return std::make_unique<Win32LoopingWaveOut>();
}

}  // namespace quarnex
