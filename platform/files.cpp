/*
 * Reads whole regular files under a size limit, and writes files by filling a temporary neighbour
 * that is renamed over the destination at the end. Writing runs open, write, then commit: open
 * picks between standard output, writing in place and the temporary file, and the members it sets
 * steer the later steps. A failed write is remembered, and commit turns it into a message. Paths
 * in messages are the ones the caller gave, not the link targets.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnex {

namespace fs = std::filesystem;

namespace {

// The permissions of a new file made with mode: less the user's umask where there is one.
fs::perms newFilePermissions(unsigned mode)
{
#ifdef _WIN32
    return fs::perms(mode);
#else
    // The mask can only be read by setting it, hence the second call that puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Mode 0644 under a umask of 027 gives 0640.
    return fs::perms(mode & ~unsigned(mask));
#endif
}

std::string cannotWrite(const fs::path& path, const std::string& why)
{
    return "cannot write '" + path.string() + "': " + why;
}

// Where a write to path ends up: the final target of a chain of symbolic links (a dangling
// link names the file to be made).
fs::path followLinks(const fs::path& path)
{
    fs::path target = path;
    std::error_code ec;
    // The hop limit ends the walk when links form a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            break;
        // A relative link counts from the folder that holds it: /a/b pointing to c/d leads to
        // /a/c/d.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

}  // namespace

std::string unreadableReason(const fs::path& path)
{
    std::error_code ec;
    // This follows links, so a link is judged by the file it leads to.
    const fs::file_status status = fs::status(path, ec);
    // A missing file may set ec too, but is left to the switch below for its plainer wording.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        if (ec == std::errc::too_many_symbolic_link_levels)
            return "its symbolic links lead round in a loop";
        if (ec == std::errc::permission_denied)
            return "permission denied (a folder on its way may not be searched)";
        return ec.message();
    }
    switch (status.type()) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::not_found:
    case fs::file_type::none:
        return "no such file";
    case fs::file_type::directory:
        return "it is a folder";
    case fs::file_type::fifo:
        return "it is a pipe";
    case fs::file_type::character:
    case fs::file_type::block:
        return "it is a device";
    case fs::file_type::socket:
        return "it is a socket";
    default:
        return "it is not a regular file";
    }
}

bool readFile(const fs::path& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error)
{
    // This comes before the open because opening a pipe would wait for a writer.
    if (std::string reason = unreadableReason(path); !reason.empty()) {
        error = "cannot read '" + path.string() + "': " + reason;
        return false;
    }
    std::error_code ec;
    if (fs::file_size(path, ec) > maxBytes) {
        // The shift gives whole megabytes, rounded down: 16777216 is shown as 16.
        error = "'" + path.string() + "' is larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        error = "cannot read '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readTextFile(const fs::path& path, size_t maxBytes, std::string& text, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readFile(path, maxBytes, bytes, error))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// commit sets file_ to null, so this cleans up only after an open without a commit. Standard
// output belongs to the process and stays open.
OutputFile::~OutputFile()
{
    if (file_ && !standardOutput_) {
        std::fclose(file_);
        std::error_code ignored;
        if (!temporary_.empty())
            fs::remove(temporary_, ignored);
    }
}

bool OutputFile::open(const fs::path& path, std::string& error)
{
    path_ = path;
    if (path == "-") {
#ifdef _WIN32
        // In text mode Windows would write each line feed byte as two bytes and spoil binary data.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        file_ = stdout;
        standardOutput_ = true;
        return true;
    }
    target_ = followLinks(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target_, ec);
    if (fs::is_directory(status)) {
        error = cannotWrite(path, "it is a folder");
        return false;
    }
    // Renaming over a device or pipe would put a regular file in its place. Here temporary_ stays
    // empty, which makes commit skip the rename.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        file_ = std::fopen(target_.string().c_str(), "wb");
        if (!file_) {
            error = cannotWrite(path, std::strerror(errno));
            return false;
        }
        return true;
    }
    replacing_ = fs::exists(status);
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // For out/a.png the pattern is out/.a.png.XXXXXX, and mkstemp writes the chosen name back into
    // it.
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    std::string name = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = cannotWrite(path, std::strerror(errno));
        return false;
    }
    temporary_ = name;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // The message is built first, as the cleanup may change errno. A failed fdopen leaves the
        // descriptor open, so it is closed here.
        error = cannotWrite(path, std::strerror(errno));
        ::close(fd);
        fs::remove(temporary_, ec);
        return false;
    }
    return true;
}

bool OutputFile::write(std::span<const uint8_t> bytes)
{
    // After one short write nothing more goes out, so no later bytes land behind a gap.
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool OutputFile::commit(unsigned mode, std::string& error)
{
    // Flushing forces buffered bytes out, so a full disk can show up here, before the rename.
    const bool written = !failed_ && std::fflush(file_) == 0;
    const int writeErrno = errno;
    const bool closed = standardOutput_ || std::fclose(file_) == 0;
    file_ = nullptr;
    error.clear();
    std::error_code ec;
    if (!written || !closed) {
        error = cannotWrite(path_, std::strerror(writeErrno));
    } else if (!temporary_.empty()) {
        // mkstemp made the file private: it takes the permissions of the file it replaces, or
        // those of any new file. The rename replaces an existing file on every system.
        const fs::perms perms = replacing_ ? fs::status(target_, ec).permissions() : newFilePermissions(mode);
        // Set before the rename, so the file does not appear under its final name with the private
        // permissions.
        fs::permissions(temporary_, perms, ec);
        if (!ec)
            fs::rename(temporary_, target_, ec);
        if (ec)
            error = cannotWrite(path_, ec.message());
    }
    if (!error.empty()) {
        if (!temporary_.empty())
            fs::remove(temporary_, ec);
        return false;
    }
    return true;
}

bool writeFile(const fs::path& path, std::span<const uint8_t> bytes, std::string& error, unsigned mode)
{
    OutputFile file;
    if (!file.open(path, error))
        return false;
    // The result can be ignored: commit fails if this write did.
    file.write(bytes);
    return file.commit(mode, error);
}

}  // namespace quarnex
