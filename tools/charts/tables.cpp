/*
 * Lays out figures from Stats as styled rows and hands them to the ArticleWriter. Most functions
 * follow one path: query Stats, build rows of cells, then pass them on with the column headings.
 * Positions in charts and production rankings come ready from Stats, whereas group rows are
 * numbered here. Small helpers at the top keep the colours of positions, titles and points the
 * same from table to table, with the top three highlighted.
 */
#include "tools/charts/tables.h"

#include "tools/charts/text.h"

#include <algorithm>

namespace quarnex::charts {
namespace {

// previous is the position in the row above, not last month's. Positions 1, 2, 2, 4 print as "1.",
// "2.", "=", "4.". Callers that want a number on each row pass 0.
std::string positionText(int position, int previous)
{
    return position == previous ? "=" : std::to_string(position) + ".";
}

Cell positionCell(int position, int previous)
{
    return {positionText(position, previous), position <= 3 ? "bold yellow" : "light white", true};
}

Cell titleCell(const std::string& title, int position)
{
    return {title, position <= 3 ? "bold orange" : "light white"};
}

Cell points(int value) { return {std::to_string(value), "bold palegreen", true}; }

}  // namespace

// An id the database does not know is shown as it stands, so the table still has text in that
// cell.
std::string categoryName(const Database& db, const std::string& id)
{
    const Category* c = db.category(id);
    return c ? c->name : id;
}

std::string groupName(const Database& db, const std::string& id)
{
    const Group* g = db.group(id);
    return g ? g->name : id;
}

std::string partyPlace(const Database& db, const Production& p)
{
    const Party* party = db.party(p.party);
    if (!party)
        return "-";
    // Place 0 means no placing is recorded, so the party's name stands alone.
    return p.place ? party->name + ", " + ordinal(p.place) : party->name;
}

void chartTable(ArticleWriter& out, const Stats& stats, Month month, const std::string& category, int places)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    int previous = 0;
    for (const ChartEntry& e : stats.chart(month, category)) {
        // The limit counts rows, not positions, so a tie at the cut-off is split: with 10 places
        // and two entries sharing tenth, one is shown.
        if (int(rows.size()) >= places)
            break;
        const int last = stats.positionIn(month - 1, *e.production);
        // A production absent from the month before is "new" if this is its first charted month
        // and "re" otherwise. One charted in March and May but not in April shows "re" in May.
        const std::string lastText = last ? std::to_string(last) : stats.firstCharted(*e.production) == month ? "new" : "re";
        rows.push_back({positionCell(e.position, previous), titleCell(e.production->title, e.position),
                        {groupName(db, e.production->group), "light cyan"}, points(e.score.points),
                        {std::to_string(e.score.firsts), "light dimwhite", true}, {lastText, "light dimwhite", true}});
        previous = e.position;
    }
    out.table({{"Pos"}, {"Production", 24}, {"Group", 22}, {"Pts", 0, true}, {"1st", 0, true}, {"Last", 0, true}}, rows);
}

void rankingTable(ArticleWriter& out, const Stats& stats, const std::string& category, Month from, Month to,
                  int places)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    int previous = 0;
    // Positions are those of the whole span's ranking, so points from several months are summed
    // before ties are judged.
    for (const ChartEntry& e : stats.productionRanking(category, from, to)) {
        if (int(rows.size()) >= places)
            break;
        rows.push_back({positionCell(e.position, previous), titleCell(e.production->title, e.position),
                        {groupName(db, e.production->group), "light cyan"},
                        {std::to_string(yearOf(e.production->released)), "light dimwhite", true}, points(e.score.points)});
        previous = e.position;
    }
    out.table({{"Pos"}, {"Production", 26}, {"Group", 24}, {"Year", 0, true}, {"Pts", 7, true}}, rows);
}

void groupTable(ArticleWriter& out, const Stats& stats, Month from, Month to, int places)
{
    std::vector<std::vector<Cell>> rows;
    const auto ranking = stats.groupRanking(from, to);
    for (size_t i = 0; i < ranking.size() && int(i) < places; ++i) {
        const GroupTotal& g = ranking[i];
        // The best release is chosen by points of all time, while the points and the scored count
        // cover only the span asked for. The title shown may therefore have earned nothing within
        // that span.
        const Production* best = stats.bestOf(g.group->id);
        // Rows are numbered straight through, so groups with equal points get successive numbers,
        // in the name order that groupRanking gives them.
        rows.push_back({positionCell(int(i) + 1, 0), {g.group->name, i < 3 ? "bold orange" : "light cyan"},
                        {std::to_string(g.productions), "light dimwhite", true}, {best ? best->title : "-", "light white"},
                        points(g.points)});
    }
    out.table({{"Pos"}, {"Group", 24}, {"Scored", 0, true}, {"Best release", 26}, {"Pts", 7, true}}, rows);
}

void productionsTable(ArticleWriter& out, const Stats& stats, const std::string& group, int fromYear)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    for (const Production* p : stats.productionsOf(group)) {
        // The year limits which productions are listed, not their points: the sum below still
        // covers all counted months.
        if (yearOf(p->released) < fromYear)
            continue;
        const int pts = stats.points(*p);
        rows.push_back({{monthKey(p->released), "light dimwhite"}, {p->title, "bold white"},
                        {categoryName(db, p->type), "light palegreen"}, {partyPlace(db, *p), "light dimwhite"},
                        pts ? points(pts) : Cell{"-", "light dimwhite", true}});
    }
    out.table({{"Month"}, {"Production"}, {"Type"}, {"Party"}, {"Pts", 0, true}}, rows);
}

void compoTable(ArticleWriter& out, const Stats& stats, const Party& party, const std::string& category, int places)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    for (const Production* p : stats.compoResults(party, category)) {
        if (int(rows.size()) >= places)
            break;
        const int pts = stats.points(*p);
        // The place comes from the production record, not from the row count. Passing 0 as the
        // previous position makes two entries that share second place both print "2.".
        rows.push_back({positionCell(p->place, 0), titleCell(p->title, p->place),
                        {groupName(db, p->group), "light cyan"},
                        pts ? points(pts) : Cell{"-", "light dimwhite", true}});
    }
    out.table({{"Pl"}, {"Production"}, {"Group"}, {"Pts", 0, true}}, rows);
}

void membersList(ArticleWriter& out, const Stats& stats, const std::string& group)
{
    const auto members = stats.membersOf(group);
    // The widest handle must be known before the first line is written. If it is 9 columns wide,
    // handles are padded to 12 and the roles line up after them.
    int width = 0;
    for (const Member* m : members)
        width = std::max(width, displayWidth(m->handle));
    for (const Member* m : members)
        out.line("    " + styled("bold yellow", padRight(m->handle, width + 3)) + styled("light cyan", padRight(m->role, 12)) +
                 styled("light dimwhite", "since " + std::to_string(m->since)));
}

void partiesTable(ArticleWriter& out, const Stats& stats, int year)
{
    const Database& db = stats.db();
    std::vector<std::vector<Cell>> rows;
    for (const Party& party : db.parties) {
        if (party.date.year != year)
            continue;
        int entries = 0;
        // Sums the results of the compos this party lists, so a production entered there under
        // another category is not counted.
        for (const std::string& compo : party.compos)
            entries += int(stats.compoResults(party, compo).size());
        // The month name is cut to three characters, giving dates such as "12 Apr".
        rows.push_back({{std::to_string(party.date.day) + " " + monthName(makeMonth(year, party.date.month)).substr(0, 3),
                         "light dimwhite"},
                        {party.name, "bold white"}, {party.place, "light white"},
                        {std::to_string(party.visitors), "light palegreen", true},
                        {std::to_string(entries), "bold palegreen", true}});
    }
    out.table({{"Date"}, {"Party"}, {"Place"}, {"Visitors", 0, true}, {"Entries", 0, true}}, rows);
}

void monthFiguresTable(ArticleWriter& out, const Stats& stats, int year)
{
    std::vector<std::vector<Cell>> rows;
    for (int month = 1; month <= 12; ++month) {
        const Sheet* s = stats.sheet(makeMonth(year, month));
        // Months without a sheet get no row, so a year may show fewer than twelve.
        if (!s)
            continue;
        int places = 0, pts = 0;
        for (const auto& [category, sheetRows] : s->rows)
            for (const SheetRow& row : sheetRows) {
                // Scores are taken from the sheet's own rows, so productions missing from the
                // database count here although the charts leave them out. A row with counts 3, 2,
                // 1 adds 6 filled places.
                const Score score = scoreOf(row);
                places += score.voters;
                pts += score.points;
            }
        rows.push_back({{monthName(s->month), "light white"}, {std::to_string(s->voters), "bold palegreen", true},
                        {std::to_string(s->invalid), "light dimwhite", true},
                        {std::to_string(places), "light white", true}, {std::to_string(pts), "light white", true}});
    }
    out.table({{"Month"}, {"Votes", 0, true}, {"Thrown away", 0, true}, {"Places", 0, true}, {"Points", 0, true}},
              rows);
}

void nameColumns(ArticleWriter& out, const std::vector<std::string>& names, std::string_view style)
{
    for (size_t i = 0; i < names.size(); i += 3) {
        std::string line = "    ";
        // Names are padded to 24 only when another follows on the same line, so lines do not end
        // in spaces. Four names give a line of three, with the first two padded, and a line with
        // the fourth alone.
        for (size_t j = i; j < i + 3 && j < names.size(); ++j)
            line += styled(style, j + 1 < i + 3 && j + 1 < names.size() ? padRight(names[j], 24) : names[j]);
        out.line(line);
    }
}

}  // namespace quarnex::charts
