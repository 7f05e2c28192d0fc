// quarnex-tool export [ISSUE_DIR] --html DIR --text DIR: writes an issue's words as a static
// HTML edition and as UTF-8 text files, for archives, search and screen readers.
#include "tools/edition/edition.h"
#include "issue/compiled_issue.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <cstdio>
#include <filesystem>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

// Writes every file into dir, made when it does not exist yet.
bool writeEdition(const fs::path& dir, const std::vector<edition::File>& files, std::string& error)
{
    // The error_code overloads report failures through ec instead of throwing, so they reach the
    // user as messages.
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        error = "'" + dir.string() + "' is not a folder";
        return false;
    }
    // create_directories also returns false when the folder is already there, so only a set ec
    // means failure.
    if (!fs::create_directories(dir, ec) && ec) {
        error = "cannot make the folder '" + dir.string() + "': " + ec.message();
        return false;
    }
    // The first file that fails ends the loop; files written before it are not removed.
    for (const edition::File& file : files) {
        OutputFile out;
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.contents.data());
        // The order matters: each step runs only if the one before it succeeded, and commit comes
        // last.
        if (!out.open(dir / file.name, error) || !out.write({bytes, file.contents.size()}) ||
            !out.commit(0666, error)) {
            // write takes no error string, so a failure there leaves error empty and needs a
            // message made here.
            if (error.empty())
                error = "cannot write '" + (dir / file.name).string() + "'";
            return false;
        }
    }
    return true;
}

int run(const Invocation& args)
{
    // Checked before compiling, so a call that asks for no output fails at once.
    if (!args.has("html") && !args.has("text"))
        return args.usageError("say what to write: --html DIR, --text DIR or both");
    // Stays null for the built-in issue. It is declared outside the if because the bundle used
    // further down belongs to it.
    std::unique_ptr<issue::CompiledIssue> compiled;
    if (!args.operands().empty()) {
        const std::string& dir = args.operands()[0];
        issue::Diagnostics diagnostics;
        compiled = issue::compileIssueFolder(dir, diagnostics);
        // Printed whether or not compiling succeeded, so diagnostics that do not stop the export
        // are seen too.
        for (const issue::Diagnostic& d : diagnostics.all())
            std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
        if (!compiled)
            return args.fail("the issue in '" + dir + "' has errors; nothing was written");
    }
    // A failed compile has already returned, so null here can only mean that no folder was named.
    const edition::Edition edition = edition::readEdition(compiled ? compiled->bundle() : shippedIssue());
    std::string error;
    // HTML is written first, and if it fails the text edition is not attempted. Both are made from
    // the same edition.
    if (args.has("html") && !writeEdition(args.text("html"), edition::htmlEdition(edition, args.text("magazine")), error))
        return args.fail(error);
    if (args.has("text") && !writeEdition(args.text("text"), edition::textEdition(edition), error))
        return args.fail(error);
    return kSuccess;
}

// The magazine option is read only for the HTML edition and has no effect with --text alone.
constexpr OptionSpec kOptions[] = {
    {0, "html", "DIR", "write the HTML edition into DIR: index.html, quarnex.css and\n"
                       "NN.html for every enabled article"},
    {0, "text", "DIR", "write the text edition into DIR: index.txt and NN.txt for\n"
                       "every enabled article, UTF-8 without colours"},
    {0, "magazine", "URL", "the web magazine's page, to which each HTML article links\n"
                           "(URL#article=N)"},
};

}  // namespace

// The 0 and 1 match the optional ISSUE_DIR: run accepts no operand and reads only the first.
const CommandSpec kExportCommand = {
    "export",
    "[ISSUE_DIR]",
    0,
    1,
    "write an issue as HTML pages or text files",
    "Writes the words of the issue in ISSUE_DIR (the built-in issue without one) as a\n"
    "static HTML edition, with every line in its colour, face and rule, or as plain UTF-8\n"
    "text, line for line as the reader shows it.",
    kOptions,
    run,
};

}  // namespace quarnex::tool
