// File helpers shared by the commands: reading with a size limit, writing under a temporary
// name so that a failed write leaves nothing behind, WAV output and a progress line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnex::tool {

// Reads a regular file of at most maxBytes; false with the reason otherwise.
bool readFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// A file written beside its destination under a temporary name and renamed into place by
// commit(); dropped without a trace when commit() is not reached.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    bool open(const std::filesystem::path& path, std::string& error);
    bool write(std::span<const uint8_t> bytes);
    // Closes the file, gives it the permission bits mode less the umask and renames it
    // into place.
    bool commit(unsigned mode, std::string& error);

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// A 16-bit PCM WAV file of a known number of frames.
class WavWriter {
public:
    bool open(const std::filesystem::path& path, int channels, int rate, uint32_t frames, std::string& error);
    bool write(std::span<const int16_t> samples);
    bool commit(std::string& error);

    // The largest frame count whose WAV stays under the format's 4 GB limit.
    static uint32_t maxFrames(int channels);

private:
    OutputFile file_;
    std::vector<uint8_t> bytes_;
};

// A progress line on stderr, "quarnex-tool COMMAND: 12.5 of 60.0 s (20%)", kept up to date
// in place and cleared at the end. Shown only when stderr is a terminal.
class ProgressLine {
public:
    ProgressLine(std::string command, double total);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();
    void update(double done);

private:
    std::string command_;
    double total_;
    bool shown_;
    int lastPercent_ = -1;
    size_t width_ = 0;
};

// The issue folder a command works on when none is named: the current folder when it holds
// an issue.txt, otherwise assets.
std::filesystem::path defaultIssueFolder();

}  // namespace quarnex::tool
