// The HTML and text editions of the test issue, checked against the article sources and the
// reader's colour rules.
#include "tools/edition/edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quarnex::edition {
namespace {

// Checks the text and HTML editions, both lists of named files held in memory, against the fixture
// issue. testEdition reads that issue once and the tests share it, except the escaping test, which
// builds a small Edition by hand. Generated files are picked by name through fileNamed and
// searched for exact fragments or regular expressions, so a change of markup in the generator has
// to be followed here. The first text test goes the other way: it walks the article sources and
// looks for their lines in the export. No test needs another to have run before it.
const Edition& testEdition()
{
    // Built on the first call and kept until the program ends, so tests may hold references into
    // its articles and colours.
    static const Edition edition = readEdition(testIssue());
    return edition;
}

// The reference points into the vector passed in, so that vector must outlive it. Tests that keep
// the result hold the vector in a local first; those that pass a temporary use or copy the
// contents within the same statement.
const File& fileNamed(const std::vector<File>& files, const std::string& name)
{
    const auto it = std::find_if(files.begin(), files.end(), [&](const File& f) { return f.name == name; });
    // The exception fails just the running test and names the file, where dereferencing end()
    // would be undefined.
    if (it == files.end())
        throw std::runtime_error("no file " + name);
    return *it;
}

// A closing newline adds no empty last line, but blank lines inside the text are kept: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first 80 characters of a UTF-8 line, trailing blanks dropped.
std::string shownPart(const std::string& line)
{
    size_t end = 0;
    // end counts bytes while chars counts characters. Each round takes one byte and then the
    // continuation bytes (binary 10xxxxxx) after it, so a two-byte letter such as C3 A9 moves end
    // by 2 and chars by 1, and the cut never falls inside a character.
    for (int chars = 0; end < line.size() && chars < kColumns; ++chars)
        do
            ++end;
        while (end < line.size() && (uint8_t(line[end]) & 0xC0) == 0x80);
    std::string shown = line.substr(0, end);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

TEST(TextEdition, MarkupFreeSourceLinesArriveAsTheyWereWritten)
{
    // Box, shade and accented characters go through code page 437 and back; the 153-character
    // line keeps the 80 characters the reader shows.
    const std::vector<File> files = textEdition(testEdition());
    for (const auto& [article, source] : {std::pair{11, "styles.txt"}, {3, "short.txt"}, {1, "page.txt"}}) {
        SCOPED_TRACE(source);
        std::ifstream in(std::string("tests/fixtures/issue/articles/") + source);
        ASSERT_TRUE(in);
        const std::vector<std::string> exported = linesOf(fileNamed(files, articleStem(article) + ".txt").contents);
        size_t next = 0;
        int checked = 0;
        for (std::string line; std::getline(in, line);) {
            // Lines holding a brace, backslash, percent sign or [[ may carry markup and cannot be
            // compared as written; empty lines give nothing to look for.
            if (line.empty() || line.find_first_of("{}\\%") != std::string::npos || line.find("[[") != std::string::npos)
                continue;
            // The search starts behind the previous match, which checks the order too and makes a
            // line that occurs twice in the source occur twice in the export. Other exported lines
            // may stand in between.
            const auto found = std::find(exported.begin() + long(next), exported.end(), shownPart(line));
            ASSERT_NE(found, exported.end()) << "missing in order: " << line;
            next = size_t(found - exported.begin()) + 1;
            ++checked;
        }
        // Without this a source whose lines were all passed over would succeed with nothing
        // compared.
        EXPECT_GT(checked, 0);
    }
}

TEST(TextEdition, OneFilePerEnabledArticleAndAnIndex)
{
    // A set, because the order in which the files are exported does not matter here.
    std::set<std::string> names;
    for (const File& file : textEdition(testEdition()))
        names.insert(file.name);
    // Articles 1 to 20 without 16, 19 and 20 are 17 files, 18 with the index.
    std::set<std::string> expected = {"index.txt"};
    for (int n = 1; n <= 20; ++n)
        if (n != 16 && n != 19 && n != 20)
            expected.insert(articleStem(n) + ".txt");
    EXPECT_EQ(names, expected);

    // Copied rather than bound by reference, since the vector of files is a temporary that ends
    // with this statement.
    const std::string index = fileNamed(textEdition(testEdition()), "index.txt").contents;
    EXPECT_NE(index.find("  16  Interview with you?  (not open in this issue)"), std::string::npos);
    EXPECT_NE(index.find("  18  Interview with Test Crew\n"), std::string::npos);
    EXPECT_NE(index.find("Fixture Square Again composed by Test Crew"), std::string::npos);
    EXPECT_NE(index.find("THIS TEXT ONLY EXISTS FOR THE TESTS..."), std::string::npos);
    EXPECT_EQ(index.find("aTHIS"), std::string::npos) << "the scroller's pause is no letter";
}

TEST(HtmlEdition, EveryColourAndFaceOfTheStylesPageReachesItsClasses)
{
    const std::vector<File> files = htmlEdition(testEdition());
    const std::string& page = fileNamed(files, "11.html").contents;
    // Looked up by number, not by position. The result is dereferenced directly, so the fixture
    // issue must keep its article 11.
    const Article& styles =
        *std::find_if(testEdition().articles.begin(), testEdition().articles.end(), [](const Article& a) { return a.number == 11; });
    // Collects each pair of face and colour that a drawn cell uses; cells that are not drawn need
    // no class in the page.
    std::set<std::pair<int, int>> used;
    for (const Line& line : styles.lines)
        for (const Cell& cell : line.cells)
            if (isDrawn(cell))
                used.insert({cell.face, cell.colour});
    // The page sets both faces and, among others, the codes 4, K, U and black.
    for (const auto& wanted : {std::pair{1, 1}, {2, 2}, {2, 4}, {2, 20}, {2, 30}, {2, 31}})
        EXPECT_TRUE(used.count(wanted)) << wanted.first << "/" << wanted.second;
    // The closing quote is part of the search text, so c3 is not taken as found where only c30
    // stands.
    for (const auto& [face, colour] : used)
        EXPECT_NE(page.find("class=\"f" + std::to_string(face) + " c" + std::to_string(colour) + "\""), std::string::npos)
            << face << "/" << colour;

    const std::string& css = fileNamed(files, "quarnex.css").contents;
    // Only the presence of a rule for each pair is checked here, used or not; the colour values
    // have a test of their own.
    for (int face = 1; face <= kFaces; ++face)
        for (int colour = 1; colour <= kColourIndices; ++colour)
            EXPECT_NE(css.find(".f" + std::to_string(face) + ".c" + std::to_string(colour) + " { color: #"), std::string::npos);
}

TEST(HtmlEdition, TextColoursFollowTheReadersTintTable)
{
    // Each tint from the face's own colour: a third and a half darker, channels dropped or
    // scaled after the division's floor, black for 31.
    const Colours& colours = testEdition().colours;
    for (int face = 1; face <= kFaces; ++face) {
        SCOPED_TRACE(face);
        // Index 1 holds the face's untinted colour as 0xRRGGBB, from which all the expected tints
        // are worked out.
        const uint32_t own = colours.text[size_t(face)][1];
        const int r = int(own >> 16), g = int(own >> 8 & 0xFF), b = int(own & 0xFF);
        const auto pack = [](int red, int green, int blue) { return uint32_t(red << 16 | green << 8 | blue); };
        // The integer division must come before the scaling. A channel of 100 gives 66, and 66 *
        // 0.7 = 46.2 rounds to 46; without the floor 46.67 would round to 47.
        const int r3 = r * 2 / 3, g3 = g * 2 / 3, b3 = b * 2 / 3;
        const std::pair<int, uint32_t> cases[] = {
            {2, pack(r3, g3, b3)}, {3, pack(r / 2, g / 2, b / 2)}, {4, pack(r, 0, 0)}, {13, pack(r, g, 0)}, {23, pack(r3, int(std::nearbyint(g3 * 0.7)), int(std::nearbyint(b3 * 0.3)))}, {26, pack(int(std::nearbyint(r3 * 0.3)), int(std::nearbyint(g3 * 0.7)), b3)}, {29, pack(int(std::nearbyint(r3 * 0.7)), g3, int(std::nearbyint(b3 * 0.7)))}, {31, 0}};
        // From a black base every expected tint would be 0 and the comparisons would prove
        // nothing.
        EXPECT_NE(own, 0u);
        for (const auto& [index, colour] : cases)
            EXPECT_EQ(colours.text[size_t(face)][size_t(index)], colour) << "index " << index;
    }
}

TEST(HtmlEdition, RulesStandBehindTheirLinesInTheirColours)
{
    const std::vector<File> files = htmlEdition(testEdition());
    const std::string& page = fileNamed(files, "11.html").contents;
    for (int rule = 1; rule <= 7; ++rule) {
        // In these expressions a dot does not match a newline, so the class, the text and the
        // closing tag must stand on one line of the page.
        const std::regex line("<span class=\"line r" + std::to_string(rule) + "\">.*Rule " + std::to_string(rule) +
                              ".*behind.*</span>\n");
        EXPECT_TRUE(std::regex_search(page, line)) << "rule " << rule;
    }
    EXPECT_TRUE(std::regex_search(page, std::regex("<span class=\"line r8\">.*rainbow.*</span>\n")));
    const std::string& css = fileNamed(files, "quarnex.css").contents;
    // Both colours are wanted for the same first column, 0ch to 1ch, within one line of the style
    // sheet. For r8 only the form of the colour is checked, not its value.
    EXPECT_TRUE(std::regex_search(css, std::regex(R"(\.r2 \{ background: linear-gradient\(to right, #ff0000 0ch 1ch.*#880000 0ch 1ch)")));
    EXPECT_TRUE(std::regex_search(css, std::regex(R"(\.r8 \{ background: linear-gradient\(to right, #[0-9a-f]{6} 0ch 1ch)")));
}

TEST(HtmlEdition, IndexKeepsTheMenusOrderAndShowsDisabledEntries)
{
    const std::vector<File> files = htmlEdition(testEdition());
    const std::string& index = fileNamed(files, "index.html").contents;
    // Most fragments join the link target with its title, so a right title on a wrong page fails.
    const char* inOrder[] = {"<h2>Charts Menu</h2>", "href=\"01.html\">Monthly Chart<", "href=\"05.html\">Yearly Stats<",
                             "href=\"06.html\">Yearly Overview<", "href=\"09.html\">Alltime Overview<",
                             "<h2>Articles Menu</h2>", "href=\"11.html\">This Issues Editorial<",
                             "<li class=\"disabled\">Interview with you? (not open in this issue)</li>",
                             "href=\"17.html\">Standard ISO Rules 2011!<", "<li class=\"disabled\">Article here",
                             "<h2>Buttons</h2>", "href=\"12.html\">Rules<", "href=\"10.html\">Help<"};
    size_t at = 0;
    for (const char* text : inOrder) {
        // Each search starts at the previous hit, so a fragment that exists only further up counts
        // as missing.
        const size_t found = index.find(text, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
    EXPECT_EQ(index.find("16.html"), std::string::npos);
}

TEST(HtmlEdition, NeighboursLinkInReadingOrder)
{
    const std::vector<File> files = htmlEdition(testEdition());
    // Reading order is not numeric order: 9 leads to 11, and article 10 comes last, after 12. The
    // first and last pages have one neighbour each.
    const struct {
        const char* page;
        const char* previous;  // nullptr: none
        const char* next;
    } cases[] = {
        {"01.html", nullptr, "02.html"},
        {"09.html", "08.html", "11.html"},
        {"18.html", "17.html", "12.html"},
        {"10.html", "12.html", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string& page = fileNamed(files, c.page).contents;
        EXPECT_NE(page.find("<a href=\"index.html\">Contents</a>"), std::string::npos);
        // Compares presence with expectation, so a nullptr also demands that the link is absent.
        EXPECT_EQ(page.find("rel=\"prev\" href=\"") != std::string::npos, c.previous != nullptr);
        EXPECT_EQ(page.find("rel=\"next\" href=\"") != std::string::npos, c.next != nullptr);
        // Appending a null pointer to a string is undefined, hence the guard.
        if (c.previous) {
            EXPECT_NE(page.find(std::string("<a rel=\"prev\" href=\"") + c.previous), std::string::npos);
        }
        if (c.next) {
            EXPECT_NE(page.find(std::string("<a rel=\"next\" href=\"") + c.next), std::string::npos);
        }
    }
}

TEST(HtmlEdition, ArticlesLinkToThemselvesInTheMagazineWhenItIsNamed)
{
    // The second argument is the magazine's address, to which the page adds the article number as
    // a fragment; without it the link is left out.
    const std::vector<File> linked = htmlEdition(testEdition(), "../quarnex.html");
    EXPECT_NE(fileNamed(linked, "14.html").contents.find("<a href=\"../quarnex.html#article=14\">In the magazine</a>"),
              std::string::npos);
    EXPECT_EQ(fileNamed(htmlEdition(testEdition()), "14.html").contents.find("In the magazine"), std::string::npos);
}

TEST(HtmlEdition, MarkupCharactersInTheTextAreEscaped)
{
    Edition edition;
    edition.title = "A & B <ISSUE>";
    Article article{1, "Q&A", {}};
    Line line;
    const std::string text = "<b>&\"";
    // One cell per character, all with the same attributes, so the escaped text can be expected
    // below as one unbroken run.
    for (size_t i = 0; i < text.size(); ++i)
        line.cells[i] = {uint8_t(text[i]), 1, 2};
    article.lines.push_back(line);
    edition.articles.push_back(article);
    const std::vector<File> files = htmlEdition(edition);
    const std::string& page = fileNamed(files, "01.html").contents;
    EXPECT_NE(page.find("<title>Q&amp;A - A &amp; B &lt;ISSUE&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;&amp;&quot;"), std::string::npos);
    // The page's own markup must not use a plain b tag either, or this check would fail for the
    // wrong reason.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

}  // namespace
}  // namespace quarnex::edition
