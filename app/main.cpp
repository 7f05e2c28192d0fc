// The magazine program: reads the command line, chooses the issue, then runs it on the
// desktop.
#include "app/desktop.h"
#include "app/live_issue.h"
#include "app/magazine.h"
#include "app/options.h"
#include "issue/compiled_issue.h"
#include "issue/issue_file.h"
#include "issue/issue_image.h"

#include <cstdio>

namespace quarnex {
namespace {

// Writes to standard error; also serves as the report function of LiveIssue.
void printLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The hook between frames, with the reader's start from the command line given to the
// magazine after its first frame, inside the release wait.
BetweenFrames withStart(const Options& options, BetweenFrames then)
{
    if (!options.skipIntro)
        return then;
    return [article = options.startArticle, then = std::move(then), started = false](Magazine& magazine,
                                                                                     double now) mutable {
        if (!started)
            magazine.skipIntro(article);
        started = true;
        if (then)
            then(magazine, now);
    };
}

// The issue shown: the one this program's file carries, else the issue file named, else the
// folder of --issue, shown live, else the built-in one. A carried issue or an issue file that
// is damaged is refused, never replaced.
int runChosenIssue(const Options& options)
{
    const OwnIssue own = ownCarriedIssue();
    const issue::CarriedIssue& carried = own.carried;
    std::string problem = carried.problem;
    if (carried.status == issue::CarriedIssue::Status::kFound) {
        issue::Issue decoded;
        if (issue::decodeIssueImage(carried.image, decoded, problem)) {
            if (!options.issueFolder.empty() || !options.issueFile.empty())
                printLine("quarnex: this program carries its own issue; " +
                          (options.issueFile.empty() ? "--issue " + options.issueFolder : options.issueFile) +
                          " is not used");
            const issue::CompiledIssue compiled(std::move(decoded));
            return runOnDesktop(compiled.bundle(), options.display, options.volume, withStart(options, {}));
        }
    }
    if (carried.status != issue::CarriedIssue::Status::kNone) {
        printLine("quarnex: the issue carried by " + own.carrier + " is damaged: " + problem + "; get a new copy of the " +
                  own.kind);
        return 1;
    }
    if (!options.issueFile.empty()) {
        std::string error;
        const std::unique_ptr<issue::CompiledIssue> opened = issue::openIssueFile(options.issueFile, error);
        if (!opened) {
            showStartProblem("quarnex: " + error);
            return 1;
        }
        return runOnDesktop(opened->bundle(), options.display, options.volume, withStart(options, {}));
    }
    if (!options.issueFolder.empty()) {
        const std::unique_ptr<LiveIssue> live = LiveIssue::open(options.issueFolder, printLine, 0.0);
        if (!live) {
            printLine("quarnex: the issue in " + options.issueFolder + " has errors");
            return 1;
        }
        return runOnDesktop(live->bundle(), options.display, options.volume, withStart(options, [&live](Magazine& magazine, double now) {
                                live->update(magazine, now);
                            }));
    }
    return runOnDesktop(shippedIssue(), options.display, options.volume, withStart(options, {}));
}

}  // namespace
}  // namespace quarnex

int main(int argc, char** argv)
{
    using namespace quarnex;
    if (const int status = runDesktopHelper(argc, argv); status >= 0)
        return status;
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
        std::fprintf(stderr, "quarnex: %s; try 'quarnex --help'\n", options.error.c_str());
        return 2;
    case Options::Action::kRun:
        break;
    }
    return runChosenIssue(options);
}
