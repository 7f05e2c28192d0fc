/*
 * Turns the command line into an Options value and supplies the help and version texts. The
 * argc/argv overload passes its arguments to the span overload, where the shared parser splits
 * them by the option table and apply() then carries out each given option in order. Checks run in
 * a fixed order: help, parser errors, surplus operands, the options themselves, and last the clash
 * between an issue folder and an issue file. The first failure ends the parse and comes back as a
 * usage error.
 */
#include "app/options.h"

#include "app/version.h"
#include "issue/issue_counts.h"
#include "platform/command_line.h"
#include "platform/decimal.h"

#include <cmath>
#include <string>
#include <vector>

namespace quarnex {

namespace {

struct ScaleName {
    std::string_view name;
    ScaleMode mode;
};

constexpr ScaleName kScaleNames[] = {
    {"sharp", ScaleMode::kSharp},
    {"integer", ScaleMode::kInteger},
    {"nearest", ScaleMode::kNearest},
    {"smooth", ScaleMode::kSmooth},
};

// Starts from a fresh Options, so settings applied before the error are dropped and only action
// and error carry information.
Options usageError(std::string message)
{
    Options options;
    options.action = Options::Action::kUsageError;
    options.error = std::move(message);
    return options;
}

// Matches the whole name, case included; without a match mode keeps its earlier value.
bool parseScale(std::string_view value, ScaleMode& mode)
{
    for (const ScaleName& entry : kScaleNames) {
        if (value == entry.name) {
            mode = entry.mode;
            return true;
        }
    }
    return false;
}

// The options as the shared parser reads them; -h and --help it knows itself.
constexpr OptionSpec kOptionSpecs[] = {
    {0, "version", "", "show the version and exit"},
    {0, "window", "", "start in a window"},
    {0, "fullscreen", "", "start in desktop full screen"},
    {0, "scale", "MODE", "how the picture fills the screen"},
    {0, "issue", "DIR", "show the issue in DIR"},
    {0, "article", "N", "open the reader at article N"},
    {0, "skip-intro", "", "open the reader without the intro"},
    {0, "volume", "N", "the sound's volume, 0 to 100"},
};

// What one given option does; an empty string on success, else the usage error.
std::string apply(const OptionSpec& option, std::string_view value, Options& options)
{
    const std::string_view name = option.longName;
    if (name == "version") {
        options.action = Options::Action::kVersion;
    } else if (name == "window" || name == "fullscreen") {
        // Both options write the same field, so each one overwrites what an earlier one set.
        options.display.fullScreen = name == "fullscreen";
    } else if (name == "scale") {
        if (!parseScale(value, options.display.scale))
            return "'--scale' takes sharp, integer, nearest or smooth, not '" + std::string(value) + "'";
    } else if (name == "issue") {
        options.issueFolder = value;
        // An empty folder has to be refused here, because later an empty issueFolder means that
        // --issue was not given.
        if (value.empty())
            return "'--issue' needs a folder";
    } else if (name == "article") {
        double number = 0;
        // The value is read as a double, so the floor test is what refuses fractions: 2.5 differs
        // from its floor, 2. The range test comes before the cast, which therefore always fits an
        // int.
        if (!parseDecimal(value, number) || number != std::floor(number) || number < 1 || number > kArticleCount)
            return "'--article' takes a whole number from 1 to " + std::to_string(kArticleCount) + ", not '" +
                   std::string(value) + "'";
        options.startArticle = static_cast<int>(number);
        options.skipIntro = true;
    } else if (name == "skip-intro") {
        options.skipIntro = true;
    } else if (name == "volume") {
        double number = 0;
        // Same test as for --article, except that 0 is a valid value here.
        if (!parseDecimal(value, number) || number != std::floor(number) || number < 0 || number > 100)
            return "'--volume' takes a whole number from 0 to 100, not '" + std::string(value) + "'";
        options.volume = static_cast<int>(number);
    }
    // A name without a branch above also ends here and counts as success, so a new entry in
    // kOptionSpecs needs its own branch.
    return {};
}

}  // namespace

Options parseOptions(std::span<const std::string_view> arguments)
{
    const ParsedLine line = parseCommandLine(kOptionSpecs, arguments);
    Options options;
    // Help is tested before line.error, so when the parser reports both, the help is shown.
    if (line.help) {
        options.action = Options::Action::kHelp;
        return options;
    }
    if (!line.error.empty())
        return usageError(line.error);
    if (line.operands.size() > 1)
        return usageError("unexpected argument '" + line.operands[1] + "'; name one issue file");
    // Options take effect from left to right: "--volume=200 --version" is a usage error, while
    // "--version --volume=200" shows the version.
    for (const auto& [option, value] : line.given) {
        if (std::string error = apply(*option, value, options); !error.empty())
            return usageError(std::move(error));
        // Version ends the parse: what follows it does not matter.
        if (options.action != Options::Action::kRun)
            return options;
    }
    if (!line.operands.empty()) {
        options.issueFile = line.operands.front();
        // Tested after the loop, so the clash is found wherever --issue stood on the line.
        if (!options.issueFolder.empty())
            return usageError("show either the folder of --issue or the issue file '" + options.issueFile +
                              "', not both");
    }
    return options;
}

Options parseOptions(int argc, const char* const* argv)
{
    std::vector<std::string_view> arguments;
    // Starts at 1 to skip the program name. The views point into argv, but Options keeps its own
    // strings.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseOptions(arguments);
}

// This text is fixed and not built from kOptionSpecs, so a new option or a changed default has to
// be entered here as well. The article range "1 to 20" is also written out, while apply() tests
// against kArticleCount.
std::string usageText()
{
    return R"(Usage: quarnex [OPTION]... [ISSUE_FILE]
Shows the QUARNEX magazine: an intro with C64 music, then the reader. With
ISSUE_FILE (an issue file .qnx, as quarnex-tool pack --issue-file writes it) it
shows that issue instead of the built-in one.

  --fullscreen     start in desktop full screen (the default)
  --window         start in an 800 x 600 window that can be resized
  --scale=MODE     how the 800 x 600 picture fills the screen, always in 4:3:
                     sharp    whole-pixel enlargement, then a smooth step for the
                              rest, so every pixel is the same size (the default)
                     integer  whole-pixel enlargement only, with a black border
                     nearest  nearest pixel: crisp, but pixels of uneven size
                     smooth   smooth filtering all the way
  --issue=DIR      show the issue in the folder DIR instead of the built-in one,
                   and every change saved to it while the magazine runs
  --article=N      open the reader at article N (1 to 20) right away, without the
                   intro (article 10 is the help, 11 the contents)
  --skip-intro     open the reader right away, without the intro
  --volume=N       the sound's volume in per cent, 0 to 100 (the default: 100)
  -h, --help       show this help and exit
  --version        show the version and exit

Alt+Enter switches between full screen and a window. In the intro F1..F12 choose a
tune and Escape or the left mouse button opens the reader. In the reader the arrow
keys, Page Up/Down, Home/End, the wheel and the scroll bar move the page, F1 and F2
switch the skin, and Escape or the quit button ends the magazine (in a window, so
does closing it). M mutes the sound and brings it back.
)";
}

std::string versionText()
{
    return "quarnex " + std::string(kProgramVersion) + "\n";
}

}  // namespace quarnex
