// An issue file: the fixture folder written as one file and opened again shows the same
// frames as the folder itself, and a file that was damaged, cut or is not an issue file at
// all is refused with the reason, never shown.
#include "issue/issue_file.h"
#include "tests/e2e/magazine_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

// Intro frames, the reader's first page, and the page two Page Down presses later.
constexpr int kShown[] = {120, 300, 455, 520};
// Page Down falls at 470, between the captured frames 455 and 520, so those two show the reader
// before and after it. The Escape at 560 comes after the last capture, so all four frames are
// taken before the run is told to end.
const std::string kScript = "150 key-down escape\n151 key-up escape\n"
                            "470 key-down page-down\n471 key-up page-down\n"
                            "560 key-down escape\n561 key-up escape\n";

// Runs a whole magazine on the issue and returns the frames in the order of kShown, so index i
// means the same frame number in two results. The pixels are copied because the rig and its
// display are gone once the function returns.
std::vector<std::vector<uint32_t>> framesOf(const IssueBundle& issue)
{
    MagazineRig rig(kScript, nullptr, issue);
    for (const int frame : kShown)
        rig.display.requestFrame(frame);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function with a
    // result cannot do.
    EXPECT_EQ(rig.run(), 0);
    std::vector<std::vector<uint32_t>> frames;
    for (const int frame : kShown) {
        const std::span<const uint32_t> pixels = rig.display.frame(frame);
        frames.emplace_back(pixels.begin(), pixels.end());
    }
    return frames;
}

class IssueFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("quarnex-issue-file-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        issue::Diagnostics diagnostics;
        // The path is relative, so the test must run from the directory that holds tests/.
        folder_ = issue::compileIssueFolder("tests/fixtures/issue", diagnostics);
        ASSERT_TRUE(folder_);
        bytes_ = issue::issueFileBytes(folder_->issue());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const fs::path path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the caller opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    fs::path dir_;
    std::unique_ptr<issue::CompiledIssue> folder_;
    std::vector<uint8_t> bytes_;
};

TEST_F(IssueFileTest, ShowsTheSameFramesAsItsFolder)
{
    std::string error;
    const std::unique_ptr<issue::CompiledIssue> opened = issue::openIssueFile(write("issue51.qnx", bytes_), error);
    ASSERT_TRUE(opened) << error;
    const std::vector<std::vector<uint32_t>> fromFile = framesOf(opened->bundle());
    const std::vector<std::vector<uint32_t>> fromFolder = framesOf(folder_->bundle());
    ASSERT_EQ(fromFile.size(), std::size(kShown));
    for (size_t i = 0; i < fromFile.size(); ++i) {
        // Without the size check, two frames that both came back empty would compare equal and
        // pass.
        EXPECT_EQ(fromFile[i].size(), size_t(kFrameWidth) * kFrameHeight) << "frame " << kShown[i];
        EXPECT_TRUE(fromFile[i] == fromFolder[i]) << "frame " << kShown[i];
    }
}

TEST_F(IssueFileTest, ADamagedFileIsRefusedWithTheReason)
{
    std::vector<uint8_t> flipped = bytes_;
    // Flipping bits keeps the length, so the size still agrees with the trailer and only the
    // checksum can tell.
    flipped[flipped.size() / 2] ^= 0xFF;
    const std::vector<uint8_t> cut(bytes_.begin(), bytes_.end() - 1);
    const std::vector<uint8_t> half(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(bytes_.size() / 2));
    std::vector<uint8_t> resized = bytes_;
    resized[resized.size() - 16] ^= 0x01;  // the size the trailer gives
    // A folder with the file extension: the refusal has to come from what the path is, not from
    // its name.
    fs::create_directories(dir_ / "folder.qnx");
    const struct {
        const char* name;
        fs::path path;
        const char* reason;
    } cases[] = {
        {"a byte changed", write("flipped.qnx", flipped), "is damaged: its checksum does not match"},
        {"one byte cut", write("cut.qnx", cut), "is damaged: its trailer is missing or overwritten"},
        {"cut in half", write("half.qnx", half), "is damaged: its trailer is missing or overwritten"},
        {"its size changed", write("resized.qnx", resized), "is damaged: its size is not the one its trailer gives"},
        {"empty", write("empty.qnx", {}), "is empty, not an issue file"},
        {"not an issue file", write("text.qnx", {'Q', 'R', 'N', 'X', '\n'}), "is not an issue file"},
        {"a folder", dir_ / "folder.qnx", "it is a folder"},
        {"missing", dir_ / "missing.qnx", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the checks
        // below.
        std::string error;
        EXPECT_FALSE(issue::openIssueFile(c.path, error));
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace quarnex
