// quarnex-tool new DIR: writes the built-in issue's source files into a new folder, as the
// start of the next issue.
#include "tools/issue/issue_sources.h"
#include "tools/quarnex-tool/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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

int run(const Invocation& args)
{
    const fs::path dir = args.operands()[0];
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir, ec)) && !(fs::is_directory(fs::symlink_status(dir, ec)) && fs::is_empty(dir, ec)))
        return args.fail("'" + dir.string() + "' already exists and is not an empty folder; nothing was written");

    // Everything is written into a hidden folder beside DIR and renamed into place at the
    // end, so a failure leaves nothing half made.
    const fs::path parent = dir.has_parent_path() ? dir.parent_path() : fs::path(".");
    std::string temporary = (parent / ("." + dir.filename().string() + ".XXXXXX")).string();
    if (!::mkdtemp(temporary.data()))
        return args.fail("cannot create a folder beside '" + dir.string() + "': " + std::strerror(errno));
    std::string error;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = writeSources(temporary, error) && ::chmod(temporary.c_str(), 0777 & ~mask) == 0;
    if (!written || ::rename(temporary.c_str(), dir.c_str()) != 0) {
        if (error.empty())
            error = "cannot create '" + dir.string() + "': " + std::strerror(errno);
        fs::remove_all(temporary, ec);
        return args.fail(error);
    }
    std::printf("%s: a new issue made from the built-in one (%zu files). Next:\n"
                "  quarnex --issue %s  shows it, and every change as you save it\n"
                "  quarnex-tool validate %s  lists every problem\n"
                "  quarnex-tool pack %s -o FILE  writes one program that carries it\n",
                dir.c_str(), issue::builtInIssueSources().size(), dir.c_str(), dir.c_str(), dir.c_str());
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
