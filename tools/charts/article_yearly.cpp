// Article 5: the year in numbers.
#include "tools/charts/articles.h"
#include "tools/charts/tables.h"
#include "tools/charts/text.h"

#include <algorithm>

namespace quarnex::charts {
namespace {

constexpr size_t kMostActive = 8;

}  // namespace

// Writes the article from top to bottom through one ArticleWriter, so the order of the calls is
// the order of the page. The figures come from stats and its database, which are only read, and
// the year is that of the chart month.
std::string yearlyStats(const Stats& stats)
{
    const Database& db = stats.db();
    const int year = yearOf(db.chartMonth());
    // The votes may end before December, so last is the earlier of the two: with a chart month in
    // 2026 and votes up to November, the sums run from January to November 2026.
    const Month first = makeMonth(year, 1), last = std::min(makeMonth(year, 12), stats.lastVotes());
    ArticleWriter out("assets/charts");
    out.head("YEARLY STATS", std::to_string(year) + " in numbers");
    out.paragraph("Releases by month and category, and the votes we counted each month. December holds the releases "
                  "up to our deadline, and no votes yet.");
    out.blank();

    std::vector<std::vector<Cell>> rows;
    // One slot for each category in database order, then one for all releases and one for the
    // voters. With four categories these are slots 0 to 3, 4 and 5.
    std::vector<int> totals(db.categories.size() + 2, 0);
    for (int m = 1; m <= 12; ++m) {
        const Month month = makeMonth(year, m);
        const auto released = stats.releasedIn(month, month);
        std::vector<Cell> row = {{monthName(month), "light white"}};
        for (size_t c = 0; c < db.categories.size(); ++c) {
            const int n = int(std::count_if(released.begin(), released.end(),
                                            [&](const Production* p) { return p->type == db.categories[c].id; }));
            row.push_back({std::to_string(n), "light white", true});
            totals[c] += n;
        }
        // Taken from the month's list itself, not by adding up the category cells.
        row.push_back({std::to_string(released.size()), "bold white", true});
        totals[db.categories.size()] += int(released.size());
        // A month without a sheet shows a dash and adds nothing to the year, so it can't be
        // mistaken for a month with zero voters.
        const Sheet* sheet = stats.sheet(month);
        row.push_back({sheet ? std::to_string(sheet->voters) : "-", sheet ? "light palegreen" : "light dimwhite", true});
        totals[db.categories.size() + 1] += sheet ? sheet->voters : 0;
        rows.push_back(std::move(row));
    }
    std::vector<Cell> sum = {{"Year", "bold yellow"}};
    for (int t : totals)
        sum.push_back({std::to_string(t), "bold yellow", true});
    rows.push_back(sum);
    // The columns must follow the order in which the cells of each row were pushed: month,
    // categories, total, votes.
    std::vector<Column> columns = {{"Month"}};
    for (const Category& c : db.categories)
        columns.push_back({capitalise(c.plural), 0, true});
    columns.push_back({"Total", 0, true});
    columns.push_back({"Votes", 0, true});
    // The index passed here is that of the year row, which therefore has to be the last one added.
    out.table(columns, rows, {rows.size() - 1});
    out.blank(2);

    out.heading("TOP OF THE YEAR");
    out.paragraph("The points of the votes from January to " + monthName(last) + ", added up for each production.");
    for (const Category& c : db.categories) {
        if (!stats.charted(c, last))
            continue;
        out.blank();
        out.line("  " + styled("bold yellow", upper(c.plural)));
        // A category first charted during the year is ranked from that month on, an older one from
        // January.
        rankingTable(out, stats, c.id, std::max(first, stats.chartedFrom(c)), last, 5);
    }
    out.blank(2);

    out.heading("GROUPS OF THE YEAR");
    groupTable(out, stats, first, last, 10);
    out.paragraph("Scored counts a group's productions with points in the votes of " + std::to_string(year) +
                      ", releases of " + std::to_string(year - 1) + " included.",
                  "light dimwhite");
    out.blank(2);

    out.heading("PARTIES");
    partiesTable(out, stats, year);
    out.blank(2);

    out.heading("MOST ACTIVE GROUPS");
    struct Active {
        const Group* group;
        int releases;
    };
    std::vector<Active> active;
    for (const Group& g : db.groups) {
        int n = 0;
        // The comparison adds 1 or 0, so n ends as the number of this group's releases in the
        // year.
        for (const Production* p : stats.productionsOf(g.id))
            n += yearOf(p->released) == year;
        if (n > 0)
            active.push_back({&g, n});
    }
    std::stable_sort(active.begin(), active.end(), [](const Active& a, const Active& b) {
        return a.releases != b.releases ? a.releases > b.releases : a.group->name < b.group->name;
    });
    // Eight lines at most, and never a cut through a tie: the tied rest is one line.
    size_t listed = std::min<size_t>(active.size(), kMostActive);
    size_t tied = 0;
    // With counts 9 7 6 5 5 4 3 3 3 3 2, the limit of eight falls between two groups with 3.
    // listed goes back to 6, tied becomes 4, and the group with 2 isn't mentioned. The index
    // listed - 1 is valid, for there are more groups than the limit whenever the first test holds.
    if (listed < active.size() && active[listed].releases == active[listed - 1].releases) {
        const int cut = active[listed].releases;
        while (listed > 0 && active[listed - 1].releases == cut)
            --listed;
        while (listed + tied < active.size() && active[listed + tied].releases == cut)
            ++tied;
    }
    for (size_t i = 0; i < listed; ++i)
        out.line("    " + styled("bold white", padRight(active[i].group->name, 24)) +
                 styled("light palegreen", padLeft(std::to_string(active[i].releases), 3) + " releases"));
    // A tie has a group on each side of the limit, so tied is at least two here and active[listed]
    // is the first of them.
    if (tied > 0)
        out.line("    " + styled("light dimwhite", "and " + numberWords(int(tied)) + " more groups with " +
                                                      numberWords(active[listed].releases) + " releases each"));
    out.blank(2);

    out.heading("NEW GROUPS");
    std::vector<const Group*> newcomers;
    for (const Group& g : db.groups)
        if (g.founded == year)
            newcomers.push_back(&g);
    out.paragraph(capitalise(numberWords(int(newcomers.size()))) + " groups were founded this year and released their "
                  "first productions. Their best so far:");
    out.blank();
    for (const Group* g : newcomers) {
        const Production* best = stats.bestOf(g->id);
        const auto& productions = stats.productionsOf(g->id);
        // A newcomer without a best production shows the first of its list, or a dash if the list
        // is empty. The text beside it depends on best alone, so a title can stand next to "not
        // voted for yet".
        const Production* shown = best ? best : productions.empty() ? nullptr : productions.front();
        out.line("    " + styled("bold white", padRight(g->name, 24)) +
                 styled("light white", padRight(shown ? shown->title : "-", 24)) +
                 styled(best ? "light palegreen" : "light dimwhite",
                        best ? std::to_string(stats.points(*best)) + " points" : "not voted for yet"));
    }
    out.blank();
    out.signature(db.magazine.sumsBy + ", who adds up the year");
    out.blank();
    out.closing();
    out.blank();
    return out.text();
}

}  // namespace quarnex::charts
