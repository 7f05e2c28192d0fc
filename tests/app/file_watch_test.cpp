// FileWatch: a write to a watched file is seen at once (where the system gives notices) and
// once only, a file that appears where no folder was is seen by the check once a second, and
// nothing is reported when nothing changed.
#include "platform/file_watch.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

#ifdef __linux__
constexpr bool kNotices = true;
#else
constexpr bool kNotices = false;
#endif

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("quarnex-watch-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "articles");
        write(dir_ / "issue.txt", "title = A\n");
        write(dir_ / "articles/one.txt", "one\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path dir_;
};

TEST_F(FileWatchTest, NothingChangedNothingReported)
{
    FileWatch watch;
    watch.watch({dir_ / "issue.txt", dir_ / "articles/one.txt"}, 0.0);
    write(dir_ / "unwatched.txt", "x");  // in a watched folder, but not a watched file
    for (double now : {0.0, 0.5, 1.0, 2.0, 3.5})
        EXPECT_FALSE(watch.changed(now)) << now;
}

TEST_F(FileWatchTest, AWriteIsSeenAtOnce)
{
    const struct {
        const char* name;
        void (*change)(const fs::path& dir);
    } cases[] = {
        // New texts have a new length: without notices, a change within the file system's
        // time step shows only in the length.
        {"written", [](const fs::path& dir) { write(dir / "articles/one.txt", "one, two\n"); }},
        {"replaced by a rename", [](const fs::path& dir) {
             write(dir / "articles/.one.txt.new", "one, two\n");
             fs::rename(dir / "articles/.one.txt.new", dir / "articles/one.txt");
         }},
        {"removed", [](const fs::path& dir) { fs::remove(dir / "articles/one.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir_ / "articles/one.txt", "one\n");
        FileWatch watch;
        watch.watch({dir_ / "issue.txt", dir_ / "articles/one.txt"}, 0.0);
        c.change(dir_);
        // At once where the system gives notices; by the next check, a second later, anywhere.
        EXPECT_TRUE(watch.changed(0.0) || (!kNotices && watch.changed(1.0)));
        EXPECT_FALSE(watch.changed(kNotices ? 0.1 : 1.5));
        EXPECT_FALSE(watch.changed(2.5)) << "the check after a notice does not report it again";
    }
}

TEST_F(FileWatchTest, AFileInAFolderThatDidNotExistIsSeenWithinASecond)
{
    FileWatch watch;
    watch.watch({dir_ / "issue.txt", dir_ / "tunes/new.sid"}, 10.0);
    fs::create_directories(dir_ / "tunes");
    write(dir_ / "tunes/new.sid", "PSID");
    EXPECT_FALSE(watch.changed(10.5));
    EXPECT_TRUE(watch.changed(11.0));
    EXPECT_FALSE(watch.changed(12.0));
}

}  // namespace
}  // namespace quarnex
