// The XM ring on waveOut: one buffer that the device plays in an endless loop until reset, and
// its play position in bytes; without a device the position follows the clock until one opens.
#include "platform/platform_win32.h"
#include "platform/sound_retry.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace quarnex {

uint64_t WrappingCounter::extend(uint32_t reading)
{
    // Unsigned subtraction gives the forward distance even across a wrap: from 0xFFFFFFF0 to 0x10
    // it adds 32. An equal reading adds nothing.
    total_ += static_cast<uint32_t>(reading - last_);
    last_ = reading;
    return total_;
}

namespace {

class Win32LoopingWaveOut final : public LoopingWaveOut {
public:
    explicit Win32LoopingWaveOut(const OutputGain* gain) : gain_(gain) {}
    bool driveOutputStep(OutputStep) override { return false; }
    ~Win32LoopingWaveOut() override
    {
        reset();
        if (handle_ != nullptr)
            waveOutClose(handle_);
    }

    // Without a device the output opens all the same and keeps time by the clock.
    bool open() override
    {
        if (handle_ != nullptr || missing_)
            return true;
        if (!openDevice(true)) {
            missing_ = true;
            nextTry_ = seconds() + kSoundRetrySeconds;
        }
        return true;
    }

    void play(const int16_t* ring, uint32_t bytes) override
    {
        if (bytes < uint32_t(kBytesPerFrame))
            return;
        reset();
        ring_ = ring;
        ringBytes_ = bytes - bytes % kBytesPerFrame;
        if (gain_ != nullptr)
            scaledRing_.assign(ringBytes_ / sizeof(int16_t), 0);
        base_ = 0;
        silentSince_ = seconds();
        silentPlayed_ = 0;
        playing_ = handle_ == nullptr || startRing();
    }

    uint64_t position() override
    {
        if (!playing_)
            return 0;
        if (handle_ == nullptr)
            return positionWithoutDevice();
        MMTIME time{};
        time.wType = TIME_BYTES;
        if (waveOutGetPosition(handle_, &time, sizeof time) != MMSYSERR_NOERROR)
            return base_ + counter_.extend(last_);
        // A device that cannot count bytes answers in another unit.
        if (time.wType == TIME_BYTES)
            last_ = time.u.cb;
        else if (time.wType == TIME_SAMPLES)
            last_ = time.u.sample * uint32_t(kBytesPerFrame);
        else if (time.wType == TIME_MS)
            last_ = static_cast<uint32_t>(uint64_t(time.u.ms) * kRate / 1000 * kBytesPerFrame);
        const uint64_t played = base_ + counter_.extend(last_);
        keepScaledRing(played);
        return played;
    }

    void reset() override
    {
        if (!playing_)
            return;
        if (handle_ != nullptr) {
            waveOutReset(handle_);
            waveOutUnprepareHeader(handle_, &header_, sizeof header_);
        }
        playing_ = false;
        last_ = 0;
    }

    // Ends the player's use; the device stays open for the next module.
    void close() override { reset(); }

private:
    static double seconds()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Opens the default device; a failure gives a line on stderr when report is set.
    bool openDevice(bool report)
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = kBytesPerFrame;
        format.nAvgBytesPerSec = kRate * kBytesPerFrame;
        const MMRESULT result = waveOutOpen(&handle_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
        if (result != MMSYSERR_NOERROR) {
            if (report) {
                char text[MAXERRORLENGTH] = {};
                waveOutGetErrorTextA(result, text, sizeof text);
                std::fprintf(stderr,
                             "quarnex: no sound for the reader's music: cannot open the default output device: %s\n",
                             text);
            }
            handle_ = nullptr;
            return false;
        }
        return true;
    }

    // The player renders each block again right after the device has played it, so what lies
    // this far behind the play position is the next pass's sound.
    static constexpr uint64_t kScaledLag = uint64_t(kRate / 4) * kBytesPerFrame;

    // Copies ring bytes [from, to) (counted through the passes) through the gain.
    void copyScaled(uint64_t from, uint64_t to)
    {
        while (from < to) {
            const uint32_t at = uint32_t(from % ringBytes_);
            const uint32_t n = uint32_t((std::min)(to - from, uint64_t(ringBytes_ - at)));
            gain_->apply(ring_ + at / sizeof(int16_t), scaledRing_.data() + at / sizeof(int16_t), n / sizeof(int16_t));
            from += n;
        }
    }

    // Brings the scaled copy up to a little behind the play position, or all of it anew when the
    // gain has changed.
    void keepScaledRing(uint64_t played)
    {
        if (gain_ == nullptr)
            return;
        const int gain = gain_->muted() ? 0 : gain_->volume();
        if (gain != scaledGain_) {
            scaledGain_ = gain;
            copyScaled(0, ringBytes_);
        }
        if (played < kScaledLag)
            return;
        const uint64_t upTo = played - kScaledLag;
        if (upTo > scaledUpTo_)
            copyScaled((std::max)(scaledUpTo_, upTo > ringBytes_ ? upTo - ringBytes_ : 0), upTo);
        scaledUpTo_ = upTo;
    }

    // The device plays the ring from its start, round and round.
    bool startRing()
    {
        const int16_t* played = ring_;
        if (gain_ != nullptr) {
            scaledGain_ = gain_->muted() ? 0 : gain_->volume();
            copyScaled(0, ringBytes_);
            scaledUpTo_ = base_;
            played = scaledRing_.data();
        }
        header_ = WAVEHDR{};
        // The device only reads the ring.
        header_.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(played));
        header_.dwBufferLength = ringBytes_;
        header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
        header_.dwLoops = 0xFFFFFFFF;
        if (waveOutPrepareHeader(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR)
            return false;
        // Preparing keeps the loop flags; the write starts the device at the ring's start.
        header_.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
        if (waveOutWrite(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            waveOutUnprepareHeader(handle_, &header_, sizeof header_);
            return false;
        }
        counter_.restart();
        last_ = 0;
        return true;
    }

    // The position runs on with the clock; every kSoundRetrySeconds the default device is tried,
    // and one that opens starts at the next pass of the ring's start, so the blocks the player
    // renders stay matched to what is heard.
    uint64_t positionWithoutDevice()
    {
        const double now = seconds();
        const double silent = now > silentSince_ ? now - silentSince_ : 0.0;
        const uint64_t frames = uint64_t(silent * kRate);
        const uint64_t played = silentPlayed_ + frames * kBytesPerFrame;
        if (now < nextTry_)
            return played;
        nextTry_ = now + kSoundRetrySeconds;
        if (!openDevice(false))
            return played;
        missing_ = false;
        base_ = (played + ringBytes_ - 1) / ringBytes_ * ringBytes_;
        if (!startRing()) {
            silentSince_ = now;
            silentPlayed_ = played;
            waveOutClose(handle_);
            handle_ = nullptr;
            return played;
        }
        std::fprintf(stderr, "quarnex: sound for the reader's music is back\n");
        return base_;
    }

    const OutputGain* gain_;
    HWAVEOUT handle_ = nullptr;
    WAVEHDR header_{};
    const int16_t* ring_ = nullptr;
    // With a gain: what the device plays, the gain it was made with, and how far it is kept.
    std::vector<int16_t> scaledRing_;
    int scaledGain_ = 0;
    uint64_t scaledUpTo_ = 0;
    uint32_t ringBytes_ = 0;
    // A ring plays, on the device or, without one, by the clock.
    bool playing_ = false;
    // No device since a failed open, reported once; cleared when one opens.
    bool missing_ = false;
    double nextTry_ = 0;
    double silentSince_ = 0;
    uint64_t silentPlayed_ = 0;
    // The position at which the device started the ring.
    uint64_t base_ = 0;
    // Latest device reading in bytes, before extension to 64 bits.
    uint32_t last_ = 0;
    WrappingCounter counter_;
};

}  // namespace

std::unique_ptr<LoopingWaveOut> createWin32LoopingWaveOut(const OutputGain* gain)
{
    return std::make_unique<Win32LoopingWaveOut>(gain);
}

}  // namespace quarnex
