// quarnex-tool: the magazine's command-line companion for editors and tests.
#include "tools/quarnex-tool/commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quarnex::tool {
namespace {

const CommandSpec* const kCommands[] = {
    &kNewCommand, &kValidateCommand, &kArticleCommand, &kPageCommand, &kFrameCommand, &kPackCommand, &kRenderSidCommand,
    &kRenderXmCommand, &kExportCommand,
};

std::string programHelp()
{
    std::string help =
        "Usage: quarnex-tool COMMAND [ARGUMENT]...\n"
        "The QUARNEX magazine's companion for editors: start, check, preview and pack an\n"
        "issue, and render its pages, tunes and modules.\n\nCommands:\n";
    for (const CommandSpec* command : kCommands) {
        std::string usage = std::string(command->name) + " " + std::string(command->operands);
        usage.resize(std::max<size_t>(usage.size() + 2, 24), ' ');
        help += "  " + usage + std::string(command->summary) + "\n";
    }
    help +=
        "\n  -h, --help              show this help and exit\n"
        "  --version               show the version and exit\n\n"
        "'quarnex-tool COMMAND --help' shows a command's options.\n"
        "Exit status: 0 success, 1 a file or issue the command cannot use, 2 wrong usage.\n";
    return help;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quarnex-tool: %s\nTry 'quarnex-tool --help'.\n", message.c_str());
    return kUsage;
}

const CommandSpec* findCommand(std::string_view name)
{
    for (const CommandSpec* command : kCommands)
        if (command->name == name)
            return command;
    return nullptr;
}

}  // namespace
}  // namespace quarnex::tool

int main(int argc, char** argv)
{
    using namespace quarnex::tool;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError("missing COMMAND");
    const std::string_view first = args[0];
    if (first == "-h" || first == "--help") {
        std::fputs(programHelp().c_str(), stdout);
        return kSuccess;
    }
    if (first == "--version") {
        std::fputs(versionLine().c_str(), stdout);
        return kSuccess;
    }
    if (first == "help" && args.size() <= 2) {
        if (args.size() == 1) {
            std::fputs(programHelp().c_str(), stdout);
            return kSuccess;
        }
        if (const CommandSpec* command = findCommand(args[1])) {
            std::fputs(commandHelp(*command).c_str(), stdout);
            return kSuccess;
        }
        return usageError("unknown command '" + std::string(args[1]) + "'");
    }
    if (const CommandSpec* command = findCommand(first))
        return runCommand(*command, std::span(args).subspan(1));
    if (first.starts_with("-"))
        return usageError("unknown option '" + std::string(first) + "'");
    return usageError("unknown command '" + std::string(first) + "'");
}
