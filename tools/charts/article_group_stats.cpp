// Article 4: one line per group with this year's releases or points, then the releases of the
// year that placed or scored, month by month.
#include "tools/charts/articles.h"
#include "tools/charts/tables.h"
#include "tools/charts/text.h"

#include <algorithm>
#include <array>

namespace quarnex::charts {
namespace {

// One group's row in the table. total counts the releases of the year and points what its votes
// gave, so either can be 0 while the other is not.
struct GroupYear {
    const Group* group = nullptr;
    std::array<int, 4> releases{};  // demo, intro, music, image
    int total = 0;
    int points = 0;
};

// The roll keeps a release that came in the first three of its compo or scored this many points.
constexpr int kPodium = 3;
constexpr int kRollPoints = 100;

// Gives the table column of a category, which is its position in db.categories. The first four
// categories must therefore stand in the order demo, intro, music, image that the headings D, I, M
// and X assume. An unknown id or a later category gives -1.
int categoryIndex(const Database& db, const std::string& id)
{
    for (size_t i = 0; i < db.categories.size() && i < 4; ++i)
        if (db.categories[i].id == id)
            return int(i);
    return -1;
}

}  // namespace

// Works in two halves: the first ranks the groups and prints their table, the second walks through
// the months and lists the releases worth naming. Both use the calendar year of the chart month.
std::string groupReleaseStats(const Stats& stats)
{
    const Database& db = stats.db();
    const int year = yearOf(db.chartMonth());
    const Month from = makeMonth(year, 1), to = makeMonth(year, 12);
    std::vector<GroupYear> rows;
    for (const Group& g : db.groups) {
        GroupYear row{&g};
        // Releases of other years and of types without a column are passed over, so total is
        // exactly the sum of the four counts.
        for (const Production* p : stats.productionsOf(g.id))
            if (p->released >= from && p->released <= to)
                if (const int c = categoryIndex(db, p->type); c >= 0) {
                    ++row.releases[size_t(c)];
                    ++row.total;
                }
        // Stops at the last counted month while the year is still running: with votes up to
        // November the range is January to November.
        row.points = stats.groupPoints(g.id, from, std::min(to, stats.lastVotes()));
        rows.push_back(row);
    }
    // More points first, then more releases, then the name. The search for shared places below
    // relies on rows with equal points standing next to each other.
    std::stable_sort(rows.begin(), rows.end(), [](const GroupYear& a, const GroupYear& b) {
        if (a.points != b.points)
            return a.points > b.points;
        if (a.total != b.total)
            return a.total > b.total;
        return a.group->name < b.group->name;
    });

    ArticleWriter out("assets/charts");
    out.head("GROUP RELEASE STATS", "the groups and the releases of " + std::to_string(year));
    out.paragraph("Every group that released something in " + std::to_string(year) + " or scored in its votes (January to " +
                  monthName(stats.lastVotes()) + "), one line each, in the order of its points. D, I, M and X count "
                  "the group's releases of the year: demos, intros, music disks and disc images, December's up to our "
                  "deadline included. Best release is the group's production with the most points of all time; 21= "
                  "is a place shared on points.");
    out.blank();
    std::vector<std::vector<Cell>> table;
    std::array<int, 4> totals{};
    int totalPoints = 0, idle = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const GroupYear& row = rows[i];
        // A row skipped here has 0 points and so stands below the ranked ones; leaving it out does
        // not shift a printed position.
        if (row.points == 0 && row.total == 0) {
            ++idle;
            continue;
        }
        const bool ranked = row.points > 0;
        size_t first = i;  // the first row with these points: its place is shared
        // Walks back to the first row with the same points. With 90, 70, 70 and 40 points both
        // rows with 70 come to position 2 and print "2=", and the row with 40 prints "4".
        while (first > 0 && rows[first - 1].points == row.points)
            --first;
        // The first row of a tie can see it only in the row after it, the later ones by having
        // walked back. Rows without points print "-" and never count as tied.
        const bool tied = ranked && (first != i || (i + 1 < rows.size() && rows[i + 1].points == row.points));
        const int position = int(first) + 1;
        // Goes by position and not by row, so a shared third place highlights more than three
        // rows: 90, 70, 50 and 50 points highlight four.
        const bool top = ranked && position <= 3;
        // Taken without a date range, so the title can be from an earlier year than the counts
        // beside it.
        const Production* best = stats.bestOf(row.group->id);
        std::vector<Cell> cells = {
            {ranked ? std::to_string(position) + (tied ? "=" : "") : "-", top ? "bold yellow" : "light dimwhite", true},
            {row.group->name, top ? "bold orange" : "light cyan"},
        };
        for (size_t c = 0; c < 4; ++c) {
            cells.push_back({row.releases[c] ? std::to_string(row.releases[c]) : "-",
                             row.releases[c] ? "light white" : "light darkwhite", true});
            // Adding up only the printed rows is enough, since the skipped ones hold nothing but
            // zeros.
            totals[c] += row.releases[c];
        }
        cells.push_back({ranked ? std::to_string(row.points) : "-", ranked ? "bold palegreen" : "light darkwhite", true});
        cells.push_back({best ? best->title : "-", best ? "light white" : "light darkwhite"});
        totalPoints += row.points;
        table.push_back(std::move(cells));
    }
    out.table({{"Pos"}, {"Group"}, {"D", 0, true}, {"I", 0, true}, {"M", 0, true}, {"X", 0, true}, {"Pts", 0, true},
               {"Best release"}},
              table);
    if (idle > 0)
        out.paragraph(capitalise(numberWords(idle)) + " more groups in our files released nothing this year and "
                      "scored nothing in its votes.",
                      "light dimwhite");
    out.blank();
    int releases = 0;
    for (int t : totals)
        releases += t;
    out.paragraph("All groups together: " + std::to_string(releases) + " releases (" + std::to_string(totals[0]) +
                  " demos, " + std::to_string(totals[1]) + " intros, " + std::to_string(totals[2]) + " music disks and " +
                  std::to_string(totals[3]) + " disc images) and " + std::to_string(totalPoints) + " points.",
                  "light dimwhite");
    out.blank(2);

    out.heading("THE RELEASES OF " + std::to_string(year), "cyan");
    out.paragraph("Month by month and by title, the releases that came in the first " + numberWords(kPodium) +
                  " of a compo or have " + std::to_string(kRollPoints) + " points or more in our votes so far: the "
                  "group, the category, the party and compo place, and the points. The rest of each month is counted "
                  "under it.");
    // Decides which releases get a line of their own. Place 0 means no compo place and must not
    // pass as a place in the first three. The points are the production's total, so a release can
    // move into the list in a later issue.
    const auto kept = [&](const Production* p) {
        return (p->place > 0 && p->place <= kPodium) || stats.points(*p) >= kRollPoints;
    };
    // One set of columns for the whole year, so that every month lines up.
    const auto yearReleases = stats.releasedIn(from, to);
    // Gives the party name and the place, such as a name followed by " #2". Without a place the
    // number is left out, and without a known party the text is empty.
    const auto where = [&](const Production* p) {
        const Party* party = db.party(p->party);
        return party ? party->name + (p->place ? " #" + std::to_string(p->place) : "") : std::string();
    };
    // Measured over the releases that are printed, so a long title that is only counted does not
    // widen the columns. displayWidth gives the width on the page, which can differ from the
    // length of the string in bytes.
    int titleWidth = 0, groupWidth = 0, whereWidth = 0;
    for (const Production* p : yearReleases) {
        if (!kept(p))
            continue;
        titleWidth = std::max(titleWidth, displayWidth(p->title));
        groupWidth = std::max(groupWidth, displayWidth(groupName(db, p->group)));
        whereWidth = std::max(whereWidth, displayWidth(where(p)));
    }
    const int gap = 2 + titleWidth + 2 + groupWidth + 2 + 6 + whereWidth + 4 <= kPageColumns ? 2 : 1;
    // A month without releases is left out entirely, heading included.
    for (int m = 1; m <= 12; ++m) {
        std::vector<const Production*> released = stats.releasedIn(makeMonth(year, m), makeMonth(year, m));
        if (released.empty())
            continue;
        // Sorts this month's own list by title; the list for the whole year above keeps its order.
        std::sort(released.begin(), released.end(),
                  [](const Production* a, const Production* b) { return a->title < b->title; });
        out.blank();
        out.line("  " + styled("bold yellow", upper(monthName(makeMonth(year, m)))) +
                 styled("light dimwhite", "  " + std::to_string(released.size()) + " releases"));
        // Counts the releases of the month that get no line.
        int rest = 0;
        for (const Production* p : released) {
            if (!kept(p)) {
                ++rest;
                continue;
            }
            const int pts = stats.points(*p);
            out.line("  " + styled("bold white", padRight(p->title, titleWidth + gap)) +
                     styled("light cyan", padRight(groupName(db, p->group), groupWidth + gap)) +
                     styled("light palegreen", padRight(p->type, 6)) + styled("light dimwhite", padRight(where(p), whereWidth)) +
                     styled(pts ? "bold palegreen" : "light darkwhite", padLeft(pts ? std::to_string(pts) : "-", 5)));
        }
        // Three endings are possible: no release was kept and a sentence stands in for the list,
        // some were left out and are counted, or all were printed and nothing follows. The first
        // test has to come first, as rest is above 0 there too.
        if (rest == int(released.size()))
            out.line("  " + styled("light dimwhite", "none of them placed or has " + std::to_string(kRollPoints) +
                                                        " points yet"));
        else if (rest > 0)
            out.line("  " + styled("light dimwhite", "and " + std::to_string(rest) + " more on the boards"));
    }
    out.blank();
    out.signature(db.magazine.sumsBy + ", who adds up the year");
    out.blank();
    out.closing();
    out.blank();
    return out.text();
}

}  // namespace quarnex::charts
