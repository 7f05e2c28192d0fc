// File helpers shared by the commands: WAV output, a progress line and the default issue
// folder; whole files are read and written with platform/files.h.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnex::tool {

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
