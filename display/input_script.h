// Scripted input for the headless display: the events and their textual form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnex {

enum class InputEventType {
    kKeyDown,    // key: virtual-key code
    kKeyUp,      // key: virtual-key code
    kMouseMove,  // x, y
    kLeftDown,
    kLeftUp,
    kRightDown,
    kRightUp,
    kWheel,  // notches: signed, non-zero; one wheel message per notch
    kClose,
    kActivate,
    kDeactivate,  // also releases every held key, as a lost focus does
    kAltEnter,    // switches between full screen and a window
};

// An input event delivered at the start of the message pump of presentFrame call number
// frame (counted from 0), or with frame kAtStart already when the display opens: a key down
// then was pressed before the program started, and counts as held but not newly pressed.
constexpr int kAtStart = -1;

struct InputEvent {
    int frame = 0;
    InputEventType type = InputEventType::kMouseMove;
    int key = 0;
    int x = 0;
    int y = 0;
    int notches = 0;
};

// Parses the textual script: one event per line, "FRAME EVENT [ARGUMENTS]", FRAME being a
// frame number or "start" (kAtStart), e.g.
//   start key-down escape   12 key-up escape    12 key-up f3        40 mouse-move 400 300
//   41 left-down            42 left-up          50 wheel -1
//   60 right-down / right-up / close / activate / deactivate / alt-enter
// Keys: escape, f1..f12, up, down, page-up, page-down, home, end, or a code 0..255
// (decimal or 0x hex). Blank lines and lines starting with '#' are ignored.
// On a malformed line returns false with error "line N: message".
bool parseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error);
// Reads and parses a script file; errors are "PATH: line N: message" or "PATH: why".
bool readInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

}  // namespace quarnex
