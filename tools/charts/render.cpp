/*
 * Builds an issue's article files in memory and checks their figures along the way. The database
 * in the issue's charts folder feeds Stats, Stats feeds Facts, and both feed the built-in articles
 * and the templates. Templates are rendered and then checked against their claims, while articles
 * written by hand are checked but not returned. Problems from each stage collect in one
 * diagnostics object.
 */
#include "platform/files.h"
#include "tools/charts/articles.h"
#include "tools/charts/claims.h"
#include "tools/charts/templates.h"

#include <algorithm>
#include <filesystem>

namespace quarnex::charts {
namespace {

// The whole text of a source, or nothing after an error that says why it cannot be read.
std::string readSource(const std::filesystem::path& path, const std::string& shownName,
                       issue::Diagnostics& diagnostics)
{
    std::string text, error;
    if (!readTextFile(path, kMaxSourceBytes, text, error))
        report(diagnostics, {shownName, 0}, error);
    return text;
}

// The figures of a hand-written source against the claims file beside it, NN-name.claims; a
// source without one may have no figure of its own.
void checkFigures(const std::filesystem::path& source, const std::string& shownName, const Facts& facts,
                  issue::Diagnostics& diagnostics)
{
    std::filesystem::path claims = source;
    claims.replace_extension(".claims");
    const std::string claimsName = std::filesystem::path(shownName).replace_extension(".claims").string();
    // A missing claims file becomes empty text and the check still runs, so figures in such a
    // source are still looked at.
    const std::string claimsText =
        std::filesystem::exists(claims) ? readSource(claims, claimsName, diagnostics) : std::string();
    checkClaims(readSource(source, shownName, diagnostics), shownName, claimsText, claimsName, facts, diagnostics);
}

}  // namespace

std::vector<OutputFile> renderIssue(const std::string& issueFolder, issue::Diagnostics& diagnostics)
{
    namespace fs = std::filesystem;
    const fs::path issue(issueFolder);
    const Database db = loadDatabase((issue / "charts").string(), diagnostics);
    // Stops before any figure is derived from a database that failed to load. Errors found later
    // leave the returned list filled, so they show only in diagnostics.
    if (diagnostics.hasErrors())
        return {};
    // Stats keeps a reference to db and pointers into it, so db must stay alive and unchanged
    // while stats is in use.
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
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(issue / "charts" / "templates", ec))
        if (entry.path().extension() == ".txt")
            templates.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of files and messages the same from
    // run to run.
    std::sort(templates.begin(), templates.end());
    for (const fs::path& path : templates) {
        const std::string name = "charts/templates/" + path.filename().string();
        const std::string output = "articles/" + path.filename().string();
        for (const OutputFile& f : files)
            if (f.path == output)
                report(diagnostics, {name, 0}, "the generator makes " + output + " itself; a template may not replace it");
        const std::string shownName = (fs::path(issueFolder).filename() / name).string();
        const std::string source = readSource(path, shownName, diagnostics);
        files.push_back({output, renderTemplate(source, shownName, facts, stats, diagnostics)});
        checkFigures(path, shownName, facts, diagnostics);
    }
    // The articles written by hand, outside the generator, are held to the same claims.
    std::vector<fs::path> handWritten;
    // This must follow the template loop: files then names the built-in and the template articles,
    // so copies of them already in the folder, such as articles/05-yearly-stats.txt, are not taken
    // for hand-written ones.
    for (const auto& entry : fs::directory_iterator(issue / "articles", ec)) {
        const std::string name = "articles/" + entry.path().filename().string();
        if (entry.path().extension() == ".txt" &&
            std::none_of(files.begin(), files.end(), [&](const OutputFile& f) { return f.path == name; }))
            handWritten.push_back(entry.path());
    }
    std::sort(handWritten.begin(), handWritten.end());
    for (const fs::path& path : handWritten)
        checkFigures(path, (fs::path(issueFolder).filename() / "articles" / path.filename()).string(), facts, diagnostics);
    return files;
}

}  // namespace quarnex::charts
