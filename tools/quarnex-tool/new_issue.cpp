// quarnex-tool new DIR: writes the built-in issue's source files into a new folder, as the
// start of the next issue, with a README.md that guides its editor.
#include "issue/issue_sources.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/editors_guide.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

// Writes the built-in issue's sources into folder, with the editor's guide for an issue
// called name as its README.md in place of the built-in one's.
bool writeSources(const fs::path& folder, std::string_view name, std::string& error)
{
    for (const issue::IssueSourceFile& source : issue::builtInIssueSources()) {
        const bool readme = source.path == "README.md";
        const std::string guide = readme ? editorsGuide(name, source.bytes) : std::string();
        const std::string_view bytes = readme ? std::string_view(guide) : source.bytes;
        const fs::path path = folder / fs::path(source.path);
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (ec || !out) {
            error = "cannot write '" + path.string() + "': " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// A new, empty folder beside dir for writing into; made exclusively, so it cannot be one
// that exists already.
bool makeFolderBeside(const fs::path& dir, fs::path& folder)
{
    // Staying in the same parent lets run finish with a plain rename. A bare name has no parent,
    // so the current folder is used.
    const fs::path parent = dir.has_parent_path() ? dir.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", random());
        folder = parent / ("." + dir.filename().string() + ".new-" + suffix);
        std::error_code ec;
        // False without an error code means that a folder of this name exists already, so another
        // suffix is tried. A real error, such as a missing parent, would not change with the name
        // and ends the search.
        if (fs::create_directory(folder, ec))
            return true;
        if (ec)
            return false;
    }
    return false;
}

int run(const Invocation& args)
{
    // "issue51/" names the folder issue51.
    fs::path dir = args.operands()[0];
    if (!dir.has_filename() && dir.has_relative_path())
        dir = dir.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(dir, ec);
    const bool emptyFolder = fs::is_directory(status) && fs::is_empty(dir, ec);
    if (fs::exists(status) && !emptyFolder)
        return args.fail("'" + dir.string() + "' already exists and is not an empty folder; nothing was written");

    // Everything is written into a hidden folder beside DIR and renamed into place at the
    // end, so a failure leaves nothing half made.
    fs::path temporary;
    if (!makeFolderBeside(dir, temporary))
        return args.fail("cannot create a folder beside '" + dir.string() + "'");
    std::string error;
    const std::string issueName = dir.filename().string();
    if (writeSources(temporary, issueName == "." || issueName == ".." ? "issue" : issueName, error)) {
        ec.clear();
        if (emptyFolder)
            fs::remove(dir, ec);
        if (!ec)
            fs::rename(temporary, dir, ec);
        if (ec)
            error = "cannot create '" + dir.string() + "': " + ec.message();
    }
    if (!error.empty()) {
        fs::remove_all(temporary, ec);
        return args.fail(error);
    }
    const std::string name = dir.string();
    std::printf("%s: a new issue made from the built-in one (%zu files; README.md says what to do).\n"
                "Next:\n"
                "  quarnex --issue %s  shows it, and every change as you save it\n"
                "  quarnex-tool validate %s  lists every problem\n"
                "  quarnex-tool pack %s -o FILE  writes one program that carries it\n",
                name.c_str(), issue::builtInIssueSources().size(), name.c_str(), name.c_str(), name.c_str());
    return kSuccess;
}

}  // namespace

const CommandSpec kNewCommand = {
    "new", "DIR", 1, 1, "start a new issue folder from the built-in issue",
    "Writes the sources of the built-in issue (the manifest issue.txt, the articles, skins,\n"
    "fonts, tunes and modules) into the new folder DIR, as the start of the next issue,\n"
    "with a README.md for its editor: what to change first, how to check the issue and\n"
    "how to ship it, and the manifest and markup reference. DIR must not exist yet, or be\n"
    "empty.",
    {}, run,
};

}  // namespace quarnex::tool
