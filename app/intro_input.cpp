/*
 * Samples the keys and the window into one value, so a whole pass acts on the same reading.
 */
#include "app/intro_input.h"

namespace quarnex {

IntroInput readIntroInput(KeyStates& keys, const DisplayWindow& display)
{
    IntroInput input;
    const bool escape = newlyPressed(keys.keyState(kKeyEscape));
    input.close = display.closeRequested();
    input.leave = escape || display.mouseLeft() != 0 || input.close;
    if (input.leave)
        return input;
    // Slot 0 stays false: n = 1 reads kKeyF1 into tuneKey[1].
    for (int n = 1; n <= kTuneCount; ++n)
        input.tuneKey[size_t(n)] = newlyPressed(keys.keyState(kKeyF1 + n - 1));
    return input;
}

}  // namespace quarnex
