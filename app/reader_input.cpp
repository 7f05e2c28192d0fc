/*
 * Fills a ReaderInput in two halves: readPassKeys writes the arrows, wheel and function keys,
 * samplePointerAndPaging the pointer, its button and the paging keys, and neither touches the
 * other's fields.
 */
#include "app/reader_input.h"

namespace quarnex {

void readPassKeys(ReaderInput& input, KeyStates& keys, const DisplayWindow& display)
{
    input.down = held(keys.keyState(kKeyDown));
    input.up = held(keys.keyState(kKeyUp));
    input.wheel = display.wheelCount();
    input.f1 = newlyPressed(keys.keyState(kKeyF1));
    input.f2 = newlyPressed(keys.keyState(kKeyF1 + 1));
}

void samplePointerAndPaging(ReaderInput& input, KeyStates& keys, const DisplayWindow& display)
{
    // PageView::pollInput returns at once while this is false, leaving pointer and latch alone.
    input.sampled = true;
    input.mouseX = display.mouseX();
    input.mouseY = display.mouseY();
    input.mouseLeft = display.mouseLeft();
    input.pageUp = newlyPressed(keys.keyState(kKeyPageUp));
    input.pageDown = newlyPressed(keys.keyState(kKeyPageDown));
    input.end = newlyPressed(keys.keyState(kKeyEnd));
    input.home = newlyPressed(keys.keyState(kKeyHome));
}

}  // namespace quarnex
