// A magazine showing an issue folder live: a saved change shows in the next frames at the
// same place, a change that does not compile leaves the last good issue on screen, and a
// changed module starts again.
#include "app/live_issue.h"
#include "app/page_view.h"
#include "tests/e2e/magazine_rig.h"
#include "issue/compiled_issue.h"
#include "tests/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

// Frames of the runs below: the reader is up by kReaderRunning; two Page Down presses put
// article 11 at line 66; the edit is saved at kEdit.
constexpr int kEdit = 500;
// The last frame before the edit, taken as the state to compare with.
constexpr int kBefore = kEdit - 1;
constexpr int kAfter = kEdit + 30;  // half a second later
// The final Escape comes at frame 600, after kAfter, so both compared frames are shown before the
// reader closes.
const std::string kScript =
    "150 key-down escape\n151 key-up escape\n"
    "460 key-down page-down\n461 key-up page-down\n"
    "470 key-down page-down\n471 key-up page-down\n"
    "600 key-down escape\n601 key-up escape\n";

std::string readText(const fs::path& path)
{
    return testFileText(path);
}

// The stream is a temporary, closed at the end of the statement, so the whole text is handed over
// before the function returns.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The article page of a frame: columns 19..770, rows 193..569.
std::vector<uint32_t> pageArea(std::span<const uint32_t> frame)
{
    std::vector<uint32_t> page;
    // A span of any other size gives an empty page instead of reading outside it.
    if (frame.size() != size_t(kFrameWidth) * kFrameHeight)
        return page;
    // The end column 771 is one past the last one copied: 752 pixels in each of 377 rows.
    for (int y = 193; y <= 569; ++y)
        page.insert(page.end(), frame.begin() + y * kFrameWidth + 19, frame.begin() + y * kFrameWidth + 771);
    return page;
}

// The page a reader who opened article n of the issue in dir at line top sees.
std::vector<uint32_t> referencePage(const fs::path& dir, int n, int top)
{
    issue::Diagnostics diagnostics;
    const std::unique_ptr<issue::CompiledIssue> compiled = issue::compileIssueFolder(dir, diagnostics);
    EXPECT_TRUE(compiled);
    if (!compiled)
        return {};
    MagazineRig rig("", nullptr, compiled->bundle());
    rig.magazine.startUp();
    rig.magazine.enterReader();
    rig.magazine.showArticle(n, top, 1);
    rig.magazine.stepReaderFrame();
    const FrameBuffer& frame = rig.magazine.frame();
    return pageArea(std::span(frame.data(), size_t(kFrameWidth) * kFrameHeight));
}

class LiveIssueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process number and test name keep tests running side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("quarnex-live-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The path is relative, so the tests must be started from the directory that holds tests.
        fs::copy("tests/fixtures/issue", dir_, fs::copy_options::recursive);
        // Article 11, shown at start, is the long one here, so that the page can scroll.
        std::string manifest = readText(dir_ / "issue.txt");
        // 32 is the length of the text searched for. If the manifest no longer contains it,
        // replace throws and the set-up fails.
        manifest.replace(manifest.find("article.11 = articles/styles.txt"), 32, "article.11 = articles/long.txt");
        writeText(dir_ / "issue.txt", manifest);
        // Opened after the manifest was rewritten, so that this change belongs to the first issue
        // and does not count as an edit.
        live_ = LiveIssue::open(dir_, [this](const std::string& line) { reports_.push_back(line); }, 0.0);
        ASSERT_TRUE(live_);
        // Drops the lines from opening, leaving only what is reported during a run.
        reports_.clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the magazine on the live issue; edit is called at frame kEdit.
    void run(const std::function<void()>& edit, const std::function<void(int)>& observe = {})
    {
        rig_ = std::make_unique<MagazineRig>(kScript, nullptr, live_->bundle());
        rig_->magazine.setFrameHook([this] { live_->update(rig_->magazine, rig_->clock.timerSeconds()); });
        rig_->display.requestFrame(kBefore);
        rig_->display.requestFrame(kAfter);
        for (const int frame : alsoCaptured_)
            rig_->display.requestFrame(frame);
        rig_->observeFrames([&](int frame) {
            if (frame == kBefore)
                topBefore_ = rig_->reader().topLine;
            if (frame == kAfter)
                topAfter_ = rig_->reader().topLine;
            if (frame == kBefore || frame == kAfter ||
                std::find(alsoCaptured_.begin(), alsoCaptured_.end(), frame) != alsoCaptured_.end())
                drawn_[frame] = frameBuffer();
            if (frame == kEdit)
                edit();
            if (observe)
                observe(frame);
        });
        EXPECT_EQ(rig_->run(), 0);
    }

    bool reported(const std::string& part) const
    {
        for (const std::string& line : reports_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Replaces line number (from 1) of the long article.
    void replaceLine(int number, const std::string& text)
    {
        // getline drops the line end and the loop puts it back. A number past the last line
        // changes nothing.
        std::istringstream in(readText(dir_ / "articles/long.txt"));
        std::string out, line;
        for (int n = 1; std::getline(in, line); ++n)
            out += (n == number ? text : line) + "\n";
        writeText(dir_ / "articles/long.txt", out);
    }

    // The magazine's own frame buffer as it stands.
    std::vector<uint32_t> frameBuffer() const
    {
        const FrameBuffer& frame = rig_->magazine.frame();
        return {frame.data(), frame.data() + kFramePixels};
    }

    fs::path dir_;
    std::vector<int> alsoCaptured_;               // presented frames kept beside kBefore and kAfter
    std::map<int, std::vector<uint32_t>> drawn_;  // the frame buffer after those presents
    std::vector<std::string> reports_;
    std::unique_ptr<LiveIssue> live_;
    // Declared after live_ and so destroyed before it, since the frame hook uses live_.
    std::unique_ptr<MagazineRig> rig_;
    // Stays -1 if the frame is never reached, which fails the comparisons with a real line.
    int topBefore_ = -1;
    int topAfter_ = -1;
};

TEST_F(LiveIssueTest, AnEditedArticleShowsAtTheSamePlace)
{
    run([&] { replaceLine(71, "  {red bold:THIS LINE WAS EDITED WHILE THE MAGAZINE RAN}"); });
    EXPECT_EQ(topBefore_, 66);
    EXPECT_EQ(topAfter_, 66);
    const std::vector<uint32_t> after = pageArea(rig_->display.frame(kAfter));
    EXPECT_NE(after, pageArea(rig_->display.frame(kBefore)));
    EXPECT_TRUE(after == referencePage(dir_, 11, 66));
    EXPECT_TRUE(reported("reloaded"));
}

TEST_F(LiveIssueTest, AnArticleThatGotShorterKeepsItsPageInside)
{
    run([&] {
        std::istringstream in(readText(dir_ / "articles/long.txt"));
        std::string out, line;
        for (int n = 0; n < 50 && std::getline(in, line); ++n)
            out += line + "\n";
        writeText(dir_ / "articles/long.txt", out);
    });
    EXPECT_EQ(topBefore_, 66);
    EXPECT_EQ(topAfter_, 50 - kVisibleRows);
    EXPECT_TRUE(pageArea(rig_->display.frame(kAfter)) == referencePage(dir_, 11, 50 - kVisibleRows));
}

TEST_F(LiveIssueTest, ABrokenEditKeepsTheLastGoodIssueAndIsReported)
{
    const std::string broken = "  {nosuchcolour:THIS DOES NOT COMPILE}";
    run([&] { replaceLine(71, broken); });
    EXPECT_EQ(topAfter_, 66);
    EXPECT_TRUE(pageArea(drawn_[kAfter]) == pageArea(rig_->display.frame(kBefore)));
    EXPECT_TRUE(reported((dir_ / "articles/long.txt").string() + ":71:"));
    EXPECT_TRUE(reported("has errors; the last good issue stays on screen"));
    EXPECT_FALSE(reported("reloaded"));
}

TEST_F(LiveIssueTest, FixingABrokenEditShowsTheFix)
{
    run([&] { replaceLine(71, "  {nosuchcolour:BROKEN}"); },
        [&](int frame) {
            // Frame 515 lies midway between the edit and kAfter, leaving 15 frames to notice the
            // broken text and 15 for the repaired one.
            if (frame == kEdit + 15)
                replaceLine(71, "  {green:FIXED}");
        });
    EXPECT_TRUE(reported("has errors"));
    EXPECT_TRUE(reported("reloaded"));
    EXPECT_TRUE(pageArea(rig_->display.frame(kAfter)) == referencePage(dir_, 11, 66));
}

// The rows of the frame in which presented and drawn differ: first and last, -1 when none.
std::pair<int, int> differingRows(std::span<const uint32_t> presented, std::span<const uint32_t> drawn)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < kFrameHeight; ++y)
        if (!std::equal(presented.begin() + y * kFrameWidth, presented.begin() + (y + 1) * kFrameWidth,
                        drawn.begin() + y * kFrameWidth)) {
            rows.first = rows.first < 0 ? y : rows.first;
            rows.second = y;
        }
    return rows;
}

TEST_F(LiveIssueTest, ABrokenEditShowsItsErrorsOverThePictureUntilTheFix)
{
    constexpr int kFixed = kEdit + 60;
    constexpr int kShownAfterFix = kFixed + 30;
    alsoCaptured_ = {kShownAfterFix};
    run([&] { replaceLine(71, "  {nosuchcolour:BROKEN}"); },
        [&](int frame) {
            if (frame == kFixed)
                replaceLine(71, "  {green:FIXED}");
        });
    ASSERT_EQ(rig_->display.frame(kAfter).size(), size_t(kFramePixels));
    // The magazine still draws the last good issue; only the picture it presents has the
    // panel, a band at the foot of the frame, over the page.
    EXPECT_TRUE(pageArea(drawn_[kAfter]) == pageArea(drawn_[kBefore]));
    EXPECT_EQ(differingRows(rig_->display.frame(kBefore), drawn_[kBefore]), std::make_pair(-1, -1));
    const auto [top, bottom] = differingRows(rig_->display.frame(kAfter), drawn_[kAfter]);
    EXPECT_GT(top, kFrameHeight / 2);
    EXPECT_LT(bottom, kFrameHeight);
    EXPECT_GE(bottom - top, 2 * 14) << "a heading and one error at least";
    // A good save takes the panel away: what is presented is the frame buffer again.
    const std::span<const uint32_t> afterFix = rig_->display.frame(kShownAfterFix);
    EXPECT_EQ(differingRows(afterFix, drawn_[kShownAfterFix]), std::make_pair(-1, -1));
    EXPECT_TRUE(pageArea(afterFix) == referencePage(dir_, 11, 66));
}

TEST_F(LiveIssueTest, AChangedModuleStartsAgainAnUnchangedOnePlaysOn)
{
    const struct {
        const char* name;
        bool changeBytes;
    } cases[] = {{"changed", true}, {"saved unchanged", false}};
    // Both rounds share live_, so the second one starts from the module changed in the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int timeBefore = -1, timeAfter = -1;
        run(
            [&] {
                std::string module = readText(dir_ / "modules/fixture.xm");
                if (c.changeBytes)
                    module[17] = module[17] == 'Z' ? 'Y' : 'Z';  // the module's name
                // Written in both cases: the unchanged save must still be reported as a reload,
                // but without restarting the music.
                writeText(dir_ / "modules/fixture.xm", module);
            },
            [&](int frame) {
                if (frame == kBefore)
                    timeBefore = rig_->xm.xmTime();
                if (frame == kAfter)
                    timeAfter = rig_->xm.xmTime();
            });
        EXPECT_TRUE(reported("reloaded"));
        // A restarted module has played for at most the 30 frames since the edit, less than before
        // it; one that plays on can only be further along.
        if (c.changeBytes)
            EXPECT_LT(timeAfter, timeBefore);
        else
            EXPECT_GT(timeAfter, timeBefore);
        // Otherwise the report of the first round would satisfy the check in the second.
        reports_.clear();
    }
}

}  // namespace
}  // namespace quarnex
