// The command line of every program of ours: one parser and one help format for the commands
// of quarnex-tool and quarnex-gen and for the magazine's own options, and the exit statuses
// scripts rely on. It sits in the platform layer so that the magazine can use it too.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex {

constexpr int kSuccess = 0;
constexpr int kBadInput = 1;   // a file or issue the command cannot use
constexpr int kUsage = 2;      // the command line itself is wrong

struct OptionSpec {
    char shortName;             // 0 when there is none
    std::string_view longName;  // without the leading "--"
    std::string_view value;     // the value's name in help; empty for a flag
    std::string_view help;
};

class Invocation;

struct ProgramSpec;

struct CommandSpec {
    std::string_view name;
    std::string_view operands;     // as in the usage line, e.g. "ARTICLE" or "[ISSUE_DIR]"
    size_t minOperands;
    size_t maxOperands;
    std::string_view summary;      // one line for the command list
    std::string_view description;  // the paragraph under the usage line of its help
    std::span<const OptionSpec> options;
    int (*run)(const Invocation& invocation);
};

// A program of commands, as "PROGRAM COMMAND [ARGUMENT]...".
struct ProgramSpec {
    std::string_view name;
    std::string_view version;
    std::string_view summary;  // the lines under the usage line of its help
    std::span<const CommandSpec* const> commands;
};

// The options and operands of one command line, before any command runs.
struct ParsedLine {
    std::vector<std::string> operands;
    std::vector<std::pair<const OptionSpec*, std::string>> given;
    bool help = false;  // -h or --help was given
    std::string error;  // a usage error, empty when the line is good
};

// Options take "--name=value", "--name value" or "-x value"; "--" ends the options. Help
// anywhere ends the parse.
ParsedLine parseCommandLine(std::span<const OptionSpec> options, std::span<const std::string_view> arguments);

// One parsed command line of a command.
class Invocation {
public:
    Invocation(const ProgramSpec& program, const CommandSpec& command, std::vector<std::string> operands,
               std::vector<std::pair<const OptionSpec*, std::string>> given)
        : program_(program), command_(command), operands_(std::move(operands)), given_(std::move(given))
    {
    }

    const std::vector<std::string>& operands() const { return operands_; }
    bool has(std::string_view longName) const;
    // The last value given for an option, or fallback.
    std::string text(std::string_view longName, std::string fallback = {}) const;
    // The option's value as a whole number or a decimal in [min, max], fallback when absent;
    // nothing, after a usage message, when it is not such a number.
    std::optional<int> number(std::string_view longName, int min, int max, int fallback) const;
    std::optional<double> decimal(std::string_view longName, double min, double max, double fallback) const;

    // "PROGRAM COMMAND: message" on stderr; return kBadInput.
    int fail(const std::string& message) const;
    // The same message and a pointer to the help; return kUsage.
    int usageError(const std::string& message) const;

private:
    const ProgramSpec& program_;
    const CommandSpec& command_;
    std::vector<std::string> operands_;
    std::vector<std::pair<const OptionSpec*, std::string>> given_;
};

// Parses the arguments after the command's name and runs it. "-h"/"--help" anywhere shows
// the command's help instead.
int runCommand(const ProgramSpec& program, const CommandSpec& command, std::span<const std::string_view> arguments);

std::string commandHelp(const ProgramSpec& program, const CommandSpec& command);

// The whole program: the command named by the first argument, "help [COMMAND]", --help and
// --version; what is wrong gives one line, a pointer to --help and status 2.
int runProgram(const ProgramSpec& program, int argc, const char* const* argv);

}  // namespace quarnex
