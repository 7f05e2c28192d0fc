// Counting, ranking, facts and templates over the small database in tests/fixtures/chart-issue,
// whose figures are worked out by hand in the comments.
#include "tools/charts/articles.h"
#include "tools/charts/templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarnex::charts {
namespace {

// Relative to the working directory. renderIssue takes this folder itself, while loadDatabase
// takes the charts folder inside it.
constexpr const char* kFixture = "tests/fixtures/chart-issue";

// Each test builds its own copy, loading the database anew. As initialisers run in declaration
// order, problems must stand before db, db before stats and stats before facts.
struct Fixture {
    issue::Diagnostics problems;
    Database db = loadDatabase(std::string(kFixture) + "/charts", problems);
    Stats stats{db};
    Facts facts{stats};
};

// Keeps the order in which the problems were reported, so front() is the first one.
std::vector<std::string> messages(const issue::Diagnostics& problems)
{
    std::vector<std::string> out;
    for (const issue::Diagnostic& p : problems.all())
        out.push_back(issue::formatDiagnostic(p));
    return out;
}

TEST(Counting, PlacesAreWeightedFiveToOneAndTiesGoToFirstPlaces)
{
    Fixture f;
    // The streamed part is evaluated only when the assertion fails, and then there is at least one
    // problem, so front() never meets an empty list.
    ASSERT_TRUE(f.problems.all().empty()) << messages(f.problems).front();
    // January: Second Wind 2x5 + 3x4 + 1x3 = 25, First Light 3x5 + 1x4 = 19.
    // February: First Light 2x5 + 2x4 + 1x3 = 21, Fourth Wall 3x5 + 2x3 = 21 with more first
    // places, Second Wind 5 + 8 + 3 + 2 = 18. Music disks have three places: 4x5 + 1x4 = 24.
    const struct {
        // The titles are listed in the expected ranking order, and positions runs parallel to
        // them. The tie at 21 points in February still gives positions 1 and 2, not a shared
        // place. January has no music votes, so its chart is expected to be empty rather than an
        // error.
        Month month;
        const char* category;
        std::vector<std::pair<std::string, int>> titlesAndPoints;
        std::vector<int> positions;
    } cases[] = {
        {makeMonth(2026, 1), "demo", {{"Second Wind", 25}, {"First Light", 19}}, {1, 2}},
        {makeMonth(2026, 2), "demo", {{"Fourth Wall", 21}, {"First Light", 21}, {"Second Wind", 18}}, {1, 2, 3}},
        {makeMonth(2026, 2), "music", {{"Third Bell", 24}}, {1}},
        {makeMonth(2026, 1), "music", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(monthKey(c.month) + " " + c.category);
        const auto& chart = f.stats.chart(c.month, c.category);
        // Must stop the test on a mismatch, because the loop below indexes the expected lists by
        // the chart's size.
        ASSERT_EQ(chart.size(), c.titlesAndPoints.size());
        for (size_t i = 0; i < chart.size(); ++i) {
            EXPECT_EQ(chart[i].production->title, c.titlesAndPoints[i].first);
            EXPECT_EQ(chart[i].score.points, c.titlesAndPoints[i].second);
            EXPECT_EQ(chart[i].position, c.positions[i]);
        }
    }
}

TEST(Counting, SumsOverMonthsGroupsAndPeople)
{
    Fixture f;
    const Production& firstLight = *f.db.production("first-light");
    // Without months the sum runs over every vote: 19 in January and 21 in February make 40. With
    // months both ends are included, so February to February gives 21. A production without points
    // gives 0.
    EXPECT_EQ(f.stats.points(firstLight), 19 + 21);
    EXPECT_EQ(f.stats.points(firstLight, makeMonth(2026, 2), makeMonth(2026, 2)), 21);
    EXPECT_EQ(f.stats.points(*f.db.production("old-song")), 0);
    // Alpha Tide: First Light 40 + Third Bell 24; Beta Lamp: Second Wind 43 + Fourth Wall 21.
    const auto groups = f.stats.groupRanking(f.stats.firstVotes(), f.stats.lastVotes());
    // Both groups reach 64, as 40 + 24 and as 43 + 21, so the name expected at index 0 also fixes
    // how this tie is ordered.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].group->name, "Alpha Tide");
    EXPECT_EQ(groups[0].points, 64);
    EXPECT_EQ(groups[1].points, 64);
    // Bo made the music of First Light and Third Bell, in two groups.
    const auto musicians = f.stats.personRanking("music");
    // One entry is expected for Bo although two productions carry the credit: 40 for First Light
    // and 24 for Third Bell are added under one handle.
    ASSERT_EQ(musicians.size(), 1u);
    EXPECT_EQ(musicians[0].handle, "Bo");
    EXPECT_EQ(musicians[0].points, 64);
    // Second Wind has 25 + 18 = 43 points over both months, against 21 for Fourth Wall.
    EXPECT_EQ(f.stats.bestOf("beta-lamp")->title, "Second Wind");
}

TEST(Facts, NameTheFiguresTheArticlesQuote)
{
    Fixture f;
    // Facts are text, so numbers are compared as strings too. The "last" entries give the position
    // in the month before: First Light was second in January, Second Wind first, and Fourth Wall
    // had no place. The group of the month counts February alone, 45 against 39, although the
    // totals over both months are equal.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"chart.month.text", "February 2026"},
        {"chart.2026-02.demo.1.title", "Fourth Wall"},
        {"chart.2026-02.demo.1.last", "new"},
        {"chart.2026-02.demo.2.last", "2"},
        {"chart.2026-02.demo.3.last", "1"},
        {"chart.group-of-the-month", "Alpha Tide"},  // 21 + 24 against 21 + 18
        {"group.alpha-tide.points", "64"},
        {"group.alpha-tide.releases.2026", "2"},
        {"group.beta-lamp.members.list", "Cy and Bo"},
        {"group.alpha-tide.years", "16"},  // founded 2010, the issue appears in 2026
        {"production.first-light.place.text", "1st"},
        {"production.second-wind.best-position", "1"},
        {"party.party-26.winner.demo", "First Light"},
        {"year.2026.groups.new.list", "Beta Lamp"},
        {"year.2026.votes", "11"},
        {"month.2026-01.votes", "6"},
        {"alltime.points", "128"},  // 25 + 19 + 21 + 21 + 18 + 24
        {"person.Bo.groups", "Alpha Tide and Beta Lamp"},
    };
    for (const auto& c : cases) {
        // An unknown key gives a null pointer, so the assertion has to come before the value is
        // read.
        const std::string* value = f.facts.find(c.key);
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(*value, c.value) << c.key;
    }
}

TEST(Templates, FillFactsFiltersAndBlocks)
{
    Fixture f;
    // The filters differ in side: fill:12 adds three spaces after the nine characters of "BETA
    // LAMP", while pad:4 puts two before "64". In the {red:...} case only the inner double braces
    // are replaced and the colour tag survives. The count filter adds the plural s for 2 but not
    // for 1.
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"{{group.alpha-tide.points}} points", "64 points\n"},
        {"{{group.beta-lamp.members|words}} and {{group.beta-lamp.members|Words}}", "two and Two\n"},
        {"{{production.second-wind.place|ord}} {{production.second-wind.place|ordwords}}", "2nd second\n"},
        {"[{{group.beta-lamp.name|upper|fill:12}}|{{group.alpha-tide.points|pad:4}}]", "[BETA LAMP   |  64]\n"},
        {"{red:{{chart.month.text}}}", "{red:February 2026}\n"},
        {"no facts {here}", "no facts {here}\n"},
        {"{{production.first-light.place|count:place}}, {{group.alpha-tide.releases.2026|count:release}}",
         "1 place, 2 releases\n"},
    };
    for (const auto& c : cases) {
        issue::Diagnostics problems;
        const std::string out = renderTemplate(c.source, "t.txt", f.facts, f.stats, problems);
        EXPECT_TRUE(problems.all().empty()) << c.source;
        // Drops the first output line before comparing. If there were no line break, find would
        // return npos, and npos + 1 wraps to 0, so the whole text would be compared. The expected
        // texts end in a line break that the sources lack.
        EXPECT_EQ(out.substr(out.find('\n') + 1), c.expected) << c.source;
    }
    issue::Diagnostics problems;
    // The block stands between two plain lines to show that rendering goes on after it: the output
    // must still end with "b".
    const std::string out = renderTemplate("a\n  {{#compo party-26 demo}}\nb\n", "t.txt", f.facts, f.stats, problems);
    EXPECT_TRUE(problems.all().empty());
    EXPECT_NE(out.find("First Light"), std::string::npos);
    EXPECT_LT(out.find("First Light"), out.find("Second Wind"));
    EXPECT_NE(out.find("│"), std::string::npos);
    EXPECT_TRUE(out.ends_with("b\n"));
    // The trailing number limits the places shown, so with 1 the runner-up must be gone.
    const std::string winner = renderTemplate("{{#compo party-26 demo 1}}\n", "t.txt", f.facts, f.stats, problems);
    EXPECT_TRUE(problems.all().empty());
    EXPECT_NE(winner.find("First Light"), std::string::npos);
    EXPECT_EQ(winner.find("Second Wind"), std::string::npos);
    // A fact may stand inside a block's arguments and is filled in before the block runs; here it
    // supplies the month, whose winner is Fourth Wall.
    const std::string chart = renderTemplate("{{#chart {{chart.month}} demo 2}}\n", "t.txt", f.facts, f.stats, problems);
    EXPECT_TRUE(problems.all().empty());
    EXPECT_NE(chart.find("Fourth Wall"), std::string::npos);
}

TEST(Templates, ReportMistakesWithFileAndLine)
{
    Fixture f;
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"ok\n{{group.gamma.name}}", "t.txt:2: unknown fact 'group.gamma.name'; `charts facts` lists them"},
        {"{{group.alpha-tide.name|words}}", "t.txt:1: filter 'words' needs a number, not 'Alpha Tide'"},
        {"{{group.alpha-tide.name|shout}}", "t.txt:1: unknown filter 'shout'"},
        {"{{group.alpha-tide.name|pad}}", "t.txt:1: filter 'pad' needs a width, as in pad:6"},
        {"\n\n{{group.alpha-tide.name", "t.txt:3: '{{' is not closed on this line"},
        {"{{#members gamma}}", "t.txt:1: unknown group 'gamma'"},
        {"{{#compo party-26 music}}", "t.txt:1: Party 26 has no music compo"},
        {"{{#compo party-26 demo all}}", "t.txt:1: 'all' is not a number of places"},
        {"{{#chart 2026-02 demo}}", "t.txt:1: usage: {{#chart YYYY-MM CATEGORY PLACES}}"},
        {"{{#dance}}", "t.txt:1: unknown block 'dance'"},
    };
    for (const auto& c : cases) {
        issue::Diagnostics problems;
        renderTemplate(c.source, "t.txt", f.facts, f.stats, problems);
        // Each mistake must give exactly one problem, with no follow-up messages. The assertion
        // also guards the index used next.
        ASSERT_EQ(problems.all().size(), 1u) << c.source;
        EXPECT_TRUE(issue::formatDiagnostic(problems.all()[0]).starts_with(c.message)) << issue::formatDiagnostic(problems.all()[0]);
    }
}

TEST(Database, ReportsMalformedRowsWithFileAndLine)
{
    // Works on a copy in the temporary directory, so the fixture in the source tree is never
    // changed. Anything left by an interrupted run is removed first.
    const std::string dir = ::testing::TempDir() + "/charts-bad";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::string(kFixture) + "/charts", dir, std::filesystem::copy_options::recursive);
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"groups.txt", "alpha-tide | Alpha Tide\n", "groups.txt:1: expected 3 columns separated by '|', found 2"},
        {"groups.txt", "alpha-tide | Alpha Tide | then\n", "groups.txt:1: year 'then' is not a whole number"},
        {"productions.txt", "x | X | nobody | demo | 2026-01 | - | - | - | - | -\n", "productions.txt:1: unknown group 'nobody'"},
        {"productions.txt", "x | X | alpha-tide | demo | 2026-13 | - | - | - | - | -\n",
         "productions.txt:1: release month '2026-13' is not a month as YYYY-MM"},
        {"productions.txt",
         "x | X | alpha-tide | demo | 2026-01 | - | - | - | - | -\nx | Y | alpha-tide | demo | 2026-02 | - | - | - | - | -\n",
         "productions.txt:2: production 'x' is listed twice, first at line 1"},
        {"groups.txt", "alpha-tide | Alpha Tide | 1994\nalpha-tide | Alpha Two | 1995\n",
         "groups.txt:2: group 'alpha-tide' is listed twice, first at line 1"},
        {"votes/2026-01.txt", "voters = 5\n[demo]\nfirst-light 1 2\n", "2026-01.txt:3: expected 5 counts, one per place, found 2"},
        {"votes/2026-01.txt", "[demo]\nnothing 1 0 0 0 0\n", "2026-01.txt:2: unknown production 'nothing'"},
        {"magazine.txt", "issue = 4\n", "magazine.txt:0: missing 'name'"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        // A new copy for each case keeps the file broken by the previous one from adding its own
        // problems.
        std::filesystem::copy(std::string(kFixture) + "/charts", dir, std::filesystem::copy_options::recursive);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before loadDatabase reads it.
        std::ofstream(dir + "/" + c.file) << c.text;
        issue::Diagnostics problems;
        loadDatabase(dir, problems);
        bool found = false;
        // Looks through all the messages, since replacing one file can also upset rows elsewhere
        // that refer to it, such as productions whose group has gone. It searches within the
        // message because a path may come before the file name.
        for (const std::string& m : messages(problems))
            found = found || m.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message << "\nfirst: " << (problems.all().empty() ? "none" : issue::formatDiagnostic(problems.all()[0]));
    }
    std::filesystem::remove_all(dir);
}

TEST(Render, MakesTheChartArticlesAndRendersTemplates)
{
    issue::Diagnostics problems;
    const std::vector<OutputFile> files = renderIssue(kFixture, problems);
    ASSERT_TRUE(problems.all().empty()) << messages(problems).front();
    std::vector<std::string> paths;
    for (const OutputFile& f : files)
        paths.push_back(f.path);
    // The order counts as well: 07-news comes last, after the chart articles, although its number
    // is lower than 08. The check on files.back() depends on this.
    EXPECT_EQ(paths, (std::vector<std::string>{"articles/04-group-release-stats.txt", "articles/05-yearly-stats.txt",
                                               "articles/08-alltime-stats.txt", "articles/09-alltime-overview.txt",
                                               "articles/07-news.txt"}));
    EXPECT_NE(files.back().text.find("Alpha Tide scored 64 points, two members."), std::string::npos);
}

}  // namespace
}  // namespace quarnex::charts
