// The magazine's command line. Options choose how the magazine is shown on this desktop and,
// with --issue, an issue folder to show instead of the built-in issue; an argument after
// them names an issue file to show.
#pragma once

#include "display/display_settings.h"

#include <span>
#include <string>
#include <string_view>

namespace quarnex {

struct Options {
    enum class Action {
        kRun,
        kHelp,
        kVersion,
        kUsageError,  // error says what was wrong
    };
    Action action = Action::kRun;
    DisplaySettings display;
    std::string issueFolder;  // empty: none named
    std::string issueFile;    // an issue file (.qnx) named after the options; empty: none
    // With skipIntro the reader opens right after the release wait, at startArticle (0: the
    // reader's own first article); --article implies it.
    bool skipIntro = false;
    int startArticle = 0;
    // The sound's level in per cent of what the players render.
    int volume = 100;
    std::string error;
};

// Parses the arguments after the program name. Long options take their value after '=' or
// as the next argument; the last of --window and --fullscreen counts.
Options parseOptions(std::span<const std::string_view> arguments);
Options parseOptions(int argc, const char* const* argv);

// The --help text.
std::string usageText();
// The --version line: program name and the version set in the build.
std::string versionText();

}  // namespace quarnex
