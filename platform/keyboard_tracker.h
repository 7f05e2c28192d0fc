// Physical keys to the magazine's key states, for the backends that see a real keyboard.
#pragma once

#include "platform/keys.h"

#include <functional>

namespace quarnex {

// Feeds KeyStates from a keyboard of physical keys (scan codes 0..kPhysicalKeys-1): remembers
// which virtual key each physical key went down as, so that its release lifts that same key
// even when NumLock changed in between, and so that a lost focus can release every held key.
class KeyboardTracker {
public:
    static constexpr int kPhysicalKeys = 512;

    explicit KeyboardTracker(KeyStates& keys) : keys_(keys) {}
    void beginPump() { keys_.beginPump(); }
    // A press seen as it happened; virtualKey 0 means none of the magazine's keys.
    void press(int physicalKey, int virtualKey);
    // A key found down when the focus arrived. The system may never report its release, so
    // the backend asks after it with releaseFoundUnless while holdsFound is true.
    void foundHeld(int physicalKey, int virtualKey);
    void release(int physicalKey);
    void releaseAll();
    bool holdsFound() const { return foundCount_ > 0; }
    // Releases every found key for which downNow(physicalKey) is false.
    void releaseFoundUnless(const std::function<bool(int physicalKey)>& downNow);

private:
    KeyStates& keys_;
    int downAs_[kPhysicalKeys] = {};
    bool found_[kPhysicalKeys] = {};
    int foundCount_ = 0;
};

}  // namespace quarnex
