/*
 * Turns physical key events into KeyStates calls, holding for each physical key the virtual key it
 * went down as, or 0 while it is up. Keys found already held are flagged and counted too. Single
 * and bulk releases all go through release, which keeps the flags and the count in step.
 */
#include "platform/keyboard_tracker.h"

namespace quarnex {

void KeyboardTracker::press(int physicalKey, int virtualKey)
{
    // A nonzero entry means the key is already down, so a repeated press stops here.
    if (physicalKey < 0 || physicalKey >= kPhysicalKeys || virtualKey == 0 || downAs_[physicalKey] != 0)
        return;
    downAs_[physicalKey] = virtualKey;
    keys_.keyDown(virtualKey);
}

void KeyboardTracker::foundHeld(int physicalKey, int virtualKey)
{
    if (physicalKey < 0 || physicalKey >= kPhysicalKeys || virtualKey == 0 || downAs_[physicalKey] != 0)
        return;
    downAs_[physicalKey] = virtualKey;
    found_[physicalKey] = true;
    ++foundCount_;
    keys_.keyHeld(virtualKey);
}

void KeyboardTracker::release(int physicalKey)
{
    if (physicalKey < 0 || physicalKey >= kPhysicalKeys || downAs_[physicalKey] == 0)
        return;
    const int virtualKey = downAs_[physicalKey];
    // Cleared before the search below, which would otherwise find this same key and leave it held.
    downAs_[physicalKey] = 0;
    if (found_[physicalKey]) {
        found_[physicalKey] = false;
        --foundCount_;
    }
    // Another physical key down as the same virtual key (an arrow and its keypad twin) keeps it held.
    for (const int other : downAs_) {
        if (other == virtualKey)
            return;
    }
    keys_.keyUp(virtualKey);
}

void KeyboardTracker::releaseFoundUnless(const std::function<bool(int physicalKey)>& downNow)
{
    for (int physicalKey = 0; physicalKey < kPhysicalKeys && foundCount_ > 0; ++physicalKey) {
        if (found_[physicalKey] && !downNow(physicalKey))
            release(physicalKey);
    }
}

void KeyboardTracker::releaseAll()
{
    for (int physicalKey = 0; physicalKey < kPhysicalKeys; ++physicalKey)
        release(physicalKey);
}

}  // namespace quarnex
