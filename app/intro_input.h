// One intro pass's input, read once at its start: Escape, the left button and the close
// command, then, when the pass stays in the intro, the twelve tune keys. A pass that leaves
// leaves the tune keys unread for the reader.
#pragma once

#include "display/display_window.h"
#include "issue/issue_counts.h"
#include "platform/keys.h"

#include <array>

namespace quarnex {

struct IntroInput {
    bool leave = false;  // Escape newly pressed, the left button held, or the close command
    bool close = false;  // the window's close command
    // F1..F12, newly pressed; read only when the pass stays.
    std::array<bool, kTuneCount + 1> tuneKey{};
};

IntroInput readIntroInput(KeyStates& keys, const DisplayWindow& display);

}  // namespace quarnex
