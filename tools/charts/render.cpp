#include "tools/charts/articles.h"
#include "tools/charts/templates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quarnex::charts {

std::vector<OutputFile> renderIssue(const std::string& issueFolder, std::vector<Problem>& problems)
{
    namespace fs = std::filesystem;
    const fs::path issue(issueFolder);
    const Database db = loadDatabase((issue / "charts").string(), problems);
    if (!problems.empty())
        return {};
    const Stats stats(db);
    const Facts facts(stats);
    std::vector<OutputFile> files = {
        {"articles/04-group-release-stats.txt", groupReleaseStats(stats)},
        {"articles/05-yearly-stats.txt", yearlyStats(stats)},
        {"articles/08-alltime-stats.txt", alltimeStats(stats)},
        {"articles/09-alltime-overview.txt", alltimeOverview(stats)},
    };
    std::vector<fs::path> templates;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(issue / "charts" / "templates", ec))
        if (entry.path().extension() == ".txt")
            templates.push_back(entry.path());
    std::sort(templates.begin(), templates.end());
    for (const fs::path& path : templates) {
        std::ifstream in(path, std::ios::binary);
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string name = "charts/templates/" + path.filename().string();
        const std::string output = "articles/" + path.filename().string();
        for (const OutputFile& f : files)
            if (f.path == output)
                problems.push_back({{name, 0}, "the generator makes " + output + " itself; a template may not replace it"});
        files.push_back({output, renderTemplate(source, (fs::path(issueFolder).filename() / name).string(), facts, stats, problems)});
    }
    return files;
}

}  // namespace quarnex::charts
