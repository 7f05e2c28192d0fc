/*
 * Reads whole files under a size cap and writes output so that the destination changes only at the
 * final step. An OutputFile is used in the order open, write, commit: open creates a temporary
 * file in the destination's folder, write remembers a failure, and commit closes, sets permissions
 * and renames. WavWriter puts a header and little-endian samples on top of the same sequence.
 * ProgressLine is independent of these and redraws a single terminal line.
 */
#include "tools/quarnex-tool/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnex::tool {

namespace fs = std::filesystem;

namespace {

// The permissions of a new file made with mode: less the user's umask where there is one.
fs::perms newFilePermissions(unsigned mode)
{
#ifdef _WIN32
    return fs::perms(mode);
#else
    // The mask can be read only by setting it, so it is set to 0 and put back at once. Mode 0666
    // with a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return fs::perms(mode & ~unsigned(mask));
#endif
}

}  // namespace

bool readFile(const fs::path& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot read '" + path.string() + "': no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "'" + path.string() + "' is not a file";
        return false;
    }
    // A failed size query returns the largest possible value and so is refused here as well. The
    // limit is shown in whole units of 2^20 bytes.
    if (fs::file_size(path, ec) > maxBytes) {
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

OutputFile::~OutputFile()
{
    // A non-null file_ means that open succeeded and commit was not reached, because commit clears
    // it.
    if (file_) {
        std::fclose(file_);
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

bool OutputFile::open(const fs::path& path, std::string& error)
{
    path_ = path;
    // The temporary file shares the destination's folder because a rename cannot cross file
    // systems. A bare file name has an empty parent, hence ".".
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string name = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the six X characters in place, so name holds the real path only after the
    // call.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    temporary_ = name;
    file_ = ::fdopen(fd, "wb");
    // A failed fdopen leaves the descriptor with the caller, and with file_ null the destructor
    // does nothing, so both the descriptor and the file are released here.
    if (!file_) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputFile::write(std::span<const uint8_t> bytes)
{
    // The first short write sticks: later calls write nothing, and commit then refuses to rename.
    // Only commit supplies an error text.
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool OutputFile::commit(unsigned mode, std::string& error)
{
    const bool written = !failed_ && std::fflush(file_) == 0;
    // fclose may change errno, so the value left by the flush is saved first.
    const int writeErrno = errno;
    const bool closed = std::fclose(file_) == 0;
    // The stream is gone even when fclose fails, so the destructor must not close it again.
    file_ = nullptr;
    std::error_code ec;
    if (!written || !closed) {
        error = "cannot write '" + path_.string() + "': " + std::strerror(writeErrno);
    } else {
        // mkstemp made the file private; it gets the permissions of any new file. The rename
        // replaces an existing file on every system.
        fs::permissions(temporary_, newFilePermissions(mode), ec);
        if (!ec)
            fs::rename(temporary_, path_, ec);
        if (ec)
            error = "cannot write '" + path_.string() + "': " + ec.message();
    }
    // Success is judged by the text alone, so callers must pass an empty error string.
    if (!error.empty()) {
        fs::remove(temporary_, ec);
        return false;
    }
    return true;
}

uint32_t WavWriter::maxFrames(int channels)
{
    // The 44 bytes are the header that open writes, and each sample takes 2 bytes. Stereo gives
    // 4294967251 / 4, or 1073741812 frames. channels must be above zero.
    return uint32_t((0xFFFFFFFFull - 44) / (2ull * uint32_t(channels)));
}

bool WavWriter::open(const fs::path& path, int channels, int rate, uint32_t frames, std::string& error)
{
    if (!file_.open(path, error))
        return false;
    const auto blockAlign = uint32_t(2 * channels);
    // The sizes go into the header before any sample exists, so the caller must write exactly
    // frames * channels samples afterwards. Frames beyond maxFrames would wrap this product.
    const uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> header;
    const auto text = [&](const char* four) { header.insert(header.end(), four, four + 4); };
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.push_back(uint8_t(value >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count. For 1000
    // stereo frames dataBytes is 4000 and this field 4036.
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
        // Going through uint16_t gives the two's complement bits: -2 becomes 0xFFFE, stored as FE
        // FF.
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
    // Blanks cover the longest line drawn, and the second return leaves the cursor at the start
    // for whatever is printed next.
    if (shown_ && width_ > 0)
        std::fprintf(stderr, "\r%s\r", std::string(width_, ' ').c_str());
}

void ProgressLine::update(double done)
{
    if (!shown_ || total_ <= 0)
        return;
    // The percentage is cut to a whole number, 12.5 of 60 giving 20, and the line is redrawn only
    // when it changes, however often update is called.
    const int percent = int(100.0 * std::min(done, total_) / total_);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "quarnex-tool %s: %.1f of %.1f s (%d%%)", command_.c_str(),
                                     std::min(done, total_), total_, percent);
    // A shorter line does not erase the tail of a longer one, so the widest is remembered for the
    // destructor.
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
