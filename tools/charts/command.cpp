// quarnex-gen charts: the chart generator. Writes the chart articles and the rendered
// templates of an issue folder, or lists the facts the templates can use.
#include "platform/files.h"
#include "tools/charts/articles.h"
#include "tools/charts/database.h"
#include "tools/gen/commands.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace quarnex::gen {
namespace {

using namespace quarnex::charts;

constexpr OptionSpec kOptions[] = {
    {0, "facts", "", "list every fact the templates can use (key = value) instead"},
    {0, "prefix", "PREFIX", "with --facts, only the facts whose key starts with PREFIX"},
};

// The diagnostics are judged before the first file is written, so a bad database or template
// leaves the issue folder as it was. A failed write stops the loop, and the articles written
// before it stay.
int render(const Invocation& invocation, const std::string& dir)
{
    issue::Diagnostics diagnostics;
    const std::vector<charts::OutputFile> files = renderIssue(dir, diagnostics);
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    for (const charts::OutputFile& f : files) {
        std::string error;
        if (!quarnex::writeFile(std::filesystem::path(dir) / f.path, bytesOf(f.text), error))
            return invocation.fail(error);
    }
    std::printf("%s: %zu articles written\n", dir.c_str(), files.size());
    return kSuccess;
}

// Reads the database alone and renders no template, so the facts can be listed while a template
// still has errors. Stats is built from the database and Facts from Stats, which fixes the order
// of the three.
int facts(const std::string& dir, const std::string& prefix)
{
    issue::Diagnostics diagnostics;
    const Database db = loadDatabase((std::filesystem::path(dir) / "charts").string(), diagnostics);
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    const Stats stats(db);
    const Facts all(stats);
    for (const auto& [key, value] : all.all())
        if (key.starts_with(prefix))
            std::printf("%s = %s\n", key.c_str(), value.c_str());
    return kSuccess;
}

int run(const Invocation& invocation)
{
    const std::string dir = invocation.operands().empty() ? "assets" : invocation.operands()[0];
    if (invocation.has("facts"))
        return facts(dir, invocation.text("prefix"));
    // Reached only without --facts, where the prefix would have no effect, so it's refused rather
    // than ignored.
    if (invocation.has("prefix"))
        return invocation.usageError("--prefix belongs with --facts");
    return render(invocation, dir);
}

}  // namespace

// The names that run asks for are those in kOptions, so renaming an option means changing both.
const CommandSpec kChartsCommand = {
    "charts",
    "[ISSUE_DIR]",
    0,
    1,
    "write the chart articles from the chart database",
    "Writes the chart articles and the rendered templates of ISSUE_DIR (assets by default)\n"
    "from its chart database, or with --facts lists the facts the templates can use.",
    kOptions,
    run,
};

}  // namespace quarnex::gen
