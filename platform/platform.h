// Stand-ins for the operating-system services the magazine uses: clock and sleep,
// the 15-bit random generator, per-key state words and the two wave outputs.
// Each service has a real (SDL2 / steady clock) and a headless implementation.
#pragma once

#include <cstdint>
#include <functional>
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
