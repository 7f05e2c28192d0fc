#include "platform/keys.h"

namespace quarnex {

void KeyStates::keyDown(int key)
{
    uint16_t& word = words_[key & 0xFF];
    if (!(word & 0x8000))
        word = 0x8001;
}

void KeyStates::keyHeld(int key)
{
    words_[key & 0xFF] |= 0x8000;
}

void KeyStates::keyUp(int key)
{
    words_[key & 0xFF] &= 0x7FFF;
}

uint16_t KeyStates::keyState(int key)
{
    uint16_t& word = words_[key & 0xFF];
    const uint16_t result = word;
    word &= 0xFFFE;
    return result;
}

}  // namespace quarnex
