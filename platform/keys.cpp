/*
 * Keeps one state word per key, indexed by the low eight bits of its code, plus flags that let a
 * tap within one pump be read once.
 */
#include "platform/keys.h"

#include <algorithm>
#include <iterator>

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
    // Bit 0 still set means no query has seen this press yet.
    if ((word & 0x8001) == 0x8001 && downInPump_[key & 0xFF])
        tapped_[key & 0xFF] = true;
    word &= 0x7FFF;
}

uint16_t KeyStates::keyState(int key)
{
    uint16_t& word = words_[key & 0xFF];
    bool& tapped = tapped_[key & 0xFF];
    // A tap leaves 0x0001 in the word: this query returns 0x8001, the next 0.
    const uint16_t result = tapped ? uint16_t(word | 0x8000) : word;
    tapped = false;
    word &= 0xFFFE;
    return result;
}

}  // namespace quarnex
