// Articles 8 and 9: every counted month added up, as lists and as one page of key figures.
#include "tools/charts/articles.h"
#include "tools/charts/tables.h"
#include "tools/charts/text.h"

namespace quarnex::charts {
namespace {

// Sums over all sheets. votes adds the voter counts of the sheets, while places adds the voters of
// each single row, so one voter who filled several places counts once in votes and several times
// in places.
struct Totals {
    int votes = 0, places = 0, points = 0;
    // Stays 0 when no sheet has a voter.
    Month busiest = 0;
    int busiestVoters = 0;
};

Totals totals(const Database& db)
{
    Totals t;
    for (const Sheet& s : db.sheets) {
        t.votes += s.voters;
        // Only a larger count replaces the record, so on a tie the sheet that comes first in
        // db.sheets keeps it: 40, 52, 52 gives the second.
        if (s.voters > t.busiestVoters)
            t.busiest = s.month, t.busiestVoters = s.voters;
        for (const auto& [category, rows] : s.rows)
            for (const SheetRow& row : rows) {
                const Score score = scoreOf(row);
                t.places += score.voters;
                t.points += score.points;
            }
    }
    return t;
}

// Adds a table of the first places people in the ranking for one role; a shorter ranking gives a
// shorter table.
void peopleTable(ArticleWriter& out, const Stats& stats, const std::string& role, int places)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    const auto ranking = stats.personRanking(role);
    for (size_t i = 0; i < ranking.size() && int(i) < places; ++i) {
        std::vector<std::string> groups;
        // The ranking goes by handle, so the groups are looked up by handle too. Someone who is a
        // member of several groups appears once, with all of them joined in one cell.
        for (const Member& m : db.members)
            if (m.handle == ranking[i].handle)
                groups.push_back(groupName(db, m.group));
        // The position is the plain row number, so people with equal points still get different
        // places. The first three rows are highlighted.
        rows.push_back({{std::to_string(i + 1) + ".", i < 3 ? "bold yellow" : "light white", true},
                        {ranking[i].handle, i < 3 ? "bold orange" : "light white"},
                        {joinList(groups), "light cyan"},
                        {std::to_string(ranking[i].productions), "light dimwhite", true},
                        {std::to_string(ranking[i].points), "bold palegreen", true}});
    }
    out.table({{"Pos"}, {"Handle"}, {"Group"}, {"Scored", 0, true}, {"Pts", 0, true}}, rows);
}

}  // namespace

// Builds the article from top to bottom: each call on out adds the next piece of the page, so the
// order of the calls is the order of the text.
std::string alltimeStats(const Stats& stats)
{
    const Database& db = stats.db();
    const Totals t = totals(db);
    ArticleWriter out("assets/charts");
    out.head("ALLTIME STATS", "every counted vote since " + monthAndYear(stats.firstVotes()));
    std::string since;
    // Lists the categories whose charts began after the first count, each with its first issue and
    // month. Those charted from the first month on are left out, as the paragraph below covers
    // them with its words about the start.
    for (const Category& c : db.categories)
        if (stats.chartedFrom(c) > stats.firstVotes())
            since += (since.empty() ? "" : ", ") + c.plural + " since issue " + std::to_string(c.fromIssue) + " (" +
                     monthAndYear(stats.chartedFrom(c)) + ")";
    out.paragraph("Every monthly chart since the first count in " + monthAndYear(stats.firstVotes()) + ", added up: " +
                  std::to_string(db.sheets.size()) + " months, " + std::to_string(t.votes) + " votes and " + std::to_string(t.points) +
                  " points. A production collects points for " + numberWords(db.magazine.window) +
                  " months from its release; a group's total is the sum of its productions, a person's the sum of "
                  "the productions they made the music, graphics or code for, and Scored counts the productions "
                  "with points. Demos have been charted from the "
                  "start, " + since + ".");
    out.blank();
    for (const Category& c : db.categories) {
        out.heading("TOP " + upper(c.plural));
        // A category first charted in the latest counted month has one month of votes behind it,
        // so its list stops at 10 places instead of 20.
        const int places = stats.chartedFrom(c) == stats.lastVotes() ? 10 : 20;
        rankingTable(out, stats, c.id, stats.firstVotes(), stats.lastVotes(), places);
        out.blank(2);
    }
    out.heading("TOP GROUPS");
    groupTable(out, stats, stats.firstVotes(), stats.lastVotes(), 20);
    out.blank(2);
    // The first string is the role that personRanking looks up, the second the heading. Only the
    // first pair has to be spelled out, as it fixes the element type of the list.
    for (const auto& [role, title] : {std::pair{"music", "TOP MUSICIANS"}, {"graphics", "TOP GRAPHICIANS"}, {"code", "TOP CODERS"}}) {
        out.heading(title);
        peopleTable(out, stats, role, 10);
        out.blank(2);
    }
    out.signature(db.magazine.sumsBy + ", who adds up every sheet");
    out.blank();
    out.closing();
    out.blank();
    return out.text();
}

// Needs at least one sheet and expects them oldest first: db.sheets.front() is read without a
// check, and its voters are printed next to the month from firstVotes().
std::string alltimeOverview(const Stats& stats)
{
    const Database& db = stats.db();
    const Totals t = totals(db);
    ArticleWriter out("assets/charts");
    out.head("ALLTIME OVERVIEW", std::to_string(db.magazine.issue) + " issues on one page");
    int released = 0, charted = 0;
    for (const Production& p : db.productions) {
        // A comparison adds 1 or 0. released takes productions from the first counted month on,
        // while charted has no date test and can also include older ones.
        released += p.released >= stats.firstVotes();
        charted += stats.monthsCharted(p) > 0;
    }
    const auto groups = stats.groupRanking(stats.firstVotes(), stats.lastVotes());
    const Production* bestProduction = nullptr;
    int fullRuns = 0;  // productions voted for in every month they could be
    for (const Production& p : db.productions) {
        // The null test lets the first production in; after that only more points replace it, so
        // on a tie the earlier one in db.productions stays.
        if (!bestProduction || stats.points(p) > stats.points(*bestProduction))
            bestProduction = &p;
        fullRuns += stats.monthsCharted(p) == db.magazine.window;
    }
    const Production* earliest = stats.earliestCharted();
    // Gives the leader of a role with the points, or "-" when nobody is ranked, so that ranking[0]
    // is never read from an empty list.
    const auto person = [&](const std::string& role) {
        const auto ranking = stats.personRanking(role);
        return ranking.empty() ? std::string("-") : ranking[0].handle + ", " + std::to_string(ranking[0].points) + " points";
    };
    out.paragraph("The first chart counted the votes of " + std::to_string(db.sheets.front().voters) + " readers for " +
                  monthAndYear(stats.firstVotes()) + ". Every figure below is a sum of the " +
                  std::to_string(db.sheets.size()) + " monthly counting sheets since; the record month was " +
                  monthAndYear(t.busiest) + ", with " + std::to_string(t.busiestVoters) + " votes.");
    out.blank();
    // Printed in this order, one line each. The end of the page is only padded up to its 33 lines
    // and never cut, so a further figure has to fit in the lines that are left.
    const std::pair<std::string, std::string> figures[] = {
        {"Issues", std::to_string(db.magazine.issue)},
        {"Months counted", std::to_string(db.sheets.size())},
        {"Votes counted", std::to_string(t.votes)},
        {"Places filled", std::to_string(t.places)},
        {"Points given", std::to_string(t.points)},
        {"Productions released", std::to_string(released)},
        {"Productions charted", std::to_string(charted)},
        {"Groups charted", std::to_string(int(groups.size()))},
        {"Most points", bestProduction ? bestProduction->title + ", " + std::to_string(stats.points(*bestProduction)) : "-"},
        {"Top group", groups.empty() ? "-" : groups[0].group->name + ", " + std::to_string(groups[0].points) + " points"},
        {"Top musician", person("music")},
        {"Top graphician", person("graphics")},
        {"Top coder", person("code")},
        {"Voted for all " + std::to_string(db.magazine.window) + " months", std::to_string(fullRuns) + " productions"},
        {"Earliest first release",
         earliest ? groupName(db, earliest->group) + ", " + std::to_string(yearOf(earliest->released)) : "-"},
        {"Boards with our votes", std::to_string(db.boards.size())},
        {"First voters", std::to_string(db.sheets.front().voters)},
    };
    // Four blanks and a label padded to 24 put the values at column 29; a longer label would break
    // the alignment.
    for (const auto& [label, value] : figures)
        out.line("    " + styled("bold yellow", padRight(label, 24)) + styled("light white", value));
    out.blank();
    out.paragraph("Thank you to every reader who ever sent a vote. Here's to the next " +
                      numberWords(db.magazine.issue) + ".",
                  "dimcyan");
    out.signature(db.magazine.sumsBy + ", who adds up every sheet");
    out.blank();
    out.closing();
    // One page exactly: the reader shows 33 lines and no scroll bar.
    while (out.lineCount() < 33)
        out.blank();
    return out.text();
}

}  // namespace quarnex::charts
