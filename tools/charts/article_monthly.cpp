// Article 1: this issue's chart, one table per category.
#include "tools/charts/articles.h"
#include "tools/charts/tables.h"
#include "tools/charts/text.h"

namespace quarnex::charts {
namespace {

// monthOf counts from 1, hence the - 1 for the table. The century rule makes 2000 a leap year and
// 1900 not; only February looks at it.
int daysIn(Month m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = yearOf(m);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return monthOf(m) == 2 && leap ? 29 : kDays[monthOf(m) - 1];
}

// What changed at the top of a category since last month.
std::string topNote(const Stats& stats, Month month, const Category& c)
{
    const Database& db = stats.db();
    const auto& chart = stats.chart(month, c.id);
    // Without entries there is no leader to write about; the caller drops the empty note.
    if (chart.empty())
        return "";
    const Production& top = *chart[0].production;
    std::string note = top.title + " by " + groupName(db, top.group);
    int run = 0;
    // Counts back from this month for as long as the same production was first. First in March,
    // April and May but not in February gives a run of 3 for May, "third month running".
    while (stats.positionIn(month - run, top) == 1)
        ++run;
    const auto& last = stats.chart(month - 1, c.id);
    // The order of the cases matters. A longer run comes first, and a new release is tested before
    // last month's leader is named. The final case is left for a category with no chart last
    // month.
    if (run > 1)
        note += " leads the " + c.plural + " for the " + ordinalWords(run) + " month running";
    else if (top.released == month)
        note += " goes straight in at number one of the " + c.plural;
    else if (!last.empty())
        note += " takes first place of the " + c.plural + " from " + last[0].production->title;
    else
        note += " leads the " + c.plural;
    // A single entry has nobody behind it, so the comparison is left out.
    if (chart.size() > 1) {
        const int gap = chart[0].score.points - chart[1].score.points;
        note += gap == 0 ? ", level on points with " + chart[1].production->title + " but with more first places"
                         : ", " + std::to_string(gap) + (gap == 1 ? " point" : " points") + " ahead of " +
                               chart[1].production->title;
    }
    return note + ".";
}

}  // namespace

// Prints the tables category by category, then the notes on their leaders, the top groups and the
// next deadline, all for the database's chart month.
std::string monthlyChart(const Stats& stats)
{
    const Database& db = stats.db();
    const Month month = db.chartMonth();
    // May be null when the month has no sheet; the paragraph then prints 0 for both counts.
    const Sheet* sheet = stats.sheet(month);
    ArticleWriter out("assets/charts");
    out.head("MONTHLY CHART", "your votes for " + monthAndYear(month));
    out.paragraph("The votes of " + monthAndYear(month) + ", counted after the deadline on " + std::to_string(daysIn(month)) +
                  " " + monthName(month) + ". " + std::to_string(sheet ? sheet->voters : 0) +
                  " readers sent a valid vote and " + std::to_string(sheet ? sheet->invalid : 0) +
                  " more were thrown away. On a vote the first place scores five points and each place after it "
                  "one less; ties go to more first places (1st), then to more voters. Last is the position in " +
                  monthName(month - 1) + "'s chart; new entries came out this month.");
    out.blank();
    // Collected while the tables are printed, because the notes appear together under their own
    // heading after the last table.
    std::vector<std::string> notes;
    for (const Category& c : db.categories) {
        if (!stats.charted(c, month))
            continue;
        out.heading(upper(c.plural));
        // Categories in which a vote has five places show ten rows, the others five.
        chartTable(out, stats, month, c.id, c.places == 5 ? 10 : 5);
        if (stats.chartedFrom(c) == month)
            out.paragraph(capitalise(c.plural) + " are charted for the first time in this issue, so every one of them is "
                          "a new entry.", "light dimwhite");
        out.blank();
        const std::string note = topNote(stats, month, c);
        if (!note.empty())
            notes.push_back(note);
    }
    out.heading("NOTES FROM THE CHART DESK", "cyan");
    for (const std::string& note : notes) {
        out.paragraph(note);
        out.blank();
    }
    // The same month at both ends limits the ranking to this issue's votes.
    const auto groups = stats.groupRanking(month, month);
    // The sentence names the runner-up as well, so it needs two groups.
    if (groups.size() > 1) {
        out.paragraph("The most points of the month went to " + groups[0].group->name + ": " +
                      std::to_string(groups[0].points) + " from " + numberWords(groups[0].productions) +
                      (groups[0].productions == 1 ? " production" : " productions") + ", ahead of " +
                      groups[1].group->name + " with " + std::to_string(groups[1].points) + ".");
        out.blank();
    }
    const Month next = month + 1;
    out.paragraph("Votes for " + monthAndYear(next) + " close on " + std::to_string(daysIn(next)) + " " + monthName(next) +
                      " and are counted in issue " + std::to_string(db.magazine.issue + 1) +
                      ". The Rules button says how to vote.",
                  "dimcyan");
    out.blank(2);
    return out.text();
}

}  // namespace quarnex::charts
