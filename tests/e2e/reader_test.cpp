// The reader driven by scripted mouse and keys: menus, buttons, music, skins and pointer.
#include "tests/e2e/magazine_rig.h"

#include "app/menus.h"
#include "app/music.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quarnex {
namespace {

// Press and release the left button at (x, y), moving there first.
std::string click(int frame, int x, int y)
{
    // The move, press and release take three consecutive frames, so a click at frame f is over at
    // f + 2 and its effect can be read from f + 3 on, as the module button test does.
    std::ostringstream script;
    script << frame << " mouse-move " << x << ' ' << y << '\n'
           << frame + 1 << " left-down\n"
           << frame + 2 << " left-up\n";
    return script.str();
}

std::string key(int frame, const char* name)
{
    std::ostringstream script;
    script << frame << " key-down " << name << '\n' << frame + 1 << " key-up " << name << '\n';
    return script.str();
}

// Escape during the intro leads into the reader. ReaderRun puts this in front of its script, so
// the tests count their frames from kReaderRunning.
const std::string kIntoReader = key(kIntroRunning, "escape");

// Menu rows: left column rows 1..5 and right column rows 1..5 (row 5 is the menu switch).
int rowY(int row) { return 54 + 12 * row; }
constexpr int kLeftX = 200;
constexpr int kRightX = 450;

// entry is both the number that selectedEntry reports and the article index that linesOf takes; x
// and y are a point inside the row to click.
struct Slot {
    int entry;
    int x;
    int y;
};

// Where each entry sits in its menu.
const Slot kArticlesMenu[] = {{13, kLeftX, rowY(2)}, {14, kLeftX, rowY(3)}, {15, kLeftX, rowY(4)},
                              {17, kRightX, rowY(1)}, {18, kRightX, rowY(2)}, {11, kLeftX, rowY(1)}};
const Slot kChartsMenu[] = {{1, kLeftX, rowY(1)},  {2, kLeftX, rowY(2)},  {3, kLeftX, rowY(3)},
                            {4, kLeftX, rowY(4)},  {5, kLeftX, rowY(5)},  {6, kRightX, rowY(1)},
                            {7, kRightX, rowY(2)}, {8, kRightX, rowY(3)}, {9, kRightX, rowY(4)}};

// Button centres on skin 1.
constexpr int kQuit[2] = {79, 49};
constexpr int kCharts[2] = {79, 74};
constexpr int kRules[2] = {716, 74};
constexpr int kMusic[2] = {716, 49};
// Slot 0 is filler, so that the index equals the ticker index the button selects: clicking
// kModule[3] must give tickerIndex 3.
constexpr int kModule[5][2] = {{0, 0}, {37, 141}, {101, 141}, {693, 141}, {757, 141}};

// The reader's lineCount is one less than the article's rowCount, so an article of 40 rows is
// expected to give 39.
int linesOf(int article) { return testIssue().articles[article].rowCount - 1; }

// One frame's values, copied because the reader goes on changing. In menu, 1 is charts and 2 is
// articles; in musicButton, 0 is playing and 1 is stopped.
struct Seen {
    int menu = 0;
    int selected = 0;
    int lineCount = 0;
    int skin = 0;
    int tickerIndex = 0;
    int tickerPos = 0;
    int musicButton = 0;
    double barSum = 0;
};

// Plays a whole script inside the constructor, so a test holding a ReaderRun has a finished run:
// it looks up past frames in seen and asks rig for the final state. The tests end their scripts
// with Escape to finish the run.
class ReaderRun {
public:
    explicit ReaderRun(const std::string& script) : rig(kIntoReader + script)
    {
        // The observer must be in place before run() starts, or the early frames would be lost. It
        // captures this, which holds because the run is over before the constructor returns.
        rig.observeFrames([this](int frame) {
            const ReaderState& reader = rig.reader();
            Seen s;
            s.menu = reader.menu;
            s.selected = rig.selectedEntry();
            s.lineCount = reader.lineCount;
            s.skin = reader.skin;
            s.tickerIndex = reader.tickerIndex;
            s.tickerPos = reader.tickerPos;
            s.musicButton = rig.magazine.controlPanel().buttonState(kMusicButton);
            for (int bar = 0; bar < MusicGlue::kBarCount; ++bar)
                s.barSum += rig.magazine.music().barTop(bar);
            seen[frame] = s;
        });
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(rig.run(), 0);
    }

    MagazineRig rig;
    std::map<int, Seen> seen;
};

// Clicks are spaced by kPageChangeFrames + 20: the page change gets its full time, the check falls
// 10 frames after it, and the next click 10 frames after the check.
TEST(ReaderMenuTest, EveryEnabledEntryOfBothMenusOpensItsArticleAndIsMarked)
{
    std::string script;
    std::vector<std::pair<int, int>> checks;  // frame, entry
    int frame = kReaderRunning;
    // Entry 11 stands last in the table because it is the one shown at the start; by then entry 18
    // is open, so the click has a real change to make.
    for (const Slot& slot : kArticlesMenu) {
        script += click(frame, slot.x, slot.y);
        checks.emplace_back(frame + kPageChangeFrames + 10, slot.entry);
        frame += kPageChangeFrames + 20;
    }
    // Switching the menu turns no page, so 20 frames are enough before the next click.
    script += click(frame, kCharts[0], kCharts[1]);
    frame += 20;
    for (const Slot& slot : kChartsMenu) {
        script += click(frame, slot.x, slot.y);
        checks.emplace_back(frame + kPageChangeFrames + 10, slot.entry);
        frame += kPageChangeFrames + 20;
    }
    script += key(frame, "escape");
    ReaderRun run(script);
    for (auto [at, entry] : checks) {
        // at() throws for a frame that was not seen, so a run that ended early fails here instead
        // of comparing zeros.
        const Seen& s = run.seen.at(at);
        EXPECT_EQ(s.selected, entry) << "frame " << at;
        EXPECT_EQ(s.lineCount, linesOf(entry)) << "entry " << entry;
        EXPECT_EQ(s.menu, entry <= 9 ? 1 : 2) << "entry " << entry;
    }
}

TEST(ReaderMenuTest, DisabledEmptyAndSelectedRowsUseTheClickAndChangeNothing)
{
    const int start = kReaderRunning;
    // Entry 16 (disabled), the gap between the columns, entry 11 (already shown), entry 19.
    const std::string script = click(start, kLeftX, rowY(5)) + click(start + 20, 395, rowY(2)) +
                               click(start + 40, kLeftX, rowY(1)) + click(start + 60, kRightX, rowY(3)) +
                               key(start + 100, "escape");
    ReaderRun run(script);
    for (int at : {start + 10, start + 30, start + 50, start + 70, start + 95}) {
        EXPECT_EQ(run.seen.at(at).selected, 11) << at;
        EXPECT_EQ(run.seen.at(at).lineCount, linesOf(11)) << at;
        EXPECT_EQ(run.seen.at(at).menu, 2) << at;
    }
    // No wipe ran: the run ended right after the Escape press.
    EXPECT_LT(run.rig.display.frameCount(), start + 110);
}

// rowY(4) is 102 and rowY(5) is 114, so y 106 is hit by both the fourth row and the switch, while
// y 112 reaches the switch alone. The menu goes 2, 1, 2, 1.
TEST(ReaderMenuTest, MenuSwitchAndItsOverlapWithTheFourthRightRow)
{
    const int start = kReaderRunning;
    // Articles menu, y 106: entry 20 is disabled, so only the switch acts (to charts).
    // Charts menu, y 106: entry 9 opens and the switch acts (back to articles).
    // Articles menu, y 112: the switch alone (to charts).
    const std::string script = click(start, kRightX, 106) + click(start + 20, kRightX, 106) +
                               click(start + 40 + kPageChangeFrames, kRightX, 112) +
                               key(start + 80 + kPageChangeFrames, "escape");
    ReaderRun run(script);
    EXPECT_EQ(run.seen.at(start + 10).menu, 1);
    EXPECT_EQ(run.seen.at(start + 10).selected, 11);
    const Seen& afterOverlap = run.seen.at(start + 30 + kPageChangeFrames);
    EXPECT_EQ(afterOverlap.menu, 2);
    EXPECT_EQ(afterOverlap.selected, 9);
    EXPECT_EQ(afterOverlap.lineCount, linesOf(9));
    EXPECT_EQ(run.seen.at(start + 60 + kPageChangeFrames).menu, 1);
}

TEST(ReaderMenuTest, RulesThenAMenuEntry)
{
    const int start = kReaderRunning;
    const std::string script = click(start, kRules[0], kRules[1]) +
                               click(start + 170, kRules[0], kRules[1]) +  // lit: cannot be clicked again
                               click(start + 190, kLeftX, rowY(2)) +
                               key(start + 200 + kPageChangeFrames, "escape");
    ReaderRun run(script);
    // Article 12 is in neither menu table, so opening it marks no entry: selected is 0 while the
    // articles menu stays up.
    const Seen& rules = run.seen.at(start + 165);
    EXPECT_EQ(rules.lineCount, linesOf(12));
    EXPECT_EQ(rules.selected, 0);
    EXPECT_EQ(rules.menu, 2);
    EXPECT_EQ(run.seen.at(start + 185).lineCount, linesOf(12));
    const Seen& entry = run.seen.at(start + 195 + kPageChangeFrames);
    EXPECT_EQ(entry.selected, 13);
    EXPECT_EQ(entry.lineCount, linesOf(13));
    EXPECT_EQ(run.rig.magazine.controlPanel().buttonState(4), 0);
}

TEST(ReaderMusicTest, StopHidesTheBarsAndRestartShowsThem)
{
    const int start = kReaderRunning;
    const std::string script = click(start, kMusic[0], kMusic[1]) + click(start + 60, kMusic[0], kMusic[1]) +
                               key(start + 200, "escape");
    ReaderRun run(script);
    const Seen& stopped = run.seen.at(start + 10);
    EXPECT_EQ(stopped.musicButton, 1);
    // Stopped: the bars neither move nor show.
    for (int at = start + 10; at < start + 60; ++at)
        EXPECT_EQ(run.seen.at(at).barSum, stopped.barSum) << at;
    EXPECT_EQ(run.seen.at(start + 70).musicButton, 0);
    // Playing again: the module's notes push the bars.
    bool moved = false;
    // One differing frame is enough; the sample 10 frames after the restart click is the
    // reference.
    for (int at = start + 70; at < start + 200; ++at)
        moved |= run.seen.at(at).barSum != run.seen.at(start + 70).barSum;
    EXPECT_TRUE(moved);
}

TEST(ReaderMusicTest, ModuleButtonsSetTheTickerAndRestartIt)
{
    const int start = kReaderRunning;
    const std::string script = click(start, kModule[3][0], kModule[3][1]) +
                               click(start + 100, kMusic[0], kMusic[1]) +
                               click(start + 120, kModule[2][0], kModule[2][1]) +
                               key(start + 200, "escape");
    ReaderRun run(script);
    // The ticker has to be past 1 before the click, or the small positions checked below would not
    // prove a restart.
    EXPECT_GT(run.seen.at(start - 1).tickerPos, 1);
    // The release is at start + 2, so one frame later a restarted ticker has had time for a step
    // or two at most.
    const Seen& third = run.seen.at(start + 3);
    EXPECT_EQ(third.tickerIndex, 3);
    EXPECT_LE(third.tickerPos, 2);
    EXPECT_EQ(run.seen.at(start + 110).musicButton, 1);
    const Seen& second = run.seen.at(start + 123);
    EXPECT_EQ(second.tickerIndex, 2);
    EXPECT_LE(second.tickerPos, 2);
    EXPECT_EQ(second.musicButton, 0) << "choosing a module while stopped starts it";
}

TEST(ReaderKeysTest, F1F2SwitchSkinsAndOtherFunctionKeysDoNothing)
{
    const int start = kReaderRunning;
    std::string script = key(start, "f2") + key(start + 10, "f2") + key(start + 20, "f1");
    // F3 to F12 go down at start + 36 to start + 54, two frames apart, so the presses do not
    // overlap and are over before the samples at start + 75.
    for (int n = 3; n <= 12; ++n)
        script += key(start + 30 + 2 * n, ("f" + std::to_string(n)).c_str());
    script += key(start + 80, "escape");
    ReaderRun run(script);
    EXPECT_EQ(run.seen.at(start + 5).skin, 2);
    // A second F2 keeps skin 2, so the key picks a skin and does not toggle.
    EXPECT_EQ(run.seen.at(start + 15).skin, 2);
    EXPECT_EQ(run.seen.at(start + 25).skin, 1);
    EXPECT_EQ(run.seen.at(start + 75).skin, 1);
    EXPECT_EQ(run.seen.at(start + 75).tickerIndex, 1);
    EXPECT_EQ(run.seen.at(start + 75).selected, 11);
}

TEST(ReaderClickTest, ButtonPressedInTheIntroAndHeldCountsInTheReader)
{
    // The script presses on the charts button's point before the reader runs and never releases,
    // so the button is still down when the reader starts.
    MagazineRig rig("100 mouse-move 79 74\n150 left-down\n" + key(kReaderRunning + 20, "escape"));
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.reader().menu, 1) << "the held press clicked the charts button";
}

TEST(ReaderClickTest, QuitButtonEndsTheRun)
{
    // No Escape follows the click, so the button alone must end the run.
    MagazineRig rig(kIntoReader + click(kReaderRunning, kQuit[0], kQuit[1]));
    EXPECT_EQ(rig.run(), 0);
    EXPECT_LT(rig.display.frameCount(), kReaderRunning + 10);
}

TEST(ReaderPointerTest, HoverColoursOverAButtonAMenuRowAndTheScrollBar)
{
    struct Case {
        const char* where;
        int x, y;
        uint32_t hotSpot;
    };
    const Case cases[] = {
        {"empty page", 300, 400, 0x111133},
        {"charts button", kCharts[0], kCharts[1], 0x221100},
        {"menu row", kLeftX, rowY(3), 0x221100},
        {"scroll bar", 783, 300, 0x221100},
    };
    // Rules is a long article, so the page has a scroll bar.
    const int first = kReaderRunning + 170;
    std::string script = click(kReaderRunning, kRules[0], kRules[1]);
    int frame = first;
    // Each position is held for 10 frames and captured halfway: the second case moves at first +
    // 10 and is looked at in first + 15.
    for (const Case& c : cases) {
        script += std::to_string(frame) + " mouse-move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        frame += 10;
    }
    script += key(frame, "escape");
    MagazineRig rig(kIntoReader + script);
    for (size_t i = 0; i < std::size(cases); ++i)
        rig.display.requestFrame(first + 10 * int(i) + 5);
    ASSERT_EQ(rig.run(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto pixels = rig.display.frame(first + 10 * int(i) + 5);
        // An empty result would make the index below run past the end.
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels[c.y * kFrameWidth + c.x] & 0xFFFFFF, c.hotSpot) << c.where;
    }
}

}  // namespace
}  // namespace quarnex
