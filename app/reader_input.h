// One reader pass's input, read once: the keys the pass queries at its start, and the
// pointer, its button and the paging keys as sampled after the previous present. Every
// key is queried once a pass, whatever the page or the panel then does with it.
#pragma once

#include "display/display_window.h"
#include "platform/keys.h"

namespace quarnex {

struct ReaderInput {
    // Queried at the start of the pass, in this order.
    bool down = false;  // held
    bool up = false;    // held
    double wheel = 0;   // the wheel counter
    bool f1 = false;    // newly pressed
    bool f2 = false;    // newly pressed

    // Sampled after the previous present; the reader's first pass has no such sample.
    bool sampled = false;
    int mouseX = 0;
    int mouseY = 0;
    int mouseLeft = 0;
    bool pageUp = false;  // newly pressed, like the three below
    bool pageDown = false;
    bool end = false;
    bool home = false;
};

// Down, Up, the wheel, F1 and F2.
void readPassKeys(ReaderInput& input, KeyStates& keys, const DisplayWindow& display);
// The pointer, its button, then Page Up, Page Down, End and Home.
void samplePointerAndPaging(ReaderInput& input, KeyStates& keys, const DisplayWindow& display);

}  // namespace quarnex
