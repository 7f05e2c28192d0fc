/*
 * Turns the command line into an Options value and supplies the help and version texts. Parsing is
 * driven by a table: each argument is looked up by name, its value is taken from the same or the
 * next argument, and the table entry's function stores it. The first error, help or version
 * request ends the parse, and the caller tells the outcomes apart by the action field. Nothing is
 * printed here.
 */
#include "app/options.h"

#include "app/version.h"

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

// Starts from fresh Options, so settings parsed before the error are dropped and only the action
// and message count.
Options usageError(std::string message)
{
    Options options;
    options.action = Options::Action::kUsageError;
    options.error = std::move(message);
    return options;
}

// Names match exactly, case included. On failure mode keeps its value.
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

// One option: its name, whether it takes a value, and what it does with it. Returns an empty
// string on success, else the usage error.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    // A plain function pointer, so the entries must be lambdas without captures; whatever they
    // need comes in through the two parameters.
    std::string (*apply)(Options& options, std::string_view value);
};

// A new option needs its row here and its own lines in usageText, which is written by hand.
constexpr OptionSpec kOptionSpecs[] = {
    {"--help", false, [](Options& o, std::string_view) { o.action = Options::Action::kHelp; return std::string(); }},
    {"-h", false, [](Options& o, std::string_view) { o.action = Options::Action::kHelp; return std::string(); }},
    {"--version", false,
     [](Options& o, std::string_view) { o.action = Options::Action::kVersion; return std::string(); }},
    {"--window", false, [](Options& o, std::string_view) { o.display.fullScreen = false; return std::string(); }},
    {"--fullscreen", false, [](Options& o, std::string_view) { o.display.fullScreen = true; return std::string(); }},
    {"--scale", true,
     [](Options& o, std::string_view value) {
         if (parseScale(value, o.display.scale))
             return std::string();
         // This list is also written by hand and has to follow kScaleNames.
         return "'--scale' takes sharp, integer, nearest or smooth, not '" + std::string(value) + "'";
     }},
    {"--issue", true,
     [](Options& o, std::string_view value) {
         // The folder is copied into a string, so the result does not depend on the argument's
         // storage. An empty value is stored too, but the error then replaces the whole Options.
         o.issueFolder = value;
         return value.empty() ? std::string("'--issue' needs a folder") : std::string();
     }},
};

// Returns a pointer into the static table, or null for an unknown name. Abbreviations do not
// match.
const OptionSpec* findOption(std::string_view name)
{
    for (const OptionSpec& spec : kOptionSpecs) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

}  // namespace

Options parseOptions(std::span<const std::string_view> arguments)
{
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const size_t equals = argument.find('=');
        const bool longOption = argument.starts_with("--");
        // Only long options are split at '='. Without one, equals is npos and substr returns the
        // whole argument; '-h=x' stays whole and is reported as unknown.
        const std::string_view name = longOption ? argument.substr(0, equals) : argument;
        const OptionSpec* spec = findOption(name);
        if (spec == nullptr) {
            // A leading dash only chooses the wording: '--foo=1' is reported as unknown option
            // '--foo', while 'foo' is an unexpected argument.
            if (argument.starts_with("-"))
                return usageError("unknown option '" + std::string(name) + "'");
            return usageError("unexpected argument '" + std::string(argument) + "'");
        }
        std::string_view value;
        if (spec->takesValue) {
            if (longOption && equals != std::string_view::npos) {
                // '--issue=' gives an empty value rather than taking the next argument, and the
                // option's own function then rejects it.
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Steps i so that the loop does not parse the value again. The next argument is
                // taken whatever it looks like: in '--scale --window' the value is '--window',
                // which parseScale refuses.
                value = arguments[++i];
            } else {
                return usageError("'" + std::string(name) + "' needs a value");
            }
        } else if (longOption && equals != std::string_view::npos) {
            return usageError("'" + std::string(name) + "' takes no value");
        }
        // Options are applied from left to right, so a later one overrides an earlier one, and
        // '--help --foo' shows the help while '--foo --help' is an error.
        if (std::string error = spec->apply(options, value); !error.empty())
            return usageError(std::move(error));
        // Help and version end the parse: what follows them does not matter.
        if (options.action != Options::Action::kRun)
            return options;
    }
    return options;
}

Options parseOptions(int argc, const char* const* argv)
{
    std::vector<std::string_view> arguments;
    // Skips the program name at index 0. With no further arguments the list is empty and the
    // defaults, with action kRun, come back.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseOptions(arguments);
}

// A raw string: line breaks and spaces appear in the output exactly as they stand here, so the
// columns must be aligned in the source.
std::string usageText()
{
    return R"(Usage: quarnex [OPTION]...
Shows the QUARNEX magazine: an intro with C64 music, then the reader.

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
  -h, --help       show this help and exit
  --version        show the version and exit

Alt+Enter switches between full screen and a window. In the intro F1..F12 choose a
tune and Escape or the left mouse button opens the reader. In the reader the arrow
keys, Page Up/Down, Home/End, the wheel and the scroll bar move the page, F1 and F2
switch the skin, and Escape or the quit button ends the magazine (in a window, so
does closing it).
)";
}

std::string versionText()
{
    // The first literal has to meet a std::string for + to join them, hence the conversion of the
    // version.
    return "quarnex " + std::string(kProgramVersion) + "\n";
}

}  // namespace quarnex
