// The magazine program: reads the command line, then runs the shipped issue on the desktop.
#include "app/desktop.h"
#include "app/options.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace quarnex;
    connectStandardStreams();
    const Options options = parseOptions(argc, argv);
    switch (options.action) {
    case Options::Action::kHelp:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case Options::Action::kVersion:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case Options::Action::kUsageError:
        std::fprintf(stderr, "quarnex: %s\n\n%s", options.error.c_str(), usageText().c_str());
        return 2;
    case Options::Action::kRun:
        break;
    }
    return runOnDesktop(shippedIssue(), options.display);
}
