/*
 * Turns the counting sheets into scores and charts once, in the constructor, and answers later
 * queries from the maps built there. Monthly lookups read those maps directly, while sums and
 * rankings over a span add up the monthly points on each call. Results point into the Database
 * instead of copying its records, so it must outlive the Stats object and keep its records in
 * place. One ranking routine gives positions to both monthly charts and production rankings, so
 * ties are treated alike in both.
 */
#include "tools/charts/stats.h"

#include <algorithm>

namespace quarnex::charts {
namespace {

// Lookups that return a reference need an object that outlives the call when nothing is found;
// these stand in for the empty result.
const std::vector<ChartEntry> kNoChart;
const std::vector<const Production*> kNoProductions;

// Points first, then first places, then voters, as the Rules break ties.
bool better(const Score& a, const Score& b)
{
    if (a.points != b.points)
        return a.points > b.points;
    if (a.firsts != b.firsts)
        return a.firsts > b.firsts;
    return a.voters > b.voters;
}

bool tied(const Score& a, const Score& b) { return a.points == b.points && a.firsts == b.firsts && a.voters == b.voters; }

// Sorts best first and numbers the entries, with shared positions for ties. Scores A, B, B, C get
// 1, 2, 2, 4: the third entry copies the position before it, and the fourth takes its index plus
// one.
void rank(std::vector<ChartEntry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const ChartEntry& a, const ChartEntry& b) {
        if (!tied(a.score, b.score))
            return better(a.score, b.score);
        // The title settles only the order in which tied entries are listed; they still share a
        // position.
        return a.production->title < b.production->title;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].position = i > 0 && tied(entries[i].score, entries[i - 1].score) ? entries[i - 1].position
                                                                                     : int(i) + 1;
}

}  // namespace

// Index 0 of counts is first place. Counts of 3, 2, 1 give 3 firsts and 6 voters, and the points
// are 3, 2 and 1 times the worth of places one, two and three.
Score scoreOf(const SheetRow& row)
{
    Score score;
    for (size_t place = 0; place < row.counts.size(); ++place) {
        score.points += row.counts[place] * pointsForPlace(int(place) + 1);
        score.voters += row.counts[place];
    }
    score.firsts = row.counts.empty() ? 0 : row.counts[0];
    return score;
}

Stats::Stats(const Database& db) : db_(db)
{
    // The group lists hold addresses of elements in db.productions, in database order; bestOf and
    // firstOf use that order to settle ties.
    for (const Production& p : db.productions)
        productionsOf_[p.group].push_back(&p);
    // Takes the first sheet as the earliest, so db.sheets must be in month order. firstCharted
    // depends on the same order through history_. Without sheets, both ends of the span are the
    // chart month.
    firstVotes_ = db.sheets.empty() ? db.chartMonth() : db.sheets.front().month;
    lastVotes_ = db.chartMonth();
    for (const Sheet& sheet : db.sheets) {
        sheets_[sheet.month] = &sheet;
        for (const auto& [category, rows] : sheet.rows) {
            std::vector<ChartEntry> entries;
            // A row whose production is not in the database is left out before ranking, so it
            // takes up no position.
            for (const SheetRow& row : rows)
                if (const Production* p = db.production(row.production))
                    entries.push_back({p, scoreOf(row), 0});
            rank(entries);
            // Positions exist only after rank, and entries is moved into charts_ below, so the
            // per-production maps have to be filled between the two.
            for (const ChartEntry& e : entries) {
                byMonth_[{sheet.month, e.production}] = {e.score, e.position};
                history_[e.production].emplace_back(sheet.month, e.score.points);
            }
            charts_[{sheet.month, category}] = std::move(entries);
        }
    }
}

const std::vector<ChartEntry>& Stats::chart(Month month, const std::string& category) const
{
    const auto it = charts_.find({month, category});
    return it == charts_.end() ? kNoChart : it->second;
}

int Stats::positionIn(Month month, const Production& production) const
{
    // The key is the production's address, so callers must pass the object held in the database; a
    // copy with the same contents would not be found.
    const auto it = byMonth_.find({month, &production});
    return it == byMonth_.end() ? 0 : it->second.second;
}

Score Stats::score(Month month, const Production& production) const
{
    const auto it = byMonth_.find({month, &production});
    return it == byMonth_.end() ? Score{} : it->second.first;
}

int Stats::points(const Production& production, Month from, Month to) const
{
    const auto it = history_.find(&production);
    if (it == history_.end())
        return 0;
    int sum = 0;
    // Months without a chart entry have no element here and so add nothing.
    for (const auto& [month, points] : it->second)
        if (month >= from && month <= to)
            sum += points;
    return sum;
}

int Stats::monthsCharted(const Production& production) const
{
    const auto it = history_.find(&production);
    return it == history_.end() ? 0 : int(it->second.size());
}

Month Stats::firstCharted(const Production& production) const
{
    const auto it = history_.find(&production);
    return it == history_.end() || it->second.empty() ? 0 : it->second.front().first;
}

int Stats::groupPoints(const std::string& group, Month from, Month to) const
{
    int sum = 0;
    for (const Production* p : productionsOf(group))
        sum += points(*p, from, to);
    return sum;
}

// Adds up each group's productions and drops groups that end with no points. Equal points are
// listed by group name, and no position is stored.
std::vector<GroupTotal> Stats::groupRanking(Month from, Month to) const
{
    std::vector<GroupTotal> out;
    for (const Group& g : db_.groups) {
        GroupTotal total{&g, 0, 0};
        for (const Production* p : productionsOf(g.id)) {
            const int points = this->points(*p, from, to);
            total.points += points;
            // The comparison adds 1 or 0: productions with 12, 0 and 5 points give a total of 17
            // with 2 productions that scored.
            total.productions += points > 0;
        }
        if (total.points > 0)
            out.push_back(total);
    }
    std::stable_sort(out.begin(), out.end(), [](const GroupTotal& a, const GroupTotal& b) {
        if (a.points != b.points)
            return a.points > b.points;
        return a.group->name < b.group->name;
    });
    return out;
}

std::vector<ChartEntry> Stats::productionRanking(const std::string& category, Month from, Month to) const
{
    std::vector<ChartEntry> out;
    for (const Production& p : db_.productions) {
        if (p.type != category)
            continue;
        Score total;
        // Months in which the production was not charted add a zero score. Voters are summed by
        // month, so 3 in one month and 4 in the next make 7, even if some are the same people.
        for (Month m = from; m <= to; ++m) {
            const Score s = score(m, p);
            total.points += s.points;
            total.firsts += s.firsts;
            total.voters += s.voters;
        }
        if (total.points > 0)
            out.push_back({&p, total, 0});
    }
    rank(out);
    return out;
}

std::vector<PersonTotal> Stats::personRanking(const std::string& role) const
{
    std::map<std::string, PersonTotal> totals;
    for (const Production& p : db_.productions) {
        // Any role other than "music" or "graphics" is read as code.
        const std::vector<std::string>& credits = role == "music" ? p.music : role == "graphics" ? p.graphics : p.code;
        const int points = this->points(p);
        if (points == 0)
            continue;
        // Points are not divided among those credited: a 40-point production with two names gives
        // 40 to each of them.
        for (const std::string& handle : credits) {
            PersonTotal& t = totals[handle];
            t.handle = handle;
            t.points += points;
            t.productions += 1;
        }
    }
    std::vector<PersonTotal> out;
    for (auto& [handle, total] : totals)
        out.push_back(total);
    // The map hands the totals over in handle order and the stable sort keeps it, so people with
    // equal points are listed by handle.
    std::stable_sort(out.begin(), out.end(), [](const PersonTotal& a, const PersonTotal& b) { return a.points > b.points; });
    return out;
}

const std::vector<const Production*>& Stats::productionsOf(const std::string& group) const
{
    const auto it = productionsOf_.find(group);
    return it == productionsOf_.end() ? kNoProductions : it->second;
}

std::vector<const Member*> Stats::membersOf(const std::string& group) const
{
    std::vector<const Member*> out;
    for (const Member& m : db_.members)
        if (m.group == group)
            out.push_back(&m);
    return out;
}

const Production* Stats::bestOf(const std::string& group) const
{
    const Production* best = nullptr;
    int bestPoints = 0;
    for (const Production* p : productionsOf(group)) {
        const int points = this->points(*p);
        // Starting from zero with a strict comparison leaves the result null when nothing scored,
        // and keeps the earlier listed production on a tie.
        if (points > bestPoints)
            best = p, bestPoints = points;
    }
    return best;
}

const Production* Stats::firstOf(const std::string& group) const
{
    const Production* first = nullptr;
    for (const Production* p : productionsOf(group))
        if (!first || p->released < first->released)
            first = p;
    return first;
}

const Production* Stats::earliestCharted() const
{
    const Production* earliest = nullptr;
    // The ranking serves only to pick out groups with points. The production returned is a group's
    // first release, which need not have scored itself.
    for (const GroupTotal& g : groupRanking(firstVotes_, lastVotes_)) {
        const Production* first = firstOf(g.group->id);
        if (first && (!earliest || first->released < earliest->released))
            earliest = first;
    }
    return earliest;
}

std::vector<const Production*> Stats::releasedIn(Month from, Month to) const
{
    std::vector<const Production*> out;
    for (const Production& p : db_.productions)
        if (p.released >= from && p.released <= to)
            out.push_back(&p);
    return out;
}

// Returns every matching entry, ordered by place; compoTable cuts the list, and partiesTable
// counts it whole.
std::vector<const Production*> Stats::compoResults(const Party& party, const std::string& category) const
{
    std::vector<const Production*> out;
    for (const Production& p : db_.productions)
        if (p.party == party.id && p.type == category)
            out.push_back(&p);
    std::sort(out.begin(), out.end(), [](const Production* a, const Production* b) { return a->place < b->place; });
    return out;
}

// Null marks a month without a sheet, which monthFiguresTable uses to skip that month.
const Sheet* Stats::sheet(Month month) const
{
    const auto it = sheets_.find(month);
    return it == sheets_.end() ? nullptr : it->second;
}

}  // namespace quarnex::charts
