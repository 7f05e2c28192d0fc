// Whole files in and out: reading a regular file with a size limit, and writing a file so that
// a failed write leaves the old one as it was. Used by the display (frame pictures), the issue
// and every tool.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnex {

// Why path cannot be read as a regular file ("no such file", "it is a folder", "it is a pipe",
// a loop of links, no permission), found without opening it; empty when it can be.
std::string unreadableReason(const std::filesystem::path& path);

// Reads a regular file of at most maxBytes; false with the reason otherwise.
bool readFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);
bool readTextFile(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error);

// A file being written. Where the destination is a regular file or does not exist yet, the
// bytes go beside it under a temporary name that commit() renames into place, and nothing is
// left when commit() is not reached; a symbolic link is followed, so its target is replaced
// and the link stays. A device or a pipe is written in place, never replaced. A folder is
// refused. "-" is standard output.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    bool open(const std::filesystem::path& path, std::string& error);
    bool write(std::span<const uint8_t> bytes);
    // Closes the file; a new file gets the permission bits mode less the umask, a replaced
    // one keeps its own.
    bool commit(unsigned mode, std::string& error);

private:
    std::filesystem::path path_;       // as named, for messages
    std::filesystem::path target_;     // where the bytes end up, links followed
    std::filesystem::path temporary_;  // empty when writing in place
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool replacing_ = false;
    bool standardOutput_ = false;
};

// The whole of bytes written as OutputFile writes; new files get mode (0644 by default).
bool writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error,
               unsigned mode = 0644);

}  // namespace quarnex
