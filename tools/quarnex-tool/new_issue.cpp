// quarnex-tool new DIR: writes the built-in issue's source files into a new folder, as the
// start of the next issue.
#include "issue/issue_sources.h"
#include "tools/quarnex-tool/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

bool writeSources(const fs::path& folder, std::string& error)
{
    for (const issue::IssueSourceFile& source : issue::builtInIssueSources()) {
        const fs::path name(source.path);
        const fs::path path = folder / name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(source.bytes.data(), std::streamsize(source.bytes.size()));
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
    const fs::path parent = dir.has_parent_path() ? dir.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", random());
        folder = parent / ("." + dir.filename().string() + ".new-" + suffix);
        std::error_code ec;
        if (fs::create_directory(folder, ec))
            return true;
        if (ec)
            return false;
    }
    return false;
}

int run(const Invocation& args)
{
    const fs::path dir = args.operands()[0];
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
    if (writeSources(temporary, error)) {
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
    std::printf("%s: a new issue made from the built-in one (%zu files). Next:\n"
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
    "fonts, tunes and modules, and a README.md on their formats) into the new folder DIR,\n"
    "as the start of the next issue. DIR must not exist yet, or be empty.",
    {}, run,
};

}  // namespace quarnex::tool
