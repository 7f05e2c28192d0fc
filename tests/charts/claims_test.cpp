// Figures in hand-written prose: what counts as one, and the claims that source them.
#include "tools/charts/claims.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarnex::charts {
namespace {

// Flattens the figures of a line to "text@column" pairs joined by spaces, so one string comparison
// covers wording, position and order. Columns count from 1: in "  It won 3 compos" the 3 is the
// tenth character, giving "3@10". A line without figures gives an empty string.
std::string figures(std::string_view line)
{
    std::string out;
    for (const Figure& f : figuresIn(line))
        out += (out.empty() ? "" : " ") + f.text + "@" + std::to_string(f.column);
    return out;
}

TEST(Claims, FindTheFiguresOfProseAndNothingElse)
{
    // The cases mark the border between prose and markup. Ordinals and words such as "most" or
    // "every" count, while facts in braces, style lines and list numbers inside a colour tag do
    // not. Of three uses of "one", only "one of them" counts. "Grössere 12" expects column 12, so
    // the two-byte letter must count as one column.
    const struct {
        const char* line;
        const char* figures;
    } cases[] = {
        {"  It won 3 compos in 1987.", "3@10 1987@22"},
        {"  Seven votes, the third of them late, twenty-four in all.", "Seven@3 third@20 twenty-four@40"},
        {"  The most points, the oldest group, every month, the best demo.", "most@7 oldest@24 every@38 best@55"},
        {"  It came 1st, then 22nd, and ran 3:27.", "1st@11 22nd@21 3:27@35"},
        {"  the one that stayed, one by one, one of them", "one@36"},
        {"  {{group.x.points}} points and {{#chart 2026-11 demo 10}}", ""},
        {"  {bold yellow:1.  }Write your handle first.", "first@39"},
        {"  {bold yellow:4.2  }One line per production, see rule 3.2.", "One@22 3.2@56"},
        {"[[rule4]]  {red:nothing} here", ""},
        {"%style light white", ""},
        {"{{#chart {{chart.month}} demo 10}}", ""},
        {"  Grössere 12", "12@12"},
        {"  ║   1. ......   ║  Demos:  1. {{p.a}}  2. {{p.b}}  in 1987. End", "1987@57"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(figures(c.line), c.figures) << c.line;
}

// The members are initialised in the order they are declared, and each needs the one before it:
// loading fills problems, stats takes db, and facts takes stats. Keep that order. The path is
// relative, so the tests must run from the directory that holds assets.
struct Shipped {
    issue::Diagnostics problems;
    Database db = loadDatabase("assets/charts", problems);
    Stats stats{db};
    Facts facts{stats};
};

// A file that cannot be opened reads as an empty string, which is why the caller asserts that the
// text is not empty.
std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts with new diagnostics on each call, so results never carry over from an earlier check. The
// names a.txt and a.claims are labels for the messages; both texts come from the arguments.
std::vector<std::string> check(const Shipped& s, std::string_view source, std::string_view claims)
{
    issue::Diagnostics problems;
    checkClaims(source, "a.txt", claims, "a.claims", s.facts, problems);
    std::vector<std::string> out;
    for (const issue::Diagnostic& p : problems.all())
        out.push_back(issue::formatDiagnostic(p));
    return out;
}

TEST(Claims, HoldEveryFigureToTheDatabase)
{
    const Shipped s;
    ASSERT_TRUE(s.problems.all().empty());
    // The year is written as a fact and needs no claim, which leaves "five" and "second" to be
    // claimed. The first claim compares a number, the second uses "is" to compare a name.
    const std::string source = "  Tidewire have five members.\n  Oxbow were second in {{chart.year}}.\n";
    EXPECT_EQ(check(s, source, "\"five members\" = group.tidewire.members\n"
                               "\"second in\" = year.2026.group.2.name is Oxbow Collective\n"),
              std::vector<std::string>{});
    // A planted wrong figure: the claim names its line, the figure its line and column.
    EXPECT_EQ(check(s, "  Tidewire have six members.\n", "\"six members\" = group.tidewire.members\n"),
              std::vector<std::string>{"a.claims:1: 'six members' says 6, but group.tidewire.members is 5"});
    EXPECT_EQ(check(s, "  x\n  Tidewire have six members.\n", ""),
              std::vector<std::string>{"a.txt:2:17: 'six' is a figure with no fact and no claim; write it as "
                                       "{{fact}} or claim it in a.claims"});
    EXPECT_EQ(check(s, "  Oxbow were second.\n", "\"were second\" = year.2026.group.2.name is Tidewire\n"),
              std::vector<std::string>{"a.claims:1: 'were second' needs year.2026.group.2.name to be Tidewire, "
                                       "but it is Oxbow Collective"});
    EXPECT_EQ(check(s, "  nothing\n", "\"the first\" : a reason\n\"x\" = no.such.fact\n\"y\" z\n"),
              (std::vector<std::string>{"a.claims:3: after the phrase: '= FACT', '= FACT is VALUE' or ': REASON'",
                                        "a.claims:1: 'the first' is in no line of a.txt",
                                        "a.claims:2: 'x' is in no line of a.txt",
                                        "a.claims:2: unknown fact 'no.such.fact'; `charts facts` lists them"}));
}

TEST(Claims, APlantedFigureInAShippedPageFailsOnItsLine)
{
    const Shipped s;
    const std::string page = read("assets/charts/templates/07-group-of-the-year.txt");
    const std::string claims = read("assets/charts/templates/07-group-of-the-year.claims");
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(claims.empty());
    // The untouched page must pass first; otherwise the single problem expected below could not be
    // put down to the planted sentence.
    EXPECT_EQ(check(s, page, claims), std::vector<std::string>{});
    std::string planted = page;
    const size_t at = planted.find("This time nobody");
    ASSERT_NE(at, std::string::npos);
    // The insertion adds no line break, so later lines keep their numbers and the claimed phrases
    // stay whole.
    planted.insert(at, "They won by 996 points. ");
    const std::vector<std::string> problems = check(s, planted, claims);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("a.txt:9:")) << problems[0];
    EXPECT_NE(problems[0].find("'996'"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace quarnex::charts
