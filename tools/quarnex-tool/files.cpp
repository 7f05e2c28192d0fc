/*
 * Writes WAV files, draws a progress line and picks the default issue folder. A WAV goes through
 * open, write and commit in that order. Its header is written first from the promised frame count
 * and not corrected later, so the samples written must add up to exactly that count.
 */
#include "tools/quarnex-tool/files.h"

#include <algorithm>

#include <unistd.h>

namespace quarnex::tool {

namespace fs = std::filesystem;

uint32_t WavWriter::maxFrames(int channels)
{
    // 44 is the header size and 2 the bytes per sample. For stereo, 4294967251 / 4 gives
    // 1073741812 frames.
    return uint32_t((0xFFFFFFFFull - 44) / (2ull * uint32_t(channels)));
}

bool WavWriter::open(const fs::path& path, int channels, int rate, uint32_t frames, std::string& error)
{
    if (!file_.open(path, error))
        return false;
    const auto blockAlign = uint32_t(2 * channels);
    // frames must not exceed maxFrames(channels), or this 32-bit product and the sizes made from
    // it wrap.
    const uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> header;
    const auto text = [&](const char* four) { header.insert(header.end(), four, four + 4); };
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.push_back(uint8_t(value >> (8 * i)));
    };
    text("RIFF");
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate) * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);
    text("data");
    put(dataBytes, 4);
    return file_.write(header);
}

bool WavWriter::write(std::span<const int16_t> samples)
{
    bytes_.resize(2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Bytes are split by hand, low byte first, so the file is the same on a machine of either
        // byte order.
        const auto sample = uint16_t(samples[i]);
        bytes_[2 * i] = uint8_t(sample);
        bytes_[2 * i + 1] = uint8_t(sample >> 8);
    }
    return file_.write(bytes_);
}

bool WavWriter::commit(std::string& error)
{
    return file_.commit(0666, error);
}

ProgressLine::ProgressLine(std::string command, double total)
    : command_(std::move(command)), total_(total), shown_(::isatty(STDERR_FILENO) != 0)
{
}

ProgressLine::~ProgressLine()
{
    if (shown_ && width_ > 0)
        std::fprintf(stderr, "\r%s\r", std::string(width_, ' ').c_str());
}

void ProgressLine::update(double done)
{
    if (!shown_ || total_ <= 0)
        return;
    const int percent = int(100.0 * std::min(done, total_) / total_);
    // Redraws only when the whole percentage changes, however often update is called.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "quarnex-tool %s: %.1f of %.1f s (%d%%)", command_.c_str(),
                                     std::min(done, total_), total_, percent);
    // Keeps the longest width for the destructor to blank out; a negative snprintf result counts
    // as 0.
    width_ = std::max(width_, size_t(std::max(length, 0)));
    std::fprintf(stderr, "\r%s", line);
    std::fflush(stderr);
}

fs::path defaultIssueFolder()
{
    std::error_code ec;
    return fs::is_regular_file("issue.txt", ec) ? fs::path(".") : fs::path("assets");
}

}  // namespace quarnex::tool
