/*
 * Checks writing and reading whole files on a real file system, then PNG coding of colour images
 * in memory. Each file test works in a folder of its own that is emptied first, so leftovers of an
 * earlier run cannot change a count of its entries. Written files are read back with a plain
 * stream rather than with readTextFile, which keeps the two functions' tests apart. Both file
 * functions return a bool and leave the reason in an error string, whose wording is tested too.
 */
#include "platform/files.h"
#include "platform/png.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

// The folder is deleted when its name is asked for again, so two tests must not share a name.
fs::path freshFolder(const std::string& name)
{
    const fs::path folder = fs::path(testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string contents(const fs::path& path)
{
    // Binary mode stops line ends being translated on Windows. A file that cannot be opened reads
    // as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<uint8_t> kBytes = {'n', 'e', 'w'};

TEST(WriteFile, ReplacesAFileWholeAndKeepsItsPermissions)
{
    const fs::path folder = freshFolder("quarnex_write_replace");
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // writeFile runs. It is longer than the three new bytes: a write without truncation would
    // leave "new and longer".
    std::ofstream(folder / "a.txt") << "old and longer";
    // Group write is a bit that the common umask 022 takes from new files, so a replacement that
    // did not copy the mode would show.
    fs::permissions(folder / "a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    std::string error;
    ASSERT_TRUE(writeFile(folder / "a.txt", kBytes, error)) << error;
    EXPECT_EQ(contents(folder / "a.txt"), "new");
#ifndef _WIN32  // Windows keeps a read-only flag only
    EXPECT_EQ(fs::status(folder / "a.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
#endif
    ASSERT_TRUE(writeFile(folder / "b.txt", kBytes, error)) << error;
    EXPECT_EQ(contents(folder / "b.txt"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no temporary left";
}

TEST(WriteFile, FollowsALinkToItsTargetAndKeepsTheLink)
{
    const fs::path folder = freshFolder("quarnex_write_link");
    fs::create_directory(folder / "real");
    std::ofstream(folder / "real" / "target.txt") << "old";
    std::error_code ec;
    // The target is relative to the link's own folder, not to the working directory.
    fs::create_symlink("real/target.txt", folder / "link.txt", ec);
    if (ec)
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    std::string error;
    ASSERT_TRUE(writeFile(folder / "link.txt", kBytes, error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(contents(folder / "real" / "target.txt"), "new");
}

#ifndef _WIN32
TEST(WriteFile, WritesAPipeInPlace)
{
    const fs::path folder = freshFolder("quarnex_write_pipe");
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string read;
    // Opening a pipe blocks until its other end is opened too, so the reader needs its own thread.
    // It returns at end of file, once the writer has closed.
    std::thread reader([&] { read = contents(pipe); });
    std::string error;
    EXPECT_TRUE(writeFile(pipe, kBytes, error)) << error;
    reader.join();
    EXPECT_EQ(read, "new");
    EXPECT_TRUE(fs::is_fifo(pipe)) << "the pipe stays a pipe";
}
#endif

TEST(WriteFile, RefusesAFolderAndAMissingFolderWithTheReason)
{
    const fs::path folder = freshFolder("quarnex_write_refused");
    fs::create_directory(folder / "sub");
    for (const fs::path& path : {folder / "sub", folder / "missing" / "a.txt"}) {
        std::string error;
        EXPECT_FALSE(writeFile(path, kBytes, error)) << path;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the system's reason open.
        EXPECT_EQ(error.rfind("cannot write '" + path.string() + "': ", 0), 0u) << error;
    }
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary left";
}

TEST(WriteFile, ADashIsStandardOutput)
{
    const fs::path folder = freshFolder("quarnex_write_dash");
    // A file wrongly created as "-" would land in the working directory, where the last check
    // looks.
    fs::current_path(folder);
    ::testing::internal::CaptureStdout();
    std::string error;
    const bool written = writeFile("-", kBytes, error);
    // The capture ends before the expectations, so their messages are not swallowed by it.
    const std::string out = ::testing::internal::GetCapturedStdout();
    fs::current_path(fs::temp_directory_path());
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(out, std::string(kBytes.begin(), kBytes.end()));
    EXPECT_TRUE(fs::is_empty(folder)) << "no file named '-'";
}

TEST(ReadFile, ReadsRegularFilesUpToTheLimit)
{
    const fs::path folder = freshFolder("quarnex_read");
    std::ofstream(folder / "a.txt") << "four";
    std::string text, error;
    // The limit is inclusive: four bytes pass with 4 and fail with 3.
    EXPECT_TRUE(readTextFile(folder / "a.txt", 4, text, error)) << error;
    EXPECT_EQ(text, "four");
    EXPECT_FALSE(readTextFile(folder / "a.txt", 3, text, error));
    EXPECT_FALSE(readTextFile(folder, 100, text, error));
    EXPECT_EQ(error, "cannot read '" + folder.string() + "': it is a folder");
    EXPECT_FALSE(readTextFile(folder / "b.txt", 100, text, error));
    EXPECT_EQ(error, "cannot read '" + (folder / "b.txt").string() + "': no such file");
}

#ifndef _WIN32
TEST(ReadFile, SaysWhatAPathIsThatIsNoFile)
{
    const fs::path folder = freshFolder("quarnex_read_kinds");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("loop_b", folder / "loop_a");
    fs::create_symlink("loop_a", folder / "loop_b");
    fs::create_directory(folder / "locked");
    std::ofstream(folder / "locked" / "a.txt") << "hidden";
    fs::permissions(folder / "locked", fs::perms::none);
    // Root passes permission checks, so the locked case can fail only for other users. Asking
    // access tells which applies.
    const bool rootReadsAll = ::access((folder / "locked" / "a.txt").c_str(), R_OK) == 0;
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {folder / "pipe", "it is a pipe"},  // a read would block until a writer came
        {folder / "loop_a", "its symbolic links lead round in a loop"},
        {folder, "it is a folder"},
        {folder / "locked" / "a.txt", "permission denied (a folder on its way may not be searched)"},
        {"/dev/null", "it is a device"},
    };
    for (const auto& c : cases) {
        if (rootReadsAll && c.path.parent_path() == folder / "locked")
            continue;
        std::string text, error;
        EXPECT_FALSE(readTextFile(c.path, 100, text, error)) << c.path;
        EXPECT_EQ(error, "cannot read '" + c.path.string() + "': " + c.reason);
    }
    // Without this the next run's remove_all could not empty the folder. The loop uses EXPECT, not
    // ASSERT, so that a failure still gets here.
    fs::permissions(folder / "locked", fs::perms::owner_all);
}
#endif

TEST(ColourPng, RgbAndRgbaComeBackAsWritten)
{
    for (const PngChannels channels : {PngChannels::Rgb, PngChannels::Rgba}) {
        ColourImage image{3, 2, channels, {}};
        // The channel count doubles as a factor: 18 samples for Rgb, 24 for Rgba. The values wrap
        // at 256 (sample 7 is 259 - 256 = 3) and do not repeat, so swapped rows or channels would
        // show.
        for (size_t i = 0; i < size_t(3 * 2) * size_t(channels); ++i)
            image.samples.push_back(uint8_t(i * 37));
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(encodeColourPng(image, bytes, error)) << error;
        ColourImage decoded;
        ASSERT_TRUE(decodeColourPng(bytes, channels, decoded, error)) << error;
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.samples, image.samples);
    }
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(encodeColourPng(ColourImage{0, 2, PngChannels::Rgb, {}}, bytes, error));
    // Two by two Rgb pixels need 12 samples; three are refused.
    EXPECT_FALSE(encodeColourPng(ColourImage{2, 2, PngChannels::Rgb, {1, 2, 3}}, bytes, error));
    ColourImage decoded;
    EXPECT_FALSE(decodeColourPng(std::vector<uint8_t>{'n', 'o'}, PngChannels::Rgb, decoded, error));
    EXPECT_FALSE(error.empty());
}

TEST(ColourPng, FramePixelsRoundTrip)
{
    // The three bytes of 0x123456 differ, so a swap of red and blue would not pass.
    const std::vector<uint32_t> pixels = {0x123456, 0xFFFFFF, 0x000000, 0xABCDEF};
    EXPECT_EQ(pixelsFromRgb(rgbFromPixels(pixels, 2, 2)), pixels);
}

}  // namespace
}  // namespace quarnex
