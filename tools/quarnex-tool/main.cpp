// quarnex-tool: the magazine's command-line companion for editors and tests.
#include "tools/quarnex-tool/commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quarnex::tool {

int renderSid(Arguments args);
int renderXm(Arguments args);
int runValidate(Arguments args);
int runArticle(Arguments args);
int runPage(Arguments args);

namespace {

const Command kCommands[] = {
    {"page", "ARTICLE [--top N] [--skin 1|2] [--issue shipped|test] -o out.png", runPage},
    {"article", "ARTICLE [--issue DIR]", runArticle},
    {"validate", "[ISSUE_DIR]", runValidate},
    {"render-sid", "FILE.sid [--song N] [--seconds S] -o OUT.wav  (songs count from 1)", renderSid},
    {"render-xm", "FILE.xm [--seconds S] [--rows] -o OUT.wav", renderXm},
};

int printUsage()
{
    std::fprintf(stderr, "usage: quarnex-tool COMMAND [ARGS]\ncommands:\n");
    for (const Command& command : kCommands)
        std::fprintf(stderr, "  %.*s %.*s\n", int(command.name.size()), command.name.data(),
                     int(command.usage.size()), command.usage.data());
    return 2;
}

}  // namespace
}  // namespace quarnex::tool

int main(int argc, char** argv)
{
    using namespace quarnex::tool;
    if (argc < 2)
        return printUsage();
    const std::string_view name = argv[1];
    std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Command& command : kCommands)
        if (command.name == name)
            return command.run(args);
    std::fprintf(stderr, "quarnex-tool: unknown command '%s'\n", argv[1]);
    return printUsage();
}
