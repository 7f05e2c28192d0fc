// The keys the magazine queries and their per-key state words.
#pragma once

#include <cstdint>

namespace quarnex {

// Virtual-key codes of the keys the magazine queries.
enum VirtualKey : int {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyUp = 0x26,
    kKeyDown = 0x28,
    kKeyEscape = 0x1B,
    kKeyM = 0x4D,   // mutes the sound; read by the desktop, not the magazine
    kKeyF1 = 0x70,  // F1..F12 are kKeyF1 + 0..11
};

// Per-key 16-bit state words: bit 15 while the key is down, bit 0 when it went down since
// the previous query of that key. A query clears bit 0. Only real transitions set bit 0;
// backends drop auto-repeat before calling keyDown. A key that went down and up within one
// pump of the window's messages (a tap shorter than a frame) reads as newly pressed (0x8001)
// at its first query before the next pump, as if it were still down.
class KeyStates {
public:
    // The backend starts taking the window's messages for a frame: a tap of the previous
    // pump has had its frame.
    void beginPump();
    void keyDown(int key);
    // A key found down without its press being seen (held when the window got the focus):
    // held, but not newly pressed.
    void keyHeld(int key);
    void keyUp(int key);
    uint16_t keyState(int key);

private:
    uint16_t words_[256] = {};
    bool downInPump_[256] = {};
    bool tapped_[256] = {};
};

inline bool newlyPressed(uint16_t stateWord) { return stateWord == 0x8001; }
inline bool held(uint16_t stateWord) { return stateWord != 0; }

}  // namespace quarnex
