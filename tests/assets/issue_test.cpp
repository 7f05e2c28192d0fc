/*
 * Loads issue folders and manifests, whole and damaged, and compares the resulting values and
 * diagnostics with exact texts. Tests on IssueCopy work on a private copy of the fixture issue:
 * they rewrite manifest lines or files, load the copy and compare the errors. The helper at()
 * finds line numbers in the manifest as it stands after the edits, so expected messages must be
 * built after the last change. Manifest tests need no folder and pass their text straight to
 * parseManifest. Most comparisons cover the full list, so the order of the messages counts as well
 * as their words.
 */
#include "issue/issue.h"
#include "issue/manifest.h"
#include "tests/files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quarnex::issue {
namespace {

namespace fs = std::filesystem;

// A relative path, so the tests must run from the folder that contains tests/.
const fs::path kFixture = "tests/fixtures/issue";

std::vector<std::string> messages(const Diagnostics& diagnostics)
{
    // Warnings and errors are both kept, in the order they were reported.
    std::vector<std::string> out;
    for (const Diagnostic& d : diagnostics.all())
        out.push_back(formatDiagnostic(d));
    return out;
}

std::string readText(const fs::path& path)
{
    return testFileText(path);
}

void writeText(const fs::path& path, const std::string& text)
{
    // Binary mode writes the bytes as given, which the NUL and line-end cases need. Old content is
    // dropped, and the parent folder must already exist.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A private copy of the test issue that a test may damage.
class IssueCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time in separate folders.
        dir_ = fs::temp_directory_path() /
               ("quarnex-issue-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left behind by an earlier run with the same id would mix its files into the
        // copy, so it goes first.
        fs::remove_all(dir_);
        fs::copy(kFixture, dir_, fs::copy_options::recursive);
    }
    // remove_all deletes symbolic links without following them, so links made to the original
    // fixture do not harm it.
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces the manifest line that starts with key.
    void setManifestLine(const std::string& key, const std::string& line)
    {
        // A line matches when it starts with the key, one space and '='; "tune.1" therefore leaves
        // "tune.10 = ..." alone. If no line matches, nothing is replaced. The new line may carry
        // another key, which is how tests make a key go missing.
        std::istringstream in(readText(dir_ / "issue.txt"));
        std::string text, current;
        while (std::getline(in, current))
            text += (current.rfind(key + " =", 0) == 0 ? line : current) + "\n";
        writeText(dir_ / "issue.txt", text);
    }

    int manifestLineOf(const std::string& key)
    {
        std::istringstream in(readText(dir_ / "issue.txt"));
        std::string current;
        for (int n = 1; std::getline(in, current); ++n)
            if (current.rfind(key + " =", 0) == 0)
                return n;
        return 0;
    }

    // The errors of loading the copy (its long-line warning left out).
    std::vector<std::string> load()
    {
        Diagnostics diagnostics;
        loadIssue(dir_, diagnostics);
        // The Issue itself is dropped; tests that need its values or its warnings call loadIssue
        // themselves.
        std::vector<std::string> errors;
        for (const Diagnostic& d : diagnostics.all())
            if (!d.warning)
                errors.push_back(formatDiagnostic(d));
        return errors;
    }

    std::string at(const std::string& key, int column)
    {
        // Gives the "file:line:column: " prefix of a message. Columns count from 1: in "release =
        // 29-02-2027" the value starts at column 11.
        return (dir_ / "issue.txt").string() + ":" + std::to_string(manifestLineOf(key)) + ":" + std::to_string(column) + ": ";
    }

    fs::path dir_;
};

TEST_F(IssueCopy, TheTestIssueLoadsWithOnlyItsLongLineWarning)
{
    Diagnostics diagnostics;
    const Issue issue = loadIssue(dir_, diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors()) << messages(diagnostics).front();
    EXPECT_EQ(diagnostics.all().size(), 1u);
    EXPECT_TRUE(diagnostics.all()[0].warning);
    // The text is built from 65 blanks, the shared prefix and the name of the first song.
    EXPECT_EQ(issue.tickerText[1], std::string(65, ' ') +
                                       "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: "
                                       "Fixture Square composed by Test Crew.....");
    EXPECT_EQ(issue.tickerText[5].size(), 139u);
    EXPECT_EQ(issue.introScrollText.size(), 920u);
    EXPECT_EQ(issue.introScrollText.substr(0, 67), std::string(66, ' ') + "W");
    EXPECT_EQ(issue.introLines[1], "*********");
    // A leap day that exists, as 2028 is a leap year; the manifest error test uses 2027, where the
    // same day is refused.
    EXPECT_EQ(issue.introLines[7], "29-02-2028");
    EXPECT_EQ(issue.menuEnabled[16], 0);
    EXPECT_EQ(issue.menuEnabled[15], 1);
    EXPECT_EQ(issue.menuEnabled[21], 0);
}

TEST_F(IssueCopy, ManifestErrorsPointAtTheirLine)
{
    // The five edits give seven errors, because renaming 'title' and 'intro.9' makes both an
    // unknown key and a missing one. A missing key has no line of its own and is reported at 1:1.
    setManifestLine("release", "release = 29-02-2027");
    setManifestLine("menu.20.enabled", "menu.20.enabled = maybe");
    setManifestLine("title", "titel = X");
    // The leading 'a' passes as the pause marker. The first wrong letter is the 'l' at column 22:
    // the opening quote is at 12 and the text starts at 13.
    setManifestLine("scroll.2", "scroll.2 = \"aTHIS IS lower\"");
    setManifestLine("intro.9", "intro.8 = x");
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("titel", 1) + "unknown key 'titel'",
                          at("intro.8", 1) + "unknown key 'intro.8': intro.2, intro.5, intro.6 and intro.9 are set here; "
                                             "the other intro lines are made from them and from 'release'",
                          (dir_ / "issue.txt").string() + ":1:1: missing 'title'",
                          at("menu.20.enabled", 19) + "expected 'yes' or 'no'",
                          at("release", 11) + "release date must be a real date written DD-MM-YYYY",
                          (dir_ / "issue.txt").string() + ":1:1: missing 'intro.9'",
                          at("scroll.2", 22) + "lower-case 'l' in the scroll text: write it in upper case ('a' is the pause marker)",
                      }));
}

TEST(Manifest, SyntaxErrors)
{
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"title = A\ntitle = B\n", "m:2:1: 'title' is already set on line 1"},
        {"  just words\n", "m:1:3: expected 'key = value'"},
        {"title = \"open\n", "m:1:9: quoted value needs a closing '\"' at the end of the line"},
        {"scroll.2 = X\n", "m:1:1: expected 'scroll.1': scroll segments are numbered 1, 2, 3 ... in order"},
        {"menu.22 = x\n", "m:1:1: unknown key 'menu.22'"},
        {"tune.01 = a.sid\n", "m:1:1: unknown key 'tune.01'"},
        {"title = \xE2\x82\xAC\n", "m:1:9: character has no code page 437 equivalent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Diagnostics diagnostics;
        parseManifest(c.source, "m", diagnostics);
        // Comparing the whole list shows that one fault gives one message. It also shows that
        // parseManifest does not complain of missing keys, since these sources set hardly any;
        // that check comes with loadIssue.
        EXPECT_EQ(messages(diagnostics), std::vector<std::string>{c.message});
    }
}

TEST(Manifest, QuotedValuesKeepTheirSpacesAndTextsBecomeCp437)
{
    Diagnostics diagnostics;
    const Manifest manifest = parseManifest("# comment\nticker.prefix = \" a \"\ntitle = Caf\xC3\xA9  \n", "m", diagnostics);
    EXPECT_TRUE(diagnostics.all().empty());
    EXPECT_EQ(manifest.tickerPrefix.value, " a ");
    EXPECT_EQ(manifest.title.value, "Caf\x82");
    EXPECT_EQ(manifest.title.line, 3);
}

TEST(Manifest, AByteOrderMarkBeforeTheFirstLineIsDropped)
{
    Diagnostics diagnostics;
    // The three mark bytes would otherwise become part of the key. The source also ends its line
    // with CR LF, and the CR must not stay in the value.
    const Manifest manifest = parseManifest("\xEF\xBB\xBFtitle = Zine\r\n", "m", diagnostics);
    EXPECT_TRUE(diagnostics.all().empty());
    EXPECT_EQ(manifest.title.value, "Zine");
    EXPECT_EQ(manifest.title.line, 1);
}

TEST_F(IssueCopy, ScrollTextLongerThan920CharactersIsAnError)
{
    // 854 characters plus the 66 leading blanks make the fixed 920. The 800 stars bring the text
    // to 881, with the other segments giving the remaining 81.
    setManifestLine("scroll.3", "scroll.3 = \"" + std::string(800, '*') + "\"");
    EXPECT_EQ(load(), std::vector<std::string>{at("scroll.3", 13) + "scroll text is 881 characters; at most 854 fit"});
}

TEST_F(IssueCopy, MissingAndOutsideFilesAreNamed)
{
    setManifestLine("tune.3", "tune.3 = tunes/nothing.sid");
    // A path with ".." in front is refused as written, wherever it would lead.
    setManifestLine("article.5", "article.5 = ../issue/articles/short.txt");
    setManifestLine("module.2", "module.2 = /etc/passwd");
    // One load reports the three faults together, with articles first, then tunes, then modules,
    // whatever the order of the edits.
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("article.5", 13) + "'../issue/articles/short.txt' must be a path inside the issue folder",
                          at("tune.3", 10) + "file '" + (dir_ / "tunes/nothing.sid").string() + "' does not exist",
                          at("module.2", 12) + "'/etc/passwd' must be a path inside the issue folder",
                      }));
}

TEST_F(IssueCopy, ABinaryOrHugeArticleGivesOneLine)
{
    writeText(dir_ / "articles/binary.txt", "fine\nal" + std::string(4096, '\0') + "}}}\n");
    // 1048576 characters and a newline: one byte over the limit.
    writeText(dir_ / "articles/huge.txt", std::string(size_t(1) << 20, 'x') + "\n");
    setManifestLine("article.2", "article.2 = articles/huge.txt");
    setManifestLine("article.3", "article.3 = articles/binary.txt");
    const std::vector<std::string> found = load();
    EXPECT_EQ(found, (std::vector<std::string>{
                         at("article.2", 13) + "'" + (dir_ / "articles/huge.txt").string() + "' is larger than 1 MB",
                         (dir_ / "articles/binary.txt").string() + ":2:3: a NUL byte: this is not a text file",
                     }));
}

#ifndef _WIN32
TEST_F(IssueCopy, NamedPathsThatAreNoFilesSayWhatTheyAre)
{
    // The pipe is never opened: a read would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((dir_ / "tunes/pipe.sid").c_str(), 0600), 0);
    fs::create_directory(dir_ / "modules/folder.xm");
    // The link names itself, since a relative target is looked up in the link's own folder.
    fs::create_symlink("loop.txt", dir_ / "articles/loop.txt");
    setManifestLine("tune.2", "tune.2 = tunes/pipe.sid");
    setManifestLine("module.3", "module.3 = modules/folder.xm");
    setManifestLine("article.3", "article.3 = articles/loop.txt");
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("article.3", 13) + "cannot read '" + (dir_ / "articles/loop.txt").string() +
                              "': its symbolic links lead round in a loop",
                          at("tune.2", 10) + "cannot read '" + (dir_ / "tunes/pipe.sid").string() + "': it is a pipe",
                          at("module.3", 12) + "cannot read '" + (dir_ / "modules/folder.xm").string() +
                              "': it is a folder",
                      }));
}
#endif

TEST_F(IssueCopy, LinksMayNotLeadOutOfTheFolder)
{
    // Outside: a file of the original fixture; inside: a file of this copy.
    std::error_code ec;
    // The target must be absolute: a relative one would be looked up from the tunes folder of the
    // copy and not from the working folder.
    fs::create_symlink(fs::absolute(kFixture / "tunes/fixture.sid"), dir_ / "tunes/outside.sid", ec);
    // This first link also tests whether links can be made at all, so the calls after it do
    // without an error code.
    if (ec)
        GTEST_SKIP() << "no symbolic links can be made here: " << ec.message();
    // This link stays within the copy and must load, so tune.2 has no entry in the expected list.
    fs::create_symlink("fixture.sid", dir_ / "tunes/inside.sid");
    // Here the file at the end is an ordinary one and the link is a folder on the way to it, so
    // checking the last part of the path alone would miss it.
    fs::create_directory_symlink(fs::absolute(kFixture / "modules"), dir_ / "elsewhere");
    setManifestLine("tune.1", "tune.1 = tunes/outside.sid");
    setManifestLine("tune.2", "tune.2 = tunes/inside.sid");
    setManifestLine("module.1", "module.1 = elsewhere/fixture.xm");
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("tune.1", 10) + "'" + (dir_ / "tunes/outside.sid").string() + "' leads outside the issue folder",
                          at("module.1", 12) + "'" + (dir_ / "elsewhere/fixture.xm").string() +
                              "' leads outside the issue folder",
                      }));
}

TEST_F(IssueCopy, TunesAndModulesMustBeTheirFormat)
{
    const std::string tune = readText(dir_ / "tunes/fixture.sid");
    // 0x50 bytes stop within the header; 0x7E bytes keep the header whole but leave no program,
    // which gives a different message.
    writeText(dir_ / "tunes/cut.sid", tune.substr(0, 0x50));
    writeText(dir_ / "tunes/empty.sid", tune.substr(0, 0x7E));
    setManifestLine("tune.1", "tune.1 = modules/fixture.xm");
    setManifestLine("tune.2", "tune.2 = tunes/cut.sid");
    setManifestLine("tune.3", "tune.3 = tunes/empty.sid");
    setManifestLine("module.4", "module.4 = tunes/fixture.sid");
    // Modules the player's loader refuses: more channels than it mixes, or cut short.
    std::string module = readText(dir_ / "modules/fixture.xm");
    // The channel count takes two bytes, low byte first. 33 is one more than allowed; 0 and then 1
    // make 256, which a reader of the low byte alone would take for 0.
    module[68] = 33;
    writeText(dir_ / "modules/wide.xm", module);
    module[68] = 0;
    module[69] = 1;
    writeText(dir_ / "modules/wider.xm", module);
    writeText(dir_ / "modules/cut.xm", readText(dir_ / "modules/fixture.xm").substr(0, 400));
    setManifestLine("module.1", "module.1 = modules/wide.xm");
    setManifestLine("module.2", "module.2 = modules/wider.xm");
    setManifestLine("module.3", "module.3 = modules/cut.xm");
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("tune.1", 10) + "modules/fixture.xm: not a PSID tune",
                          at("tune.2", 10) + "tunes/cut.sid: cut short inside its PSID header",
                          at("tune.3", 10) + "tunes/empty.sid: a PSID header with no program after it",
                          at("module.1", 12) + "modules/wide.xm: it has 33 channels; at most 32 are played",
                          at("module.2", 12) + "modules/wider.xm: it has 256 channels; at most 32 are played",
                          at("module.3", 12) + "modules/cut.xm: it ends inside an instrument",
                          at("module.4", 12) + "tunes/fixture.sid: not an XM module",
                      }));
}

TEST_F(IssueCopy, ArticleErrorsNameTheArticleFile)
{
    writeText(dir_ / "articles/short.txt", "\nfine\n  {bold:x\n");
    const std::vector<std::string> found = load();
    const std::string expected = (dir_ / "articles/short.txt").string() + ":3:3: '{' is not closed on this line";
    // The list is searched and not compared whole, so further messages about the damaged article
    // do not matter here.
    EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end());
}

TEST_F(IssueCopy, SkinWithALightPageAreaIsReported)
{
    const std::vector<uint8_t> bytes = testFileBytes(dir_ / "skins/grunge.png");
    PaletteImage skin;
    std::string error;
    ASSERT_TRUE(decodePalettePng(bytes, skin, error));
    // Pixels are stored row by row, 800 to a row, so this is (400, 300) in the page area and the
    // next is (200, 100) in the menu panel. One pixel in each area gives a count of 1 in both
    // messages.
    skin.pixels[300 * 800 + 400] = 200;
    skin.pixels[100 * 800 + 200] = 200;
    const std::vector<uint8_t> png = encodePalettePng(skin);
    std::ofstream(dir_ / "skins/grunge.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A skin like this still loads, with warnings. load() filters those out, so loadIssue is
    // called directly.
    Diagnostics diagnostics;
    loadIssue(dir_, diagnostics);
    EXPECT_FALSE(diagnostics.hasErrors());
    const std::vector<std::string> found = messages(diagnostics);
    for (const char* region : {"page area (19..770, 192..570)", "menu panel (144..651, 39..147)"}) {
        const std::string expected = at("skin.1", 10) + "warning: skins/grunge.png: 1 pixels of the " + region + " are not (0, 0, 0)";
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
    }
}

TEST_F(IssueCopy, ImagesMustBePalettePngsOfTheirSize)
{
    PaletteImage small;
    small.width = 10;
    small.height = 10;
    small.pixels.assign(100, 0);
    const std::vector<uint8_t> png = encodePalettePng(small);
    std::ofstream(dir_ / "skins/carbon.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    writeText(dir_ / "fonts/bigfont.png", "GIF89a not a png");
    // An RGB PNG: our header with colour type 2 and its checksum redone.
    std::vector<uint8_t> rgb = png;
    // Byte 25 is the colour type: 8 signature bytes, 8 for chunk length and name, then 4 each for
    // width and height and 1 for bit depth.
    rgb[25] = 2;
    // The checksum covers the chunk name and its 13 data bytes, 17 from offset 12, and is stored
    // high byte first at 29. Without a new one the header would be corrupt and the case would no
    // longer be about the colour type.
    const uLong crc = crc32(0, rgb.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        rgb[29 + i] = uint8_t(crc >> (24 - 8 * i));
    std::ofstream(dir_ / "fonts/glyphs.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    // A file of a few hundred bytes that declares 16384 x 16384: refused from its header,
    // before a quarter of a gigabyte is set aside for its pixels.
    std::vector<uint8_t> huge = png;
    // Offsets 18 and 22 are the third bytes of width and height, stored high byte first, so 40 00
    // hex makes 16384. Inside the loop the name at hides the fixture's helper.
    for (const size_t at : {18u, 22u}) {
        huge[at] = 0x40;
        huge[at + 1] = 0;
    }
    const uLong hugeCrc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = uint8_t(hugeCrc >> (24 - 8 * i));
    std::ofstream(dir_ / "skins/grunge.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(huge.data()), std::streamsize(huge.size()));
    // Messages come as skins, then the glyph sheet, then the big font, not in the order in which
    // the files were written above.
    EXPECT_EQ(load(), (std::vector<std::string>{
                          at("skin.1", 10) + "skins/grunge.png: image is 16384x16384; skin.1 must be 800x600",
                          at("skin.2", 10) + "skins/carbon.png: image is 10x10; skin.2 must be 800x600",
                          at("font.glyphs", 15) + "fonts/glyphs.png: not an 8-bit palette PNG (save it as indexed colour with 256 colours)",
                          at("font.big", 12) + "fonts/bigfont.png: not a PNG file",
                      }));
}

}  // namespace
}  // namespace quarnex::issue
