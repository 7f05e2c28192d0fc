/*
 * Turns a program's argument list into one command's run and an exit status, and prints the help
 * and the usage errors. runProgram picks the command by the first argument, runCommand has the
 * rest parsed and the operands counted, and the command's run function gets an Invocation to read
 * its options from. Parsing records option values as plain text; number and decimal convert and
 * range-check them when the command asks. Requested help goes to stdout with kSuccess, wrong usage
 * to stderr with kUsage.
 */
#include "platform/command_line.h"

#include "platform/decimal.h"

#include <charconv>
#include <cstdio>

namespace quarnex {
namespace {

// Serves the help text alone: parseCommandLine matches -h and --help itself, before it looks at a
// command's options.
constexpr OptionSpec kHelpOption = {'h', "help", "", "show this help and exit"};

std::string optionName(const OptionSpec& option)
{
    return option.longName.empty() ? std::string("-") + option.shortName : "--" + std::string(option.longName);
}

const OptionSpec* findLong(std::span<const OptionSpec> options, std::string_view name)
{
    for (const OptionSpec& option : options)
        if (option.longName == name)
            return &option;
    return nullptr;
}

const OptionSpec* findShort(std::span<const OptionSpec> options, char name)
{
    for (const OptionSpec& option : options)
        if (option.shortName == name)
            return &option;
    return nullptr;
}

std::string commandName(const ProgramSpec& program, const CommandSpec& command)
{
    return std::string(program.name) + " " + std::string(command.name);
}

void printError(const ProgramSpec& program, const CommandSpec& command, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", commandName(program, command).c_str(), message.c_str());
}

int usage(const ProgramSpec& program, const CommandSpec& command, const std::string& message)
{
    printError(program, command, message);
    std::fprintf(stderr, "Try '%s --help'.\n", commandName(program, command).c_str());
    return kUsage;
}

int programUsage(const ProgramSpec& program, const std::string& message)
{
    // The copies give printf a terminated string, which a string_view need not be.
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", std::string(program.name).c_str(), message.c_str(),
                 std::string(program.name).c_str());
    return kUsage;
}

std::string programHelp(const ProgramSpec& program)
{
    std::string help = "Usage: " + std::string(program.name) + " COMMAND [ARGUMENT]...\n" +
                       std::string(program.summary) + "\n\nCommands:\n";
    for (const CommandSpec* command : program.commands) {
        // Text of up to 22 characters is padded to 24, so at least two blanks follow it; with the
        // indent of two, summaries start after 26 characters, the same as the blanks after a line
        // break.
        std::string line = std::string(command->name) + " " + std::string(command->operands);
        // A long usage puts the summary on a line of its own, lined up with the others.
        if (line.size() > 22)
            line += "\n" + std::string(26, ' ');
        else
            line.resize(24, ' ');
        help += "  " + line + std::string(command->summary) + "\n";
    }
    help += "\n  -h, --help              show this help and exit\n"
            "  --version               show the version and exit\n\n'" +
            std::string(program.name) +
            " COMMAND --help' shows a command's options.\n"
            "Exit status: 0 success, 1 a file or issue the command cannot use, 2 wrong usage.\n";
    return help;
}

const CommandSpec* findCommand(const ProgramSpec& program, std::string_view name)
{
    for (const CommandSpec* command : program.commands)
        if (command->name == name)
            return command;
    return nullptr;
}

// The number must be the whole text: from_chars stops at the x of "12x", short of end, and a value
// too large for int comes back as an error.
bool parse(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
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

// Searches from the back so that the last of repeated options wins: "--size=1 --size=2" gives 2.
// An option given with an empty value yields that empty text, not the fallback.
std::string Invocation::text(std::string_view longName, std::string fallback) const
{
    for (auto it = given_.rbegin(); it != given_.rend(); ++it)
        if (it->first->longName == longName)
            return it->second;
    return fallback;
}

// An empty result means usageError has already printed the reason. The fallback is returned
// without the range check, so it may lie outside min and max.
std::optional<int> Invocation::number(std::string_view longName, int min, int max, int fallback) const
{
    if (!has(longName))
        return fallback;
    const std::string value = text(longName);
    int n = 0;
    if (parse(value, n) && n >= min && n <= max)
        return n;
    usageError("--" + std::string(longName) + " takes a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not '" + value + "'");
    return std::nullopt;
}

// The lower bound is excluded and the upper one included: with min 0 and max 4, 0 is refused and 4
// accepted.
std::optional<double> Invocation::decimal(std::string_view longName, double min, double max, double fallback) const
{
    if (!has(longName))
        return fallback;
    const std::string value = text(longName);
    double n = 0;
    if (parse(value, n) && n > min && n <= max)
        return n;
    // A %g number takes at most 13 characters here, so the longest text has 45 and fits.
    char range[64];
    std::snprintf(range, sizeof range, "above %g and at most %g", min, max);
    usageError("--" + std::string(longName) + " takes a number " + range + ", not '" + value + "'");
    return std::nullopt;
}

int Invocation::fail(const std::string& message) const
{
    printError(program_, command_, message);
    return kBadInput;
}

int Invocation::usageError(const std::string& message) const
{
    return usage(program_, command_, message);
}

// The result points into options, so that table must outlive it. The scan stops at the first error
// or help request, which leaves the operands and options collected so far incomplete.
ParsedLine parseCommandLine(std::span<const OptionSpec> options, std::span<const std::string_view> arguments)
{
    ParsedLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is an operand, and so is everything after "--", which is how an operand such
        // as "-5" can be given.
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            line.operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            line.help = true;
            return line;
        }
        const bool isLong = argument.starts_with("--");
        const size_t equals = isLong ? argument.find('=') : std::string_view::npos;
        // For "--size=10" equals is 6, so the name is the 4 characters from index 2. Without a "="
        // the count is still huge and substr stops at the end of the argument.
        const std::string_view name = isLong ? argument.substr(2, equals - 2) : argument.substr(1);
        // A short option is exactly one letter: "-ab" is neither two flags nor a letter with its
        // value, but an unknown option.
        const OptionSpec* option = isLong ? findLong(options, name) : name.size() == 1 ? findShort(options, name[0]) : nullptr;
        if (!option) {
            line.error = "unknown option '" + std::string(isLong ? argument.substr(0, equals) : argument) + "'";
            return line;
        }
        std::string value;
        if (option->value.empty()) {
            if (equals != std::string_view::npos) {
                line.error = optionName(*option) + " takes no value";
                return line;
            }
        } else if (equals != std::string_view::npos) {
            // The first "=" splits, so the value may hold more of them, and "--name=" gives an
            // empty value instead of taking the next argument.
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument as it stands, even with a leading dash: "--size -5" gives
            // "-5". The increment keeps the loop from reading it again as an option or operand.
            value = arguments[++i];
        } else {
            line.error = optionName(*option) + " needs a value (" + std::string(option->value) + ")";
            return line;
        }
        // A flag is recorded too, with an empty value, so that has() finds it.
        line.given.emplace_back(option, std::move(value));
    }
    return line;
}

int runCommand(const ProgramSpec& program, const CommandSpec& command, std::span<const std::string_view> arguments)
{
    ParsedLine line = parseCommandLine(command.options, arguments);
    // Comes before the operand counts, so help works without the operands a command requires.
    if (line.help) {
        std::fputs(commandHelp(program, command).c_str(), stdout);
        return kSuccess;
    }
    if (!line.error.empty())
        return usage(program, command, line.error);
    if (line.operands.size() < command.minOperands)
        return usage(program, command, "missing " + std::string(command.operands));
    // With maxOperands 1 and the operands a and b, index 1 names b, the first one too many.
    if (line.operands.size() > command.maxOperands)
        return usage(program, command, "unexpected argument '" + line.operands[command.maxOperands] + "'");
    return command.run(Invocation(program, command, std::move(line.operands), std::move(line.given)));
}

int runProgram(const ProgramSpec& program, int argc, const char* const* argv)
{
    // Needs argc of at least 1, since the range starts after the program's own name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return programUsage(program, "missing COMMAND");
    const std::string_view first = args[0];
    if (first == "-h" || first == "--help") {
        std::fputs(programHelp(program).c_str(), stdout);
        return kSuccess;
    }
    if (first == "--version") {
        std::printf("%s %s\n", std::string(program.name).c_str(), std::string(program.version).c_str());
        return kSuccess;
    }
    // Tested before the command table, so these forms win over a command named "help"; with more
    // arguments the word is looked up like any other command.
    if (first == "help" && args.size() <= 2) {
        if (args.size() == 1) {
            std::fputs(programHelp(program).c_str(), stdout);
            return kSuccess;
        }
        if (const CommandSpec* command = findCommand(program, args[1])) {
            std::fputs(commandHelp(program, *command).c_str(), stdout);
            return kSuccess;
        }
        return programUsage(program, "unknown command '" + std::string(args[1]) + "'");
    }
    if (const CommandSpec* command = findCommand(program, first))
        return runCommand(program, *command, std::span(args).subspan(1));
    // No command matched by now, so the dash decides only the wording of the error.
    if (first.starts_with("-"))
        return programUsage(program, "unknown option '" + std::string(first) + "'");
    return programUsage(program, "unknown command '" + std::string(first) + "'");
}

std::string commandHelp(const ProgramSpec& program, const CommandSpec& command)
{
    std::string help = "Usage: " + std::string(program.name) + " " + std::string(command.name);
    if (!command.operands.empty())
        help += " " + std::string(command.operands);
    help += command.options.empty() ? "\n" : " [OPTION]...\n";
    help += std::string(command.description) + "\n\n";
    const auto line = [&help](const OptionSpec& option) {
        // An option without a short name gets four blanks in place of "-x, ", so that the long
        // names line up.
        std::string names = option.shortName ? std::string("-") + option.shortName : "  ";
        if (!option.longName.empty())
            names += std::string(option.shortName ? ", " : "  ") + "--" + std::string(option.longName);
        if (!option.value.empty())
            names += (option.longName.empty() ? " " : "=") + std::string(option.value);
        help += "  " + names;
        // Names of up to 20 characters are padded to 22, which with the indent puts the help after
        // 24 characters: "-s, --size=N" has 12 and gets 10 blanks. Longer names push the help to
        // the next line.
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

}  // namespace quarnex
