/*
 * Runs command lines through parseOptions and compares the resulting action, settings and error
 * text with expected values. Most tests walk a table in which a row holds the arguments and the
 * outcome, so a new rule usually needs only a new row. Together they fix the defaults, the rule
 * that a repeated option takes its last value, the accepted ranges and the exact wording of the
 * messages.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex {
namespace {

// The vector holds views, not strings, so the text behind them must live until parseOptions
// returns. Literals do, and so do the named strings that the loops below build before calling
// this.
Options parse(std::vector<std::string_view> arguments)
{
    return parseOptions(arguments);
}

TEST(OptionsTest, CommandLines)
{
    using Action = Options::Action;
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        bool fullScreen;
        ScaleMode scale;
    };
    // Arguments are read from left to right. The last of two conflicting options wins, and help
    // ends the reading, so the unknown option after -h causes no error. What came before still
    // counts: --window ahead of --version leaves fullScreen false. An option that takes no value
    // is refused when given one, even --help.
    const Case cases[] = {
        {{}, Action::kRun, true, ScaleMode::kSharp},
        {{"--window"}, Action::kRun, false, ScaleMode::kSharp},
        {{"--window", "--fullscreen"}, Action::kRun, true, ScaleMode::kSharp},
        {{"--fullscreen", "--window"}, Action::kRun, false, ScaleMode::kSharp},
        {{"--scale=integer"}, Action::kRun, true, ScaleMode::kInteger},
        {{"--scale", "nearest", "--window"}, Action::kRun, false, ScaleMode::kNearest},
        {{"--scale=smooth", "--scale=sharp"}, Action::kRun, true, ScaleMode::kSharp},
        {{"--help"}, Action::kHelp, true, ScaleMode::kSharp},
        {{"-h", "--no-such-option"}, Action::kHelp, true, ScaleMode::kSharp},
        {{"--window", "--version"}, Action::kVersion, false, ScaleMode::kSharp},
        {{"--no-such-option"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"-w"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"issue50.qnx"}, Action::kRun, true, ScaleMode::kSharp},
        {{"issue50.qnx", "issue51.qnx"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--issue=issue51", "issue50.qnx"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--scale"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--scale=blurry"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--scale="}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--window=yes"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--window", "--help=me"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--issue"}, Action::kUsageError, true, ScaleMode::kSharp},
        {{"--issue="}, Action::kUsageError, true, ScaleMode::kSharp},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string_view argument : c.arguments)
            line += std::string(argument) + " ";
        // The joined command line is added to a failure message, since the row itself has no name.
        SCOPED_TRACE(line);
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action, c.action);
        // The error text is empty exactly when the action is not kUsageError, so a caller may test
        // either one.
        EXPECT_EQ(options.error.empty(), c.action != Action::kUsageError) << options.error;
        // After a usage error the display settings are left unchecked; callers should not rely on
        // them.
        if (c.action != Action::kUsageError) {
            EXPECT_EQ(options.display.fullScreen, c.fullScreen);
            EXPECT_EQ(options.display.scale, c.scale);
        }
    }
}

TEST(OptionsTest, AnIssueFolder)
{
    EXPECT_EQ(parse({}).issueFolder, "");
    EXPECT_EQ(parse({"--issue", "issue51"}).issueFolder, "issue51");
    EXPECT_EQ(parse({"--issue=issue 51", "--window"}).issueFolder, "issue 51");
    EXPECT_EQ(parse({"--issue=a", "--issue=b"}).issueFolder, "b");
    // The argument after --issue is taken as its value without looking at leading dashes, so here
    // --window is a folder name and not an option.
    EXPECT_EQ(parse({"--issue", "--window"}).issueFolder, "--window");  // a folder may be named so
    EXPECT_EQ(parse({"--issue="}).error, "'--issue' needs a folder");
}

TEST(OptionsTest, AnIssueFile)
{
    EXPECT_EQ(parse({}).issueFile, "");
    EXPECT_EQ(parse({"issue51.qnx"}).issueFile, "issue51.qnx");
    // Options may stand on either side of the file name.
    EXPECT_EQ(parse({"--window", "my issue.qnx", "--article=3"}).issueFile, "my issue.qnx");
    // After a bare -- the next argument is a file name even though it begins with dashes.
    EXPECT_EQ(parse({"--", "--window.qnx"}).issueFile, "--window.qnx");
    EXPECT_EQ(parse({"--", "--window.qnx"}).display.fullScreen, true);
}

TEST(OptionsTest, WhereTheReaderStarts)
{
    struct Case {
        std::vector<std::string_view> arguments;
        bool skipIntro;
        int article;
    };
    // Choosing an article also skips the intro, with or without --skip-intro. An article of 0
    // means that none was chosen, which is why 0 is refused as a value below.
    const Case cases[] = {
        {{}, false, 0},
        {{"--skip-intro"}, true, 0},
        {{"--article=1"}, true, 1},
        {{"--article", "20", "--window"}, true, 20},
        {{"--article=3", "--article=14"}, true, 14},
        {{"--skip-intro", "--article=10"}, true, 10},
    };
    for (const Case& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action, Options::Action::kRun) << options.error;
        EXPECT_EQ(options.skipIntro, c.skipIntro);
        EXPECT_EQ(options.startArticle, c.article);
    }
    // The whole value must be a number within the range. "2.5" and "1e1x" begin with a valid
    // digit, so they catch a parser that stops at the first character it cannot use. The empty
    // string stands for "--article=" with nothing after the sign.
    for (const std::string_view wrong : {"0", "21", "-1", "2.5", "x", "", "1e1x"}) {
        const std::string argument = "--article=" + std::string(wrong);
        EXPECT_EQ(parse({argument}).error,
                  "'--article' takes a whole number from 1 to 20, not '" + std::string(wrong) + "'")
            << wrong;
    }
    EXPECT_EQ(parse({"--skip-intro=yes"}).error, "--skip-intro takes no value");
}

TEST(OptionsTest, TheVolume)
{
    struct Case {
        std::vector<std::string_view> arguments;
        int volume;
    };
    // Unlike the article number, 0 is a valid volume, and the default is the upper limit, 100.
    const Case cases[] = {
        {{}, 100},
        {{"--volume=0"}, 0},
        {{"--volume", "50"}, 50},
        {{"--volume=100"}, 100},
        {{"--volume=20", "--volume=70"}, 70},
    };
    for (const Case& c : cases) {
        const Options options = parse(c.arguments);
        EXPECT_EQ(options.action, Options::Action::kRun) << options.error;
        EXPECT_EQ(options.volume, c.volume);
    }
    // "101" and "-1" lie just outside the two ends of the range; "1e9" must not be read as 1.
    for (const std::string_view wrong : {"101", "-1", "x", "", "50.5", "1e9"}) {
        const std::string argument = "--volume=" + std::string(wrong);
        const Options options = parse({argument});
        EXPECT_EQ(options.action, Options::Action::kUsageError) << wrong;
        EXPECT_EQ(options.error, "'--volume' takes a whole number from 0 to 100, not '" + std::string(wrong) + "'")
            << wrong;
    }
    // A missing value and an empty one give different messages: "--volume" reports that a value is
    // needed, while "--volume=" reports '' as a wrong number.
    EXPECT_EQ(parse({"--volume"}).error, "--volume needs a value (N)");
}

TEST(OptionsTest, ErrorsNameTheArgument)
{
    EXPECT_EQ(parse({"--frobnicate"}).error, "unknown option '--frobnicate'");
    // Only the part before the equals sign is quoted for an unknown option.
    EXPECT_EQ(parse({"--frobnicate=3"}).error, "unknown option '--frobnicate'");
    // The second file is the one reported, as the first was still acceptable when it was read.
    EXPECT_EQ(parse({"a.qnx", "page.txt"}).error, "unexpected argument 'page.txt'; name one issue file");
    EXPECT_EQ(parse({"--issue=issue51", "a.qnx"}).error,
              "show either the folder of --issue or the issue file 'a.qnx', not both");
    EXPECT_EQ(parse({"--scale"}).error, "--scale needs a value (MODE)");
    EXPECT_EQ(parse({"--window=yes"}).error, "--window takes no value");
    EXPECT_EQ(parse({"--scale=big"}).error, "'--scale' takes sharp, integer, nearest or smooth, not 'big'");
}

TEST(OptionsTest, HelpNamesEveryOptionAndTheVersionIsOneLine)
{
    const std::string help = usageText();
    for (const char* option : {"--fullscreen", "--window", "--scale=MODE", "sharp", "integer", "nearest", "smooth",
                               "--issue=DIR", "--article=N", "--skip-intro", "--volume=N", "--help", "--version",
                               "Alt+Enter", "M mutes", "ISSUE_FILE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    const std::string version = versionText();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(version.rfind("quarnex ", 0), 0u);
    // The first newline is also the last character, which proves both that the text is a single
    // line and that it is terminated.
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

}  // namespace
}  // namespace quarnex
