#include "platform/platform.h"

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

void VirtualClock::sleepMs(int milliseconds)
{
    advance(std::max(0, milliseconds) / 1000.0);
}

void VirtualClock::advance(double seconds)
{
    now_ += seconds;
    // Copy: a listener may remove itself (a device closing on this thread).
    auto listeners = listeners_;
    for (auto& [handle, listener] : listeners)
        listener(now_);
}

int VirtualClock::addListener(Listener listener)
{
    listeners_.emplace_back(nextHandle_, std::move(listener));
    return nextHandle_++;
}

void VirtualClock::removeListener(int handle)
{
    std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

}  // namespace quarnex
