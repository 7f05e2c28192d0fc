#include "platform/platform.h"

#include <algorithm>

namespace quarnex {

void KeyStates::beginPump()
{
    std::fill(std::begin(downInPump_), std::end(downInPump_), false);
    std::fill(std::begin(tapped_), std::end(tapped_), false);
}

void KeyStates::keyDown(int key)
{
    uint16_t& word = words_[key & 0xFF];
    if (!(word & 0x8000)) {
        word = 0x8001;
        downInPump_[key & 0xFF] = true;
    }
}

void KeyStates::keyHeld(int key)
{
    words_[key & 0xFF] |= 0x8000;
}

void KeyStates::keyUp(int key)
{
    uint16_t& word = words_[key & 0xFF];
    if ((word & 0x8001) == 0x8001 && downInPump_[key & 0xFF])
        tapped_[key & 0xFF] = true;
    word &= 0x7FFF;
}

uint16_t KeyStates::keyState(int key)
{
    uint16_t& word = words_[key & 0xFF];
    bool& tapped = tapped_[key & 0xFF];
    const uint16_t result = tapped ? uint16_t(word | 0x8000) : word;
    tapped = false;
    word &= 0xFFFE;
    return result;
}

void KeyboardTracker::press(int physicalKey, int virtualKey)
{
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
