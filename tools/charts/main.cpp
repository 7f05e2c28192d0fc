// charts: the chart generator. Writes the chart articles and the rendered templates of an issue
// folder, or lists the facts the templates can use.
#include "tools/charts/articles.h"
#include "tools/charts/database.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace quarnex::charts;

// Returns the exit status for a wrong command line, so callers can return the call itself.
// Problems in the data give 1 instead.
int usage()
{
    std::fprintf(stderr,
                 "usage: charts render [ISSUE_DIR]          write the chart articles and rendered templates\n"
                 "       charts facts [ISSUE_DIR] [PREFIX]  list every fact (key = value), or those starting with PREFIX\n");
    return 2;
}

// Prints each problem on a line of its own and turns the list into the exit status: 1 if there is
// any, otherwise 0.
int report(const std::vector<Problem>& problems)
{
    for (const Problem& p : problems)
        std::fprintf(stderr, "%s\n", formatProblem(p).c_str());
    return problems.empty() ? 0 : 1;
}

int render(const std::string& dir)
{
    std::vector<Problem> problems;
    const std::vector<OutputFile> files = renderIssue(dir, problems);
    // Checked before the first file is opened, so a problem in the data or a template leaves the
    // folder as it was.
    if (!problems.empty())
        return report(problems);
    for (const OutputFile& f : files) {
        const std::filesystem::path path = std::filesystem::path(dir) / f.path;
        // Binary mode keeps the line ends as generated. The stream creates no folders, so the
        // target folder must already exist.
        std::ofstream out(path, std::ios::binary);
        out << f.text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("%s: %zu articles written\n", dir.c_str(), files.size());
    return 0;
}

int facts(const std::string& dir, std::string_view prefix)
{
    std::vector<Problem> problems;
    // The statistics keep a reference to this database and pointers into it, so it has to outlive
    // them.
    const Database db = loadDatabase((std::filesystem::path(dir) / "charts").string(), problems);
    if (!problems.empty())
        return report(problems);
    const Stats stats(db);
    const Facts all(stats);
    // The map is sorted, so related keys come out together. An empty prefix matches every key.
    for (const auto& [key, value] : all.all())
        if (key.starts_with(prefix))
            std::printf("%s = %s\n", key.c_str(), value.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string_view command = argv[1];
    // The prefix is the third argument, so it can be given only after a folder.
    const std::string dir = argc > 2 ? argv[2] : "assets";
    if (command == "render" && argc <= 3)
        return render(dir);
    if (command == "facts" && argc <= 4)
        return facts(dir, argc > 3 ? argv[3] : "");
    return usage();
}
