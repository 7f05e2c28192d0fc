// Stand-ins for the operating-system services the magazine uses: clock and sleep,
// the 15-bit random generator, per-key state words and the two wave outputs.
// Each service has a real (SDL2 / steady clock) and a headless implementation.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quarnex {

// ---- clock -------------------------------------------------------------------

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; only differences of two readings mean anything.
    virtual double timerSeconds() = 0;
    virtual void sleepMs(int milliseconds) = 0;
};

// The steady clock of the machine and a real sleep.
class SystemClock final : public Clock {
public:
    double timerSeconds() override;
    void sleepMs(int milliseconds) override;
};

// A clock that moves only when told to: by sleeps and by explicit advances (the headless
// display advances it on every present). Listeners run on the advancing thread after each
// step, which is how headless audio devices follow the clock deterministically.
class VirtualClock final : public Clock {
public:
    using Listener = std::function<void(double now)>;

    double timerSeconds() override { return now_; }
    void sleepMs(int milliseconds) override;
    void advance(double seconds);
    // Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

private:
    double now_ = 0.0;
    int nextHandle_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

// ---- random --------------------------------------------------------------------

// The classic C-library linear congruential generator: results 0..32767, initial state 1,
// so an unseeded run repeats its sequence.
class Random {
public:
    int next();
    // rand() * 2^-15: a double in [0, 1).
    double rnd() { return next() * (1.0 / 32768.0); }
    // Seeds with x truncated toward zero to 32 bits, then discards one result.
    void seedRandom(double x);

private:
    uint32_t state_ = 1;
};

// ---- keys ----------------------------------------------------------------------

// Virtual-key codes of the keys the magazine queries.
enum VirtualKey : int {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyUp = 0x26,
    kKeyDown = 0x28,
    kKeyEscape = 0x1B,
    kKeyF1 = 0x70,  // F1..F12 are kKeyF1 + 0..11
};

// Per-key 16-bit state words: bit 15 while the key is down, bit 0 when it went down since
// the previous query of that key. A query clears bit 0. Only real transitions set bit 0;
// backends drop auto-repeat before calling keyDown.
class KeyStates {
public:
    void keyDown(int key);
    void keyUp(int key);
    uint16_t keyState(int key);

private:
    uint16_t words_[256] = {};
};

inline bool newlyPressed(uint16_t stateWord) { return stateWord == 0x8001; }
inline bool held(uint16_t stateWord) { return stateWord != 0; }

}  // namespace quarnex

// ---- queued wave output (SID stream) -------------------------------------------

namespace quarnex {

// Result codes of the wave outputs; waveErrorText gives the text shown to the user.
enum WaveResult : int {
    kWaveOk = 0,
    kWaveFailed = 1,
    kWaveNoDevice = 2,
    kWaveInvalidHandle = 5,
};

std::string_view waveErrorText(int code);

// One buffer handed to a QueuedWaveOut. The device reads the samples until it hands the
// header back through the done notice; `user` belongs to the caller.
struct WaveHeader {
    const int16_t* samples = nullptr;
    size_t sampleCount = 0;
    void* user = nullptr;
};

// A device that plays queued buffers of 16-bit mono PCM at 44100 Hz one after another and
// hands every buffer back through the done notice once it has been played or reset. Where
// the notice runs is the implementation's (below); it may call write and must not call
// the other operations. Every operation returns a WaveResult.
class QueuedWaveOut {
public:
    using DoneNotice = std::function<void(WaveHeader& header)>;
    static constexpr int kSampleRate = 44100;

    virtual ~QueuedWaveOut() = default;
    // Opens the device running.
    virtual int open(DoneNotice notice) = 0;
    virtual int pause() = 0;
    virtual int restart() = 0;
    virtual int write(WaveHeader& header) = 0;
    // Hands every queued buffer back through the notice.
    virtual int reset() = 0;
    // Hands back what is still queued, like reset, and returns after the last notice.
    virtual int close() = 0;
};

// The SDL audio device (SDL's audio subsystem is started by open and stopped by close);
// notices come from a notifier thread of ours, never from inside SDL's audio callback.
class SdlQueuedWaveOut final : public QueuedWaveOut {
public:
    SdlQueuedWaveOut();
    ~SdlQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class Device;
    std::unique_ptr<Device> device_;
};

// A device that plays as the virtual clock advances: notices of played buffers run on the
// advancing thread inside VirtualClock::advance, those of reset and close on their caller.
class HeadlessQueuedWaveOut final : public QueuedWaveOut {
public:
    explicit HeadlessQueuedWaveOut(VirtualClock& clock);
    ~HeadlessQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class Device;
    std::unique_ptr<Device> device_;
};

// ---- error box -----------------------------------------------------------------

// Shows one error text to the user; the player's error path takes it as a parameter so
// tests can capture what would be shown.
using ErrorBox = std::function<void(std::string_view text)>;

// A task-modal message box with the caption "Error".
void showSdlErrorBox(std::string_view text);
// One line on stderr.
void showStderrErrorBox(std::string_view text);

}  // namespace quarnex
