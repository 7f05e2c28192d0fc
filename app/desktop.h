// The magazine on this system's desktop: the backend's window, keys, clock and sound devices
// around one Magazine. Each backend (SDL, Win32) implements it in app/desktop_<backend>.cpp.
#pragma once

#include "display/display_settings.h"
#include "issue/bundle.h"
#include "issue/packed_program.h"

#include <functional>
#include <string>

namespace quarnex {

class Magazine;

// A helper process this program started for itself (the SDL backend's error box): runs it and
// returns its exit status. -1 in the magazine's own process.
int runDesktopHelper(int argc, char** argv);

// Makes the standard output and error reach the user before anything is printed (on Windows a
// windowed program has them only when started from a console).
void connectStandardStreams();

// The issue this program carries, and what carries it, for a message about it: on the
// desktop the program's own file, in a browser the page around the program.
struct OwnIssue {
    issue::CarriedIssue carried;
    std::string carrier;  // the program's path, or "this page"
    std::string kind;     // "program" or "page"
};
OwnIssue ownCarriedIssue();

// Says why the program cannot start: on standard error, and also in a message box where
// nobody reads standard error (started from the desktop: a double-click on a file).
void showStartProblem(const std::string& line);

// Called after every frame the magazine shows, with the clock's time in seconds.
using BetweenFrames = std::function<void(Magazine& magazine, double now)>;

// Runs the issue to its end and returns the exit status; volume is the sound's level in per
// cent, and M mutes it.
int runOnDesktop(const IssueBundle& issue, const DisplaySettings& settings, int volume,
                 const BetweenFrames& betweenFrames);

}  // namespace quarnex
