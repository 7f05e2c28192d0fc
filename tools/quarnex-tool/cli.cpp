/*
 * Turns a command's arguments into an Invocation, runs the command and writes its help and error
 * messages. runCommand sorts the arguments into operands and option-value pairs, checks them
 * against the CommandSpec and then calls the command's run function. That function reads its
 * options back through has, text, number and decimal, which search the pairs by long name. Errors
 * go to stderr, and the methods that report them return the exit status, so a caller can return
 * their result directly.
 */
#include "tools/quarnex-tool/cli.h"

#include "platform/decimal.h"

#include <charconv>
#include <cstdio>

namespace quarnex::tool {
namespace {

// Used only for the help listing; runCommand recognises both spellings itself before it searches
// the command's options.
constexpr OptionSpec kHelpOption = {'h', "help", "", "show this help and exit"};

std::string optionName(const OptionSpec& option)
{
    return option.longName.empty() ? std::string("-") + option.shortName : "--" + std::string(option.longName);
}

const OptionSpec* findLong(const CommandSpec& command, std::string_view name)
{
    for (const OptionSpec& option : command.options)
        if (option.longName == name)
            return &option;
    return nullptr;
}

const OptionSpec* findShort(const CommandSpec& command, char name)
{
    for (const OptionSpec& option : command.options)
        if (option.shortName == name)
            return &option;
    return nullptr;
}

void printError(const CommandSpec& command, const std::string& message)
{
    // The name is a string_view with no promised terminating null, so its length is passed as the
    // precision.
    std::fprintf(stderr, "quarnex-tool %.*s: %s\n", int(command.name.size()), command.name.data(), message.c_str());
}

int usage(const CommandSpec& command, const std::string& message)
{
    printError(command, message);
    std::fprintf(stderr, "Try 'quarnex-tool %.*s --help'.\n", int(command.name.size()), command.name.data());
    return kUsage;
}

bool parse(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number in int range: "12x", "+5" and an empty text all fail.
    return error == std::errc() && stop == end;
}

bool parse(std::string_view text, double& value)
{
    return parseDecimal(text, value);
}

}  // namespace

bool Invocation::has(std::string_view longName) const
{
    for (const auto& [option, value] : given_)
        if (option->longName == longName)
            return true;
    return false;
}

std::string Invocation::text(std::string_view longName, std::string fallback) const
{
    // Searched from the end, so the last use of a repeated option wins: --issue a --issue b gives
    // "b".
    for (auto it = given_.rbegin(); it != given_.rend(); ++it)
        if (it->first->longName == longName)
            return it->second;
    return fallback;
}

std::optional<int> Invocation::number(std::string_view longName, int min, int max, int fallback) const
{
    // The fallback is returned without a range check, so it may lie outside min to max to mark an
    // absent option.
    if (!has(longName))
        return fallback;
    const std::string value = text(longName);
    int n = 0;
    if (parse(value, n) && n >= min && n <= max)
        return n;
    usageError("--" + std::string(longName) + " takes a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not '" + value + "'");
    // An empty result means the usage error has already been printed.
    return std::nullopt;
}

std::optional<double> Invocation::decimal(std::string_view longName, double min, double max, double fallback) const
{
    if (!has(longName))
        return fallback;
    const std::string value = text(longName);
    double n = 0;
    // Unlike number, the lower bound is excluded: with min 0 and max 10, 0 is refused and 10
    // accepted. A NaN fails both comparisons.
    if (parse(value, n) && n > min && n <= max)
        return n;
    char range[64];
    std::snprintf(range, sizeof range, "above %g and at most %g", min, max);
    usageError("--" + std::string(longName) + " takes a number " + range + ", not '" + value + "'");
    return std::nullopt;
}

int Invocation::fail(const std::string& message) const
{
    printError(command_, message);
    return kBadInput;
}

int Invocation::usageError(const std::string& message) const
{
    return usage(command_, message);
}

int runCommand(const CommandSpec& command, std::span<const std::string_view> arguments)
{
    std::vector<std::string> operands;
    // The pairs point at the command's own option specs, so those must outlive the Invocation.
    std::vector<std::pair<const OptionSpec*, std::string>> given;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is an operand, and after "--" so is everything else, even text that starts
        // with a dash.
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help ends the run at once, before operands are counted, though a bad option earlier in
        // the line is reported first.
        if (argument == "-h" || argument == "--help") {
            std::fputs(commandHelp(command).c_str(), stdout);
            return kSuccess;
        }
        const bool isLong = argument.starts_with("--");
        const size_t equals = isLong ? argument.find('=') : std::string_view::npos;
        // For --issue=demo, equals is 7 and the name is the 5 characters from position 2. Without
        // '=', npos - 2 is still past the end and substr stops at the end of the text.
        const std::string_view name = isLong ? argument.substr(2, equals - 2) : argument.substr(1);
        // Short options cannot be joined: "-ab" has a two-character name and is unknown.
        const OptionSpec* option = isLong ? findLong(command, name) : name.size() == 1 ? findShort(command, name[0]) : nullptr;
        if (!option)
            return usage(command, "unknown option '" + std::string(isLong ? argument.substr(0, equals) : argument) + "'");
        std::string value;
        if (option->value.empty()) {
            if (equals != std::string_view::npos)
                return usage(command, optionName(*option) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so in "--issue
            // --help" the value is "--help".
            value = arguments[++i];
        } else {
            return usage(command, optionName(*option) + " needs a value (" + std::string(option->value) + ")");
        }
        given.emplace_back(option, std::move(value));
    }
    if (operands.size() < command.minOperands)
        return usage(command, "missing " + std::string(command.operands));
    // Operands are numbered from 0, so the one at maxOperands is the first too many.
    if (operands.size() > command.maxOperands)
        return usage(command, "unexpected argument '" + operands[command.maxOperands] + "'");
    return command.run(Invocation(command, std::move(operands), std::move(given)));
}

std::string commandHelp(const CommandSpec& command)
{
    std::string help = "Usage: quarnex-tool " + std::string(command.name);
    if (!command.operands.empty())
        help += " " + std::string(command.operands);
    help += command.options.empty() ? "\n" : " [OPTION]...\n";
    help += std::string(command.description) + "\n\n";
    const auto line = [&help](const OptionSpec& option) {
        // Two spaces stand in for a missing short name, and two more below for its comma, so long
        // names line up.
        std::string names = option.shortName ? std::string("-") + option.shortName : "  ";
        if (!option.longName.empty())
            names += std::string(option.shortName ? ", " : "  ") + "--" + std::string(option.longName);
        if (!option.value.empty())
            names += (option.longName.empty() ? " " : "=") + std::string(option.value);
        help += "  " + names;
        // Help text starts at column 24, after the indent of 2. "--issue=DIR" with its 4 leading
        // spaces is 15 long and gets 7 spaces; names of 21 or more push the help to the next line.
        help += names.size() < 21 ? std::string(22 - names.size(), ' ') : "\n" + std::string(24, ' ');
        // Later lines of an option's help line up under its first.
        for (const char c : option.help)
            help += c == '\n' ? "\n" + std::string(24, ' ') : std::string(1, c);
        help += "\n";
    };
    for (const OptionSpec& option : command.options)
        line(option);
    line(kHelpOption);
    return help;
}

std::string versionLine()
{
    // The literals are joined at compile time, so QUARNEX_VERSION must expand to a string literal.
    return "quarnex-tool " QUARNEX_VERSION "\n";
}

}  // namespace quarnex::tool
