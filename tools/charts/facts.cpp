/*
 * Turns the chart statistics into a flat map from dotted text keys, such as
 * "group.<id>.points.<year>", to printable values. The constructor runs one pass per subject, and
 * afterwards find looks single keys up. The passes take their figures from Stats and its Database;
 * the last one also reads back facts it has stored itself. Some keys are filled by another
 * subject's pass: the yearly pass writes the awards of groups, and the alltime pass writes the
 * ranks of productions. A fact with nothing to show is mostly stored as "-" or 0, while places in
 * a chart or ranking that nobody holds get no key.
 */
#include "tools/charts/facts.h"

#include "tools/charts/tables.h"
#include "tools/charts/text.h"

#include <algorithm>
#include <set>

namespace quarnex::charts {
namespace {

// This bounds the numbered entries only; the ".count" fact beside them still gives the full length
// of the chart.
constexpr int kChartFacts = 20;  // chart places listed per month and category
// Totals and the rank facts of single groups, people and productions are taken from the whole
// ranking, so they reach beyond this limit.
constexpr int kRankFacts = 20;   // places listed in the yearly and alltime rankings

// Gives the place in the month before, or a word when there was none. A production first charted
// in September, missing in October and back in November gives "re" for November; one first charted
// in November gives "new". A first month of 0 also gives "new", which matters because
// addProductions asks about productions that may have no chart month at all.
std::string lastMonthText(const Stats& stats, Month month, const Production& p)
{
    const int last = stats.positionIn(month - 1, p);
    if (last > 0)
        return std::to_string(last);
    return stats.firstCharted(p) == month || stats.firstCharted(p) == 0 ? "new" : "re";
}

int daysIn(Month m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = yearOf(m);
    // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not, because a century year must
    // divide by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return monthOf(m) == 2 && leap ? 29 : kDays[monthOf(m) - 1];
}

// "30 November": the last day of the month, when its votes close.
std::string deadlineText(Month m) { return std::to_string(daysIn(m)) + " " + monthName(m); }

// The places a month's chart prints of a category: ten where a vote has five places, else five.
int printedPlaces(const Category& c) { return c.places == 5 ? 10 : 5; }

// A handle can belong to several groups, so this collects the names in the order of the member
// rows. A row whose group is not in the group table is passed over.
std::vector<std::string> groupNamesOf(const Database& db, const std::string& handle)
{
    std::vector<std::string> names;
    for (const Member& m : db.members)
        if (m.handle == handle)
            if (const Group* g = db.group(m.group))
                names.push_back(g->name);
    return names;
}

}  // namespace

// Gives the calendar years touched by the votes, in ascending order and without gaps: votes from
// November 2024 to February 2026 give 2024, 2025 and 2026. The passes share this list so that
// their yearly keys cover the same years.
std::vector<int> countedYears(const Stats& stats)
{
    std::vector<int> years;
    for (int y = yearOf(stats.firstVotes()); y <= yearOf(stats.lastVotes()); ++y)
        years.push_back(y);
    return years;
}

Facts::Facts(const Stats& stats)
{
    addMagazine(stats);
    addMonths(stats);
    addProductions(stats);
    addGroups(stats);
    addPeople(stats);
    addParties(stats);
    addYears(stats);
    addAlltime(stats);
    addBoardsAndVoters(stats);
}

// Returns null for a key that was never set, which is different from a fact stored as "-" or 0.
// The pointer leads into facts_, so it must not be used after this object is gone.
const std::string* Facts::find(const std::string& key) const
{
    const auto it = facts_.find(key);
    return it == facts_.end() ? nullptr : &it->second;
}

void Facts::addMagazine(const Stats& stats)
{
    const Database& db = stats.db();
    const Magazine& m = db.magazine;
    set("magazine.name", m.name);
    set("magazine.issue", m.issue);
    set("magazine.next-issue", m.issue + 1);
    set("magazine.released", dateText(m.released));
    set("magazine.first-issue", monthAndYear(m.firstIssue));
    set("magazine.window", m.window);
    // Stores 5, 4, 3, 2 and 1 points. The five places are fixed here and do not follow the places
    // of a category.
    for (int place = 1; place <= 5; ++place)
        set("points.place." + std::to_string(place), pointsForPlace(place));
    // The chart runs one month behind the issue. With the first issue in January 2025, issue 23
    // appears in November 2026 and covers the votes of October 2026, and the "chart.next" facts
    // then speak of November.
    const Month chart = db.chartMonth();
    set("chart.month", monthKey(chart));
    set("chart.year", yearOf(chart));
    set("chart.month.name", monthName(chart));
    set("chart.month.text", monthAndYear(chart));
    set("chart.previous", monthKey(chart - 1));
    set("chart.previous.text", monthAndYear(chart - 1));
    set("chart.next.text", monthAndYear(chart + 1));
    set("chart.deadline.text", deadlineText(chart));
    set("chart.next.deadline.text", deadlineText(chart + 1));
    set("chart.first.text", monthAndYear(stats.firstVotes()));
    for (const Category& c : db.categories) {
        const std::string k = "category." + c.id;
        set(k + ".name", c.name);
        set(k + ".plural", c.plural);
        set(k + ".places", c.places);
        set(k + ".printed", printedPlaces(c));
        set(k + ".from-issue", c.fromIssue);
        set(k + ".from-month.text", monthAndYear(stats.chartedFrom(c)));
    }
    // The same month at both ends limits the ranking to that month. If no group is ranked, the
    // group-of-the-month keys stay unset, and the runner-up keys need a second group as well.
    const auto groups = stats.groupRanking(chart, chart);
    if (!groups.empty()) {
        set("chart.group-of-the-month", groups[0].group->name);
        set("chart.group-of-the-month.id", groups[0].group->id);
        set("chart.group-of-the-month.points", groups[0].points);
    }
    if (groups.size() > 1) {
        set("chart.group-of-the-month.runner-up", groups[1].group->name);
        set("chart.group-of-the-month.runner-up.points", groups[1].points);
    }
}

// Works in two rounds that share the "month." prefix: vote and chart facts come from the sheets,
// release facts from a plain run of months. A month without a sheet therefore has release facts
// only.
void Facts::addMonths(const Stats& stats)
{
    const Database& db = stats.db();
    for (const Sheet& sheet : db.sheets) {
        // The issue fact below is votesMonthOf turned round: with the first issue in January 2025,
        // the sheet of October 2026 lies 21 months later and gives 21 + 2 = 23.
        const std::string k = "month." + monthKey(sheet.month);
        set(k + ".text", monthAndYear(sheet.month));
        set(k + ".issue", sheet.month - db.magazine.firstIssue + 2);
        set(k + ".voters", sheet.voters);
        set(k + ".invalid", sheet.invalid);
        set(k + ".votes", sheet.voters + sheet.invalid);
        set(k + ".post", sheet.post);
        // Only boards named on this sheet get a key for the month; a board missing from it has no
        // fact rather than a 0.
        for (const auto& [board, count] : sheet.boards)
            set(k + ".board." + board, count);
        // These add up the scores of all rows on the sheet, in all categories. A voter who placed
        // several productions is counted once for each of them, so places is normally larger than
        // the number of voters.
        int places = 0, points = 0;
        for (const auto& [category, rows] : sheet.rows)
            for (const SheetRow& row : rows) {
                const Score s = scoreOf(row);
                places += s.voters;
                points += s.points;
            }
        set(k + ".places", places);
        set(k + ".points", points);
        // Goes through the category table and not the rows of the sheet, so that a category
        // without votes still gets its ".count".
        for (const Category& c : db.categories) {
            const auto& chart = stats.chart(sheet.month, c.id);
            const std::string ck = "chart." + monthKey(sheet.month) + "." + c.id;
            set(ck + ".count", int(chart.size()));
            for (size_t i = 0; i < chart.size() && i < size_t(kChartFacts); ++i) {
                const ChartEntry& e = chart[i];
                // The key carries the row in the chart, counted from 1, while the position is a
                // fact of its own taken from the entry. Do not use one in place of the other.
                const std::string ek = ck + "." + std::to_string(i + 1);
                set(ek + ".title", e.production->title);
                set(ek + ".id", e.production->id);
                set(ek + ".group", db.group(e.production->group)->name);
                set(ek + ".position", e.position);
                set(ek + ".points", e.score.points);
                set(ek + ".firsts", e.score.firsts);
                set(ek + ".voters", e.score.voters);
                set(ek + ".last", lastMonthText(stats, sheet.month, *e.production));
            }
        }
    }
    // Runs one month past the chart month, up to the month in which the issue appears, whose
    // releases are known before its votes are counted. For a chart of October 2026 the last key is
    // that of November.
    for (Month m = stats.firstVotes(); m <= db.chartMonth() + 1; ++m) {
        const std::string k = "month." + monthKey(m);
        const auto released = stats.releasedIn(m, m);
        set(k + ".releases", int(released.size()));
        for (const Category& c : db.categories)
            set(k + ".releases." + c.id,
                int(std::count_if(released.begin(), released.end(), [&](const Production* p) { return p->type == c.id; })));
    }
}

void Facts::addProductions(const Stats& stats)
{
    const Database& db = stats.db();
    const Month chart = db.chartMonth();
    const std::vector<int> years = countedYears(stats);
    for (const Production& p : db.productions) {
        const std::string k = "production." + p.id;
        // An unknown group or category is no obstacle here: the facts fall back to the raw id from
        // the production's row.
        const Group* g = db.group(p.group);
        const Category* c = db.category(p.type);
        set(k + ".title", p.title);
        set(k + ".group", g ? g->name : p.group);
        set(k + ".group-id", p.group);
        set(k + ".type", c ? c->name : p.type);
        set(k + ".released", monthKey(p.released));
        set(k + ".released.text", monthAndYear(p.released));
        set(k + ".year", yearOf(p.released));
        // Without a matching party both party facts become "-". The place is stored twice, as a
        // number that may be 0 and as text that shows "-" in that case.
        const Party* party = db.party(p.party);
        set(k + ".party", party ? party->name : "-");
        set(k + ".party-id", party ? party->id : "-");
        set(k + ".place", p.place);
        set(k + ".place.text", p.place ? ordinal(p.place) : "-");
        set(k + ".code", p.code.empty() ? "-" : joinList(p.code));
        set(k + ".music", p.music.empty() ? "-" : joinList(p.music));
        set(k + ".graphics", p.graphics.empty() ? "-" : joinList(p.graphics));
        set(k + ".points", stats.points(p));
        // Every counted year gets a key, even one that ended before the production was released,
        // so a page can print a full row of years.
        for (int y : years)
            set(k + ".points." + std::to_string(y), stats.points(p, makeMonth(y, 1), makeMonth(y, 12)));
        set(k + ".months", stats.monthsCharted(p));
        const Category* category = db.category(p.type);
        // With an unknown category the limit is 0, and no position can be both above 0 and at most
        // 0, so the count below stays at 0.
        const int printed = category ? printedPlaces(*category) : 0;
        int inPrint = 0;
        // Counts the months since release in which the production stood high enough to be printed.
        // In a category with five places per vote, position 10 counts and 11 does not; in the
        // others the limit is 5.
        for (Month m = p.released; m <= chart; ++m) {
            const int pos = stats.positionIn(m, p);
            inPrint += pos > 0 && pos <= printed;
        }
        set(k + ".months.printed", inPrint);
        // Counts backwards from the chart month and stops at the first month not spent at the top.
        // First in August, September and October but second in July gives 3 for an October chart;
        // not being first now gives 0. The loop has no lower bound of its own, so positionIn must
        // not return 1 for months before the charts began.
        int run = 0;
        while (stats.positionIn(chart - run, p) == 1)
            ++run;
        set(k + ".top-run", run);
        // Here 0 stands for "no position yet", so the first charted month is always taken. The
        // strict comparison then keeps the earliest month of the best place: positions 3, 1, 1
        // give the second month.
        int best = 0;
        Month bestMonth = 0;
        for (Month m = p.released; m <= chart; ++m) {
            const int pos = stats.positionIn(m, p);
            if (pos > 0 && (best == 0 || pos < best))
                best = pos, bestMonth = m;
        }
        set(k + ".best-position", best);
        set(k + ".best-month.text", best ? monthAndYear(bestMonth) : "-");
        set(k + ".position", stats.positionIn(chart, p));
        set(k + ".points.month", stats.score(chart, p).points);
        set(k + ".last", lastMonthText(stats, chart, p));
    }
}

void Facts::addGroups(const Stats& stats)
{
    const Database& db = stats.db();
    const Month chart = db.chartMonth();
    const std::vector<int> years = countedYears(stats);
    // The rankings are lists in order of rank, but the loop over the groups needs the rank of a
    // given id. They are turned into maps once, up front, instead of being searched again for each
    // group. A rank is the row plus one, so two groups never share one, and a group missing from a
    // ranking is stored as 0.
    std::map<std::string, int> rankAll, rankChart;
    std::map<std::pair<int, std::string>, int> rankYear;
    {
        const auto all = stats.groupRanking(stats.firstVotes(), stats.lastVotes());
        for (size_t i = 0; i < all.size(); ++i)
            rankAll[all[i].group->id] = int(i) + 1;
        const auto month = stats.groupRanking(chart, chart);
        for (size_t i = 0; i < month.size(); ++i)
            rankChart[month[i].group->id] = int(i) + 1;
        // Year and id together form the map key, because a group has a separate rank in each
        // counted year.
        for (int y : years) {
            const auto ranking = stats.groupRanking(makeMonth(y, 1), makeMonth(y, 12));
            for (size_t i = 0; i < ranking.size(); ++i)
                rankYear[{y, ranking[i].group->id}] = int(i) + 1;
        }
    }
    for (const Group& g : db.groups) {
        const std::string k = "group." + g.id;
        set(k + ".name", g.name);
        set(k + ".founded", g.founded);
        set(k + ".years", db.magazine.released.year - g.founded);
        const auto members = stats.membersOf(g.id);
        std::vector<std::string> handles;
        for (const Member* m : members)
            handles.push_back(m->handle);
        set(k + ".members", int(members.size()));
        set(k + ".members.list", joinList(handles));
        const auto& productions = stats.productionsOf(g.id);
        set(k + ".releases", int(productions.size()));
        // Release years can reach one year further than the counted years. When the chart month is
        // December 2026, the issue appears in January 2027, and releases of 2027 get keys although
        // no votes of that year exist.
        for (int y = yearOf(stats.firstVotes()); y <= yearOf(chart + 1); ++y) {
            const std::string yk = k + ".releases." + std::to_string(y);
            int total = 0;
            // The yearly total is the sum over the known categories. A production with any other
            // type counts in ".releases" but not in the figures by year.
            for (const Category& c : db.categories) {
                const int n = int(std::count_if(productions.begin(), productions.end(), [&](const Production* p) {
                    return yearOf(p->released) == y && p->type == c.id;
                }));
                set(yk + "." + c.id, n);
                total += n;
            }
            set(yk, total);
        }
        set(k + ".points", stats.groupPoints(g.id, stats.firstVotes(), stats.lastVotes()));
        set(k + ".points.month", stats.groupPoints(g.id, chart, chart));
        for (int y : years) {
            set(k + ".points." + std::to_string(y), stats.groupPoints(g.id, makeMonth(y, 1), makeMonth(y, 12)));
            const auto it = rankYear.find({y, g.id});
            set(k + ".rank." + std::to_string(y), it == rankYear.end() ? 0 : it->second);
        }
        set(k + ".rank", rankAll.count(g.id) ? rankAll[g.id] : 0);
        set(k + ".rank.month", rankChart.count(g.id) ? rankChart[g.id] : 0);
        // bestOf may return null, in which case the title and id become "-" and the points 0;
        // firstOf is handled the same way below.
        const Production* best = stats.bestOf(g.id);
        set(k + ".best", best ? best->title : "-");
        set(k + ".best.id", best ? best->id : "-");
        set(k + ".best.points", best ? stats.points(*best) : 0);
        const Production* first = stats.firstOf(g.id);
        int charted = 0, wins = 0;
        std::map<int, int> winsByYear;
        // A production counts as charted once it has any points. Wins are filed under the year of
        // the release, not the date of the party.
        for (const Production* p : productions) {
            charted += stats.points(*p) > 0;
            if (p->place == 1) {
                ++wins;
                ++winsByYear[yearOf(p->released)];
            }
        }
        set(k + ".first-listed", first ? monthAndYear(first->released) : "-");
        set(k + ".first-listed.title", first ? first->title : "-");
        set(k + ".charted", charted);
        set(k + ".party-wins", wins);
        // Indexing the map yields 0 for a year without a win, so each counted year gets a key. A
        // win from before the first counted year is in the total alone, so the yearly figures may
        // add up to less.
        for (int y : years)
            set(k + ".party-wins." + std::to_string(y), winsByYear[y]);
    }
}

// A person is known by the handle alone: member rows with the same handle in different groups
// become one person with several groups and roles.
void Facts::addPeople(const Stats& stats)
{
    const Database& db = stats.db();
    // The set keeps each handle once, however many member rows carry it, so that the facts of a
    // person are built a single time.
    std::set<std::string> handles;
    for (const Member& m : db.members)
        handles.insert(m.handle);
    for (const std::string& handle : handles) {
        const std::string k = "person." + handle;
        set(k + ".groups", joinList(groupNamesOf(db, handle)));
        // Roles are listed in the order of the member rows, and one held in two groups is named
        // once.
        std::vector<std::string> roles;
        for (const Member& m : db.members)
            if (m.handle == handle && std::find(roles.begin(), roles.end(), m.role) == roles.end())
                roles.push_back(m.role);
        set(k + ".roles", joinList(roles));
    }
    // The role is both the argument to personRanking and the last part of the key. Someone outside
    // a ranking gets no points or rank key for that role, unlike groups, whose missing rank is
    // stored as 0.
    for (const char* role : {"music", "graphics", "code"}) {
        const auto ranking = stats.personRanking(role);
        for (size_t i = 0; i < ranking.size(); ++i) {
            const std::string k = "person." + ranking[i].handle;
            set(k + ".points." + role, ranking[i].points);
            set(k + ".rank." + role, int(i) + 1);
        }
    }
}

void Facts::addParties(const Stats& stats)
{
    const Database& db = stats.db();
    for (const Party& party : db.parties) {
        const std::string k = "party." + party.id;
        set(k + ".name", party.name);
        set(k + ".date", dateText(party.date));
        set(k + ".month.text", monthAndYear(makeMonth(party.date.year, party.date.month)));
        set(k + ".days", party.days);
        set(k + ".place", party.place);
        set(k + ".visitors", party.visitors);
        std::vector<std::string> compos;
        int entries = 0;
        for (const std::string& compo : party.compos) {
            const Category* c = db.category(compo);
            // A compo id normally names a category and is shown by its name; an id without a
            // category is shown as it stands.
            compos.push_back(c ? c->name : compo);
            const auto results = stats.compoResults(party, compo);
            entries += int(results.size());
            set(k + ".entries." + compo, int(results.size()));
            // The entry count is stored even when it is 0, but winner keys exist only for a compo
            // with results, whose first element is taken as the winner.
            if (!results.empty()) {
                set(k + ".winner." + compo, results[0]->title);
                set(k + ".winner." + compo + ".id", results[0]->id);
                set(k + ".winner." + compo + ".group", db.group(results[0]->group)->name);
            }
        }
        set(k + ".compos", joinList(compos));
        set(k + ".entries", entries);
    }
}

void Facts::addYears(const Stats& stats)
{
    const Database& db = stats.db();
    // Collected while the years are worked through and written after that loop, because the facts
    // need the complete list of a group's winning years. The years arrive in ascending order.
    std::map<std::string, std::vector<std::string>> awards;
    for (int y : countedYears(stats)) {
        const std::string k = "year." + std::to_string(y);
        // Cuts the year to the months that have votes: if voting began in November 2024, that year
        // runs from November to December. The releases below use the whole calendar year instead,
        // so they include months without votes.
        const Month from = std::max(makeMonth(y, 1), stats.firstVotes());
        const Month to = std::min(makeMonth(y, 12), stats.lastVotes());
        const auto released = stats.releasedIn(makeMonth(y, 1), makeMonth(y, 12));
        set(k + ".releases", int(released.size()));
        for (const Category& c : db.categories)
            set(k + ".releases." + c.id,
                int(std::count_if(released.begin(), released.end(), [&](const Production* p) { return p->type == c.id; })));
        // A set, so that a group with several releases in the year counts once.
        std::set<std::string> active;
        for (const Production* p : released)
            active.insert(p->group);
        set(k + ".groups.active", int(active.size()));
        std::vector<std::string> newcomers;
        for (const Group& g : db.groups)
            if (g.founded == y)
                newcomers.push_back(g.name);
        set(k + ".groups.new", int(newcomers.size()));
        set(k + ".groups.new.list", joinList(newcomers));
        // The -1 marks "no month seen yet". Starting at 0 would leave mostMonth unset if all
        // sheets had no voters.
        int voters = 0, months = 0, most = -1, least = -1;
        Month mostMonth = 0, leastMonth = 0;
        for (Month m = from; m <= to; ++m) {
            const Sheet* s = stats.sheet(m);
            // A month without a sheet is left out altogether. Treating it as 0 voters would make
            // it the weakest month and pull the average down.
            if (!s)
                continue;
            voters += s->voters;
            // Sheets found, not calendar months, divide the average. Adding half the divisor first
            // rounds to the nearest whole number: 250 votes in 4 months give (250 + 2) / 4 = 63,
            // where plain division would give 62.
            ++months;
            if (s->voters > most)
                most = s->voters, mostMonth = m;
            // With equal numbers the earlier month stays, both here and for the highest figure.
            if (least < 0 || s->voters < least)
                least = s->voters, leastMonth = m;
        }
        set(k + ".months", months);
        set(k + ".votes", voters);
        set(k + ".voters.average", months ? (voters + months / 2) / months : 0);
        set(k + ".voters.most", std::max(most, 0));
        set(k + ".voters.most.month", months ? monthName(mostMonth) : "-");
        set(k + ".voters.least", std::max(least, 0));
        set(k + ".voters.least.month", months ? monthName(leastMonth) : "-");
        const auto groups = stats.groupRanking(from, to);
        for (size_t i = 0; i < groups.size() && i < size_t(kRankFacts); ++i) {
            const std::string gk = k + ".group." + std::to_string(i + 1);
            set(gk + ".name", groups[i].group->name);
            set(gk + ".id", groups[i].group->id);
            set(gk + ".points", groups[i].points);
        }
        // The award goes to the votes of January to November: December's are counted in January.
        const auto award = stats.groupRanking(from, std::min(makeMonth(y, 11), to));
        if (!award.empty()) {
            set(k + ".group-of-the-year", award[0].group->name);
            set(k + ".group-of-the-year.id", award[0].group->id);
            set(k + ".group-of-the-year.points", award[0].points);
            awards[award[0].group->id].push_back(std::to_string(y));
        }
        // Sums the whole ranking, including groups below the last place listed.
        int points = 0;
        for (const GroupTotal& g : groups)
            points += g.points;
        set(k + ".points", points);
        for (const Category& c : db.categories) {
            const auto ranking = stats.productionRanking(c.id, from, to);
            for (size_t i = 0; i < ranking.size() && i < size_t(kRankFacts); ++i) {
                const std::string pk = k + "." + c.id + "." + std::to_string(i + 1);
                set(pk + ".title", ranking[i].production->title);
                set(pk + ".id", ranking[i].production->id);
                set(pk + ".group", db.group(ranking[i].production->group)->name);
                set(pk + ".points", ranking[i].score.points);
            }
        }
        int parties = 0;
        for (const Party& p : db.parties)
            parties += p.date.year == y;
        set(k + ".parties", parties);
    }
    // Goes through all groups, not just the winners, so that one without an award gets a count of
    // 0 and "-" for the years.
    for (const Group& g : db.groups) {
        const auto it = awards.find(g.id);
        set("group." + g.id + ".group-of-the-year.count", it == awards.end() ? 0 : int(it->second.size()));
        set("group." + g.id + ".group-of-the-year.years", it == awards.end() ? "-" : joinList(it->second));
    }
}

void Facts::addAlltime(const Stats& stats)
{
    const Database& db = stats.db();
    int votes = 0, places = 0, points = 0;
    for (const Sheet& s : db.sheets) {
        votes += s.voters;
        for (const auto& [category, rows] : s.rows)
            for (const SheetRow& row : rows) {
                const Score score = scoreOf(row);
                places += score.voters;
                points += score.points;
            }
    }
    set("alltime.months", int(db.sheets.size()));
    // The strict comparison keeps the earliest of equal months, since the sheets are in month
    // order. Without any sheet the record fact is not set.
    const Sheet* record = nullptr;
    for (const Sheet& s : db.sheets)
        if (!record || s.voters > record->voters)
            record = &s;
    if (record)
        set("alltime.record-month.text", monthAndYear(record->month));
    set("alltime.votes", votes);
    set("alltime.places", places);
    set("alltime.points", points);
    // The first figure leaves out releases from before the first votes, but the second has no such
    // limit: an older production that still reached a chart is counted there.
    int released = 0, charted = 0;
    for (const Production& p : db.productions) {
        released += p.released >= stats.firstVotes();
        charted += stats.monthsCharted(p) > 0;
    }
    set("alltime.productions", released);
    set("alltime.productions.charted", charted);
    set("alltime.groups", int(db.groups.size()));
    const auto groups = stats.groupRanking(stats.firstVotes(), stats.lastVotes());
    set("alltime.groups.charted", int(groups.size()));
    for (size_t i = 0; i < groups.size() && i < size_t(kRankFacts); ++i) {
        const std::string k = "alltime.group." + std::to_string(i + 1);
        set(k + ".name", groups[i].group->name);
        set(k + ".id", groups[i].group->id);
        set(k + ".points", groups[i].points);
    }
    for (const Category& c : db.categories) {
        const auto ranking = stats.productionRanking(c.id, stats.firstVotes(), stats.lastVotes());
        // This rank is stored for the whole ranking of the category, before the list below is cut
        // off. It uses the entry's position, not its row. A production outside the ranking has no
        // rank key.
        for (const ChartEntry& e : ranking)
            set("production." + e.production->id + ".rank", e.position);
        for (size_t i = 0; i < ranking.size() && i < size_t(kRankFacts); ++i) {
            const std::string k = "alltime." + c.id + "." + std::to_string(i + 1);
            set(k + ".title", ranking[i].production->title);
            set(k + ".id", ranking[i].production->id);
            set(k + ".group", db.group(ranking[i].production->group)->name);
            set(k + ".points", ranking[i].score.points);
        }
    }
    // The first word selects the ranking and the second goes into the key. The first pair names
    // its type so that the type of the other two follows from it.
    for (const auto& [role, name] : {std::pair{"music", "musician"}, {"graphics", "graphician"}, {"code", "coder"}}) {
        const auto ranking = stats.personRanking(role);
        for (size_t i = 0; i < ranking.size() && i < size_t(kRankFacts); ++i) {
            const std::string k = std::string("alltime.") + name + "." + std::to_string(i + 1);
            set(k + ".handle", ranking[i].handle);
            set(k + ".points", ranking[i].points);
        }
    }
    // A full run means being charted in as many months as a release can be voted for.
    int fullRuns = 0;
    for (const Production& p : db.productions)
        fullRuns += stats.monthsCharted(p) == db.magazine.window;
    set("alltime.full-runs", fullRuns);
    if (const Production* earliest = stats.earliestCharted()) {
        set("alltime.earliest-group", groupName(db, earliest->group));
        set("alltime.earliest-group.first-release", earliest->title);
        set("alltime.earliest-group.first-release.year", yearOf(earliest->released));
    }
}

void Facts::addBoardsAndVoters(const Stats& stats)
{
    const Database& db = stats.db();
    set("boards.count", int(db.boards.size()));
    std::vector<std::string> names;
    for (const Board& b : db.boards) {
        names.push_back(b.name);
        const std::string k = "board." + b.id;
        set(k + ".name", b.name);
        set(k + ".sysop", b.sysop);
        set(k + ".since", b.since);
        int votes = 0;
        std::map<int, int> byYear;
        for (const Sheet& s : db.sheets)
            for (const auto& [board, count] : s.boards)
                if (board == b.id) {
                    votes += count;
                    byYear[yearOf(s.month)] += count;
                }
        set(k + ".votes", votes);
        // Indexing gives 0 for a year without votes, so each board has a key for each counted
        // year. The search for the fewest votes below depends on that.
        for (int y : countedYears(stats))
            set(k + ".votes." + std::to_string(y), byYear[y]);
    }
    set("boards.list", joinList(names));
    for (int y : countedYears(stats)) {
        const Board* fewest = nullptr;
        int least = 0;
        for (const Board& b : db.boards) {
            // Reads back the yearly figures stored by the loop above, which must therefore run
            // first. A missing key would be created as an empty string, and std::stoi throws on
            // that.
            const int votes = std::stoi(facts_["board." + b.id + ".votes." + std::to_string(y)]);
            // On a tie the board that comes first in the table is kept.
            if (!fewest || votes < least)
                fewest = &b, least = votes;
        }
        if (fewest)
            set("boards.fewest." + std::to_string(y), fewest->name);
    }
    set("voters.named", int(db.voters.size()));
    // A regular has voted every month since the start of the year, or since the first votes if
    // those came later. With votes from November 2024, someone voting since that month is a
    // regular of 2024; someone who started in February 2025 becomes one only in 2026.
    for (int y : countedYears(stats)) {
        std::vector<std::string> regulars;
        for (const Voter& v : db.voters)
            if (v.everyMonthSince <= std::max(makeMonth(y, 1), stats.firstVotes()))
                regulars.push_back(v.handle);
        // The handles are sorted for the printed list, which would otherwise follow the order of
        // the voter table.
        std::sort(regulars.begin(), regulars.end());
        set("voters.regular." + std::to_string(y), int(regulars.size()));
        set("voters.regular." + std::to_string(y) + ".list", joinList(regulars));
    }
    for (const Voter& v : db.voters) {
        const std::string k = "voter." + v.handle;
        // A voter whose board id is not in the board table is shown under "postcards"; that is how
        // the id "post" gets its text.
        const Board* b = db.board(v.board);
        set(k + ".board", b ? b->name : "postcards");
        set(k + ".first.text", monthAndYear(v.first));
        set(k + ".every-month-since.text", monthAndYear(v.everyMonthSince));
    }
}

}  // namespace quarnex::charts
