/*
 * Feeds script text and script files to the parser and checks the events or the error that comes
 * out. A script holds one event a line, led by a frame number or the word start. A bad line fails
 * the whole script, is reported by its number and leaves the caller's list alone; reading from a
 * file puts the path in front of that error.
 */
#include "display/input_script.h"
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace quarnex {
namespace {

TEST(InputScriptTest, ParsesEveryEvent)
{
    // Besides the events the text holds a comment, an empty line, extra spaces, a carriage return
    // and a last line without a newline; none of these may add or lose an event.
    const char* text =
        "# a comment\n"
        "12 key-down escape\n"
        "\n"
        "  13   key-up   f12  \r\n"
        "14 key-down 0x41\n"
        "15 key-down page-down\n"
        "40 mouse-move 400 300\n"
        "41 mouse-move -3 +7\n"
        "42 left-down\n43 left-up\n44 right-down\n45 right-up\n"
        "50 wheel -1\n51 wheel 3\n"
        "60 deactivate\n61 activate\n70 close\n71 alt-enter\nstart key-down escape";
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(parseInputScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 17u);
    EXPECT_EQ(events[0].frame, 12);
    EXPECT_EQ(events[0].type, InputEventType::kKeyDown);
    EXPECT_EQ(events[0].key, kKeyEscape);
    EXPECT_EQ(events[1].frame, 13);
    EXPECT_EQ(events[1].type, InputEventType::kKeyUp);
    EXPECT_EQ(events[1].key, kKeyF1 + 11);
    EXPECT_EQ(events[2].key, 0x41);
    EXPECT_EQ(events[3].key, kKeyPageDown);
    EXPECT_EQ(events[4].type, InputEventType::kMouseMove);
    EXPECT_EQ(events[4].x, 400);
    EXPECT_EQ(events[4].y, 300);
    EXPECT_EQ(events[5].x, -3);
    // A leading plus sign is accepted: +7 reads as 7.
    EXPECT_EQ(events[5].y, 7);
    EXPECT_EQ(events[6].type, InputEventType::kLeftDown);
    EXPECT_EQ(events[7].type, InputEventType::kLeftUp);
    EXPECT_EQ(events[8].type, InputEventType::kRightDown);
    EXPECT_EQ(events[9].type, InputEventType::kRightUp);
    EXPECT_EQ(events[10].type, InputEventType::kWheel);
    EXPECT_EQ(events[10].notches, -1);
    EXPECT_EQ(events[11].notches, 3);
    EXPECT_EQ(events[12].type, InputEventType::kDeactivate);
    EXPECT_EQ(events[13].type, InputEventType::kActivate);
    EXPECT_EQ(events[14].type, InputEventType::kClose);
    EXPECT_EQ(events[14].frame, 70);
    EXPECT_EQ(events[15].type, InputEventType::kAltEnter);
    // The start event stands last in the text and stays last in the list: it is marked by its
    // frame value, not moved to the front.
    EXPECT_EQ(events[16].frame, kAtStart);
    EXPECT_EQ(events[16].type, InputEventType::kKeyDown);
}

TEST(InputScriptTest, MalformedLinesAreRejectedWithTheirNumber)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x key-down escape", "line 1: frame number or 'start' expected, got 'x'"},
        {"-1 close", "line 1: frame number or 'start' expected, got '-1'"},
        {"99999999999 close", "line 1: frame number or 'start' expected, got '99999999999'"},
        {"\n# ok\n3", "line 3: event expected after the frame number"},
        {"1 close\n2 jump", "line 2: unknown event 'jump'"},
        {"1 key-down", "line 1: key-down takes 1 argument, got 0"},
        {"1 key-down f13", "line 1: unknown key 'f13'"},
        {"1 key-up 256", "line 1: unknown key '256'"},
        {"1 mouse-move 4", "line 1: mouse-move takes 2 arguments, got 1"},
        {"1 mouse-move 4 y", "line 1: mouse-move needs two integer coordinates"},
        {"1 wheel 0", "line 1: wheel needs a non-zero number of notches, got '0'"},
        {"1 left-down now", "line 1: left-down takes 0 arguments, got 1"},
    };
    for (const auto& c : cases) {
        // One event is put in beforehand. With "1 close" before "2 jump" the first line is valid,
        // yet the size must stay 1, not become 2 or 0.
        std::vector<InputEvent> events{InputEvent{}};
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(events.size(), 1u) << "events are left alone on failure";
    }
}

TEST(InputScriptTest, ReadsAFileAndNamesItInErrors)
{
    const std::string path = testing::TempDir() + "quarnex_script_test.txt";
    std::ofstream(path) << "5 left-down\n6 left-sideways\n";
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(readInputScript(path, events, error));
    EXPECT_EQ(error, path + ": line 2: unknown event 'left-sideways'");

    // Opening the file again truncates it, so the bad line is gone.
    std::ofstream(path) << "5 left-down\n";
    EXPECT_TRUE(readInputScript(path, events, error)) << error;
    EXPECT_EQ(events.size(), 1u);
    std::remove(path.c_str());

    // The file is removed by now; with no line to blame, the error holds just the path and the
    // reason.
    EXPECT_FALSE(readInputScript(path, events, error));
    EXPECT_EQ(error, path + ": cannot read the input script");
}

}  // namespace
}  // namespace quarnex
