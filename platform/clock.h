// The clock the magazine runs by: real time with real sleeps, or a virtual time that moves
// only when told to (headless runs, tests and the browser).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quarnex {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; only differences of two readings mean anything.
    virtual double timerSeconds() = 0;
    virtual void sleepMs(int milliseconds) = 0;
    // Suspends the calling thread until timerSeconds() reaches seconds (at once if it has).
    virtual void sleepUntil(double seconds) = 0;
};

// The steady clock of the machine and a real sleep.
class SystemClock final : public Clock {
public:
    double timerSeconds() override;
    void sleepMs(int milliseconds) override;
    void sleepUntil(double seconds) override;
};

// A clock that moves only when told to: by sleeps and by explicit advances (the headless
// display advances it on every present). Listeners run on the advancing thread after each
// step, which is how headless audio devices follow the clock deterministically.
class VirtualClock final : public Clock {
public:
    using Listener = std::function<void(double now)>;

    double timerSeconds() override { return now_; }
    void sleepMs(int milliseconds) override;
    void sleepUntil(double seconds) override;
    void advance(double seconds);
    // Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

private:
    double now_ = 0.0;
    int nextHandle_ = 1;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
};

}  // namespace quarnex
