#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quarnex {

double SystemClock::timerSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, milliseconds)));
}

void SystemClock::sleepUntil(double seconds)
{
    using namespace std::chrono;
    std::this_thread::sleep_until(steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds))));
}

void VirtualClock::sleepMs(int milliseconds)
{
    advance(std::max(0, milliseconds) / 1000.0);
}

void VirtualClock::sleepUntil(double seconds)
{
    if (seconds > now_)
        advance(seconds - now_);
}

void VirtualClock::advance(double seconds)
{
    now_ += seconds;
    // A listener may add or remove listeners (a device opening or closing on this thread):
    // walk by handle, hold the one being called, and leave those added now for the next advance.
    const int newest = nextHandle_ - 1;
    int last = 0;
    for (;;) {
        const auto next = std::find_if(listeners_.begin(), listeners_.end(),
                                       [last](const auto& entry) { return entry.first > last; });
        if (next == listeners_.end() || next->first > newest)
            break;
        last = next->first;
        const std::shared_ptr<Listener> listener = next->second;
        (*listener)(now_);
    }
}

int VirtualClock::addListener(Listener listener)
{
    listeners_.emplace_back(nextHandle_, std::make_shared<Listener>(std::move(listener)));
    return nextHandle_++;
}

void VirtualClock::removeListener(int handle)
{
    std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

}  // namespace quarnex
