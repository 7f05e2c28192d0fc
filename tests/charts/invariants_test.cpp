// The rules the shipped chart database keeps, as a table of invariants; each is also shown to
// catch the fault it is there for on a copy of the database with that fault put in.
#include "tools/charts/articles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quarnex::charts {
namespace {

using Violations = std::vector<std::string>;

// Comparisons that should ignore case pass both sides through this, so "Tern" and "TERN" count as
// the same name.
std::string lower(std::string text)
{
    // std::tolower is defined only for unsigned char values and EOF, so a plain char that is
    // negative has to be cast first.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Works by inserting into sets: a failed insert means the value was there already. Names and
// titles are compared in lower case, ids exactly as written.
Violations uniqueNames(const Database& db)
{
    Violations v;
    // Group and production ids share one set but carry the prefixes "g:" and "p:", so a group and
    // a production may have the same id, while two groups may not.
    std::set<std::string> ids, names, titles;
    for (const Group& g : db.groups) {
        if (!ids.insert("g:" + g.id).second)
            v.push_back("group id " + g.id + " twice");
        if (!names.insert(lower(g.name)).second)
            v.push_back("two groups called " + g.name);
    }
    // The groups have to be gone through first: the check of a title against group names needs the
    // full set of names.
    for (const Production& p : db.productions) {
        if (!ids.insert("p:" + p.id).second)
            v.push_back("production id " + p.id + " twice");
        if (!titles.insert(lower(p.title)).second)
            v.push_back("two productions called " + p.title);
        if (names.count(lower(p.title)))
            v.push_back("production " + p.title + " has a group's name");
    }
    return v;
}

// Names are words with capitals, as a scene writes them: no stray symbols, no lower-case starts.
Violations namesReadAsNames(const Database& db)
{
    Violations v;
    // Reports once per offending character, so one bad name can give several violations. "pelquist
    // kitchen" gives two, for the p and the k.
    auto check = [&](const std::string& name) {
        for (size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '\'' && c != '-')
                v.push_back("'" + name + "' has a stray character");
            // A word starts at the beginning of the name or after a space. A letter after a hyphen
            // or an apostrophe may be lower case, and a word may start with a digit, since only
            // lower-case letters are refused.
            if ((i == 0 || name[i - 1] == ' ') && std::islower(static_cast<unsigned char>(c)))
                v.push_back("'" + name + "' has a word without a capital");
        }
        // The length is counted in bytes: 22 still fits, 23 does not.
        if (name.size() > 22)
            v.push_back("'" + name + "' is too long for the tables");
    };
    for (const Group& g : db.groups)
        check(g.name);
    for (const Production& p : db.productions)
        check(p.title);
    return v;
}

// The issue names its chart month: the month before it appeared, and the last sheet counted.
Violations chartMonthIsTheIssuesMonth(const Database& db)
{
    Violations v;
    // The day of the release is dropped here; the checks below work in whole months.
    const Month released = makeMonth(db.magazine.released.year, db.magazine.released.month);
    // Issue 1 belongs to firstIssue itself, hence the minus one: issue 5 belongs four months after
    // firstIssue.
    if (released != db.magazine.firstIssue + db.magazine.issue - 1)
        v.push_back("the release date is not in the month of issue " + std::to_string(db.magazine.issue));
    if (db.chartMonth() != released - 1)
        v.push_back("the chart month is not the month before the release");
    // The empty test comes first because back() on an empty list is undefined.
    if (db.sheets.empty() || db.sheets.back().month != db.chartMonth())
        v.push_back("the last counting sheet is not the chart month's");
    // Neighbours must differ by exactly one month, which catches a gap, a repeated month and
    // sheets out of order alike. With the checks on the last sheet and the first, this fixes the
    // whole run of months.
    for (size_t i = 1; i < db.sheets.size(); ++i)
        if (db.sheets[i].month != db.sheets[i - 1].month + 1)
            v.push_back("counting sheets skip or repeat " + monthKey(db.sheets[i].month));
    // The run of sheets starts with the votes that belong to issue 2, not issue 1.
    if (!db.sheets.empty() && db.sheets.front().month != db.votesMonthOf(2))
        v.push_back("the first sheet is not the one issue 2 printed");
    return v;
}

// A sheet adds up as paper votes do: one vote per voter, places filled from the first on.
Violations sheetsAddUp(const Database& db)
{
    Violations v;
    for (const Sheet& s : db.sheets) {
        const std::string at = monthKey(s.month) + ": ";
        // Votes arrive by post or through a board; the sum of both must equal the valid votes plus
        // the invalid ones. With 40 by post and boards bringing 25 and 10, voters and invalid
        // together must be 75.
        int received = s.post;
        for (const auto& [board, count] : s.boards) {
            received += count;
            // A board's since is an issue number, so it is turned into the month of that issue's
            // votes before it is compared with the sheet's month.
            if (db.votesMonthOf(db.board(board)->since) > s.month)
                v.push_back(at + board + " collected votes before it carried the magazine");
        }
        if (received != s.voters + s.invalid)
            v.push_back(at + "postcards and boards do not add up to the votes received");
        for (const auto& [category, rows] : s.rows) {
            // One total per place of the category, summed over its productions, for the two place
            // checks after the rows.
            std::vector<int> perPlace(size_t(db.category(category)->places), 0);
            std::set<std::string> seen;
            for (const SheetRow& row : rows) {
                // Adds up the row over its places. A voter can name a production in only one place
                // of a category, so the sum may not pass the number of voters: with 30 voters,
                // counts of 20 and 11 are one too many.
                int named = 0;
                for (size_t k = 0; k < row.counts.size(); ++k) {
                    if (row.counts[k] < 0)
                        v.push_back(at + row.production + " has a negative count");
                    perPlace[k] += row.counts[k];
                    named += row.counts[k];
                }
                if (named == 0)
                    v.push_back(at + row.production + " is listed with no votes");
                if (named > s.voters)
                    v.push_back(at + row.production + " is named by more voters than voted");
                if (!seen.insert(row.production).second)
                    v.push_back(at + row.production + " is counted twice");
            }
            // A voter gives at most one production per place and fills a place only after the one
            // before it. So no total passes the number of voters, and the totals never rise from
            // place to place: 50, 42, 42 is fine, 50, 42, 43 is reported for place 3.
            for (size_t k = 0; k < perPlace.size(); ++k) {
                if (perPlace[k] > s.voters)
                    v.push_back(at + category + " place " + std::to_string(k + 1) + " filled more often than voters voted");
                if (k > 0 && perPlace[k] > perPlace[k - 1])
                    v.push_back(at + category + " place " + std::to_string(k + 1) + " filled more often than place " +
                                std::to_string(k));
            }
        }
    }
    return v;
}

// A named voter who votes every month arrives every month through their board (or by post):
// that channel's count is never lower. Before their board carried the magazine they voted
// through some other channel, which the sheets do not name.
Violations regularVotersArrive(const Database& db)
{
    // Works month by month: first counts the regular voters expected on each channel, then
    // compares that with what the sheet says arrived there.
    Violations v;
    for (const Sheet& s : db.sheets) {
        std::map<std::string, int> expected;
        for (const Voter& voter : db.voters) {
            // A start of zero counts as no regular voting, and a start later than the sheet means
            // the habit had not begun yet.
            if (voter.everyMonthSince == 0 || voter.everyMonthSince > s.month)
                continue;
            // Post has no first issue to look up, so it is left null and counts as open in every
            // month.
            const Board* board = voter.board == "post" ? nullptr : db.board(voter.board);
            if (!board || db.votesMonthOf(board->since) <= s.month)
                ++expected[voter.board];
        }
        for (const auto& [channel, count] : expected) {
            int arrived = s.post;
            // A channel that the sheet does not list keeps zero arrivals, so its regular voters
            // are reported as missing rather than passed over.
            if (channel != "post") {
                arrived = 0;
                for (const auto& [board, votes] : s.boards)
                    arrived += board == channel ? votes : 0;
            }
            if (arrived < count)
                v.push_back(monthKey(s.month) + ": " + channel + " brought " + std::to_string(arrived) +
                            " votes, fewer than its " + std::to_string(count) + " regular voters");
        }
    }
    return v;
}

// Votes go only to what could be voted for: its category charted, released, inside the window.
Violations votesOnlyForEligible(const Database& db)
{
    Violations v;
    for (const Sheet& s : db.sheets)
        for (const auto& [category, rows] : s.rows) {
            const Category& c = *db.category(category);
            // A category may collect votes from the month that belongs to its first charted issue,
            // not from the month that issue came out.
            if (db.votesMonthOf(c.fromIssue) > s.month)
                v.push_back(monthKey(s.month) + ": " + c.plural + " were not charted yet");
            for (const SheetRow& row : rows) {
                const Production& p = *db.production(row.production);
                if (p.type != category)
                    v.push_back(monthKey(s.month) + ": " + p.title + " counted as " + category);
                // The window counts the release month itself. With a window of 12, a production
                // released in month 100 can get votes in months 100 to 111; in month 112 the sum
                // 100 + 12 is no longer above the month and the votes are reported.
                if (p.released > s.month || p.released + db.magazine.window <= s.month)
                    v.push_back(monthKey(s.month) + ": " + p.title + " could not be voted for");
            }
        }
    return v;
}

// A group releases only after it was founded, so a newcomer's first release is in its first year.
Violations releasesAfterFounding(const Database& db)
{
    // Founding and joining are known only by year, so a release or a member in the founding year
    // itself passes. Members are held to the same rule as releases.
    Violations v;
    for (const Production& p : db.productions)
        if (yearOf(p.released) < db.group(p.group)->founded)
            v.push_back(p.title + " came out before " + db.group(p.group)->name + " was founded");
    for (const Member& m : db.members)
        if (m.since < db.group(m.group)->founded)
            v.push_back(m.handle + " joined " + m.group + " before it was founded");
    return v;
}

// Credits name members of the production's group who had joined by then.
Violations creditsAreMembers(const Database& db)
{
    Violations v;
    // Maps a group and handle to the year of joining, so that the credit checks need no search
    // through the members.
    std::map<std::pair<std::string, std::string>, int> since;
    for (const Member& m : db.members)
        since[{m.group, m.handle}] = m.since;
    // True if the handle belonged to that group by the given year; joining in the release year is
    // early enough.
    const auto memberBy = [&](const std::string& group, const std::string& handle, int year) {
        const auto it = since.find({group, handle});
        return it != since.end() && it->second <= year;
    };
    for (const Production& p : db.productions)
        for (const auto* credits : {&p.code, &p.music, &p.graphics})
            for (const std::string& handle : *credits) {
                const int year = yearOf(p.released);
                // A credited handle goes one of two ways. One not listed as a guest must be a
                // member of the production's own group by the release year. A guest must not be
                // one, and must belong to some group by then; as the own group is ruled out first,
                // that group is another one.
                if (std::find(p.guests.begin(), p.guests.end(), handle) == p.guests.end()) {
                    if (!memberBy(p.group, handle, year))
                        v.push_back(p.title + " credits " + handle + ", who was not in " + p.group);
                } else if (memberBy(p.group, handle, year) ||
                           std::none_of(db.groups.begin(), db.groups.end(),
                                        [&](const Group& g) { return memberBy(g.id, handle, year); })) {
                    v.push_back(p.title + " has " + handle + " as a guest, who was in no other group then");
                }
            }
    return v;
}

// Compo results: shown at that party in its month, in one of its compos, placed 1..n.
Violations compoPlacesAreWhole(const Database& db)
{
    Violations v;
    // Gathers the places for each pair of party and production type, since each compo has its own
    // ranking.
    std::map<std::pair<std::string, std::string>, std::vector<int>> places;
    for (const Production& p : db.productions) {
        // A production without a party must have place zero, and it takes no part in the compo
        // lists.
        if (p.party.empty()) {
            if (p.place)
                v.push_back(p.title + " has a compo place but no party");
            continue;
        }
        const Party& party = *db.party(p.party);
        if (makeMonth(party.date.year, party.date.month) != p.released)
            v.push_back(p.title + " is dated away from " + party.name);
        if (std::find(party.compos.begin(), party.compos.end(), p.type) == party.compos.end())
            v.push_back(party.name + " had no compo for " + p.title);
        // The place goes in even if it is zero, so an entry at a party without a placing breaks
        // the 1..n check below.
        places[{p.party, p.type}].push_back(p.place);
    }
    for (auto& [compo, list] : places) {
        // Once sorted, a whole ranking holds 1 at index 0, 2 at index 1 and so on. A gap and a
        // shared place both break this: 1, 3 fails at the second entry and 1, 2, 2 at the third.
        std::sort(list.begin(), list.end());
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] != int(i) + 1)
                v.push_back(compo.first + " " + compo.second + " places are not 1.." + std::to_string(list.size()));
    }
    return v;
}

// Every derived sum agrees with a recount straight from the sheets.
Violations sumsAgreeWithTheSheets(const Database& db)
{
    // The recount uses the raw rows and its own weights, and takes no sum from Stats, so a mistake
    // in the totals there cannot hide itself.
    Violations v;
    const Stats stats(db);
    std::map<std::string, int> production, group, year;
    for (const Sheet& s : db.sheets)
        for (const auto& [category, rows] : s.rows)
            for (const SheetRow& row : rows) {
                // A first place is worth 5 points and each later place one less. Counts of 3, 2
                // and 1 give 15 + 8 + 3 = 26.
                int points = 0;
                for (size_t k = 0; k < row.counts.size(); ++k)
                    points += row.counts[k] * (5 - int(k));
                production[row.production] += points;
                group[db.production(row.production)->group] += points;
                // Keys look like "id@year", so one map holds the yearly sums of all productions.
                year[row.production + "@" + std::to_string(yearOf(s.month))] += points;
            }
    for (const Production& p : db.productions) {
        // Looking up a production without votes adds a zero to the map, so Stats must report zero
        // points for it too.
        if (stats.points(p) != production[p.id])
            v.push_back(p.title + ": alltime is not the sum of its months");
        // Asks Stats for January to December even in the first and last year; months outside the
        // sheets add nothing to the recount.
        for (int y = yearOf(stats.firstVotes()); y <= yearOf(stats.lastVotes()); ++y)
            if (stats.points(p, makeMonth(y, 1), makeMonth(y, 12)) != year[p.id + "@" + std::to_string(y)])
                v.push_back(p.title + ": " + std::to_string(y) + " is not the sum of its months");
    }
    for (const GroupTotal& g : stats.groupRanking(stats.firstVotes(), stats.lastVotes()))
        if (g.points != group[g.group->id])
            v.push_back(g.group->name + ": total is not the sum of its productions");
    // A new entry has had one month of votes: its alltime total is that month.
    const Month month = db.chartMonth();
    for (const Category& c : db.categories)
        for (const ChartEntry& e : stats.chart(month, c.id))
            if (stats.firstCharted(*e.production) == month && stats.points(*e.production) != e.score.points)
                v.push_back(e.production->title + ": a new entry with more than its month");
    return v;
}

// Votes look like votes: no constant ratio of places to voters, no fixed steps between places.
Violations votesLookReal(const Database& db)
{
    Violations v;
    // Holds the distinct ratios, as whole percentages of places filled to voters. 250 places from
    // 100 voters give 250, and a sheet without voters gives 0 instead of a division by zero.
    std::set<int> ratios;
    for (const Sheet& s : db.sheets) {
        int places = 0;
        for (const auto& [category, rows] : s.rows)
            for (const SheetRow& row : rows)
                for (int c : row.counts)
                    places += c;
        ratios.insert(s.voters ? places * 100 / s.voters : 0);
    }
    // At least half as many distinct ratios as sheets are wanted: 24 sheets need 12.
    if (ratios.size() < db.sheets.size() / 2)
        v.push_back("places per voter hardly change from month to month");
    const Stats stats(db);
    for (const Category& c : db.categories) {
        const auto ranking = stats.productionRanking(c.id, stats.firstVotes(), stats.lastVotes());
        std::set<int> steps;
        // Looks at the gaps between neighbours in the top 20 only, at most 19 of them.
        for (size_t i = 1; i < ranking.size() && i < 20; ++i)
            steps.insert(ranking[i - 1].score.points - ranking[i].score.points);
        // Fewer than five ranked productions are too few to judge. Totals of 100, 90, 80, 70, 60
        // have the single step 10 and are reported; three different steps are enough to pass.
        if (ranking.size() >= 5 && steps.size() < 3)
            v.push_back("the alltime " + c.plural + " fall by fixed steps");
    }
    return v;
}

// Every group has people, and a person's handle is theirs alone within a group.
Violations groupsHaveMembers(const Database& db)
{
    Violations v;
    // The key is the group and the handle together, so the same handle may appear in two groups.
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> withMembers;
    for (const Member& m : db.members) {
        withMembers.insert(m.group);
        if (!seen.insert({m.group, m.handle}).second)
            v.push_back(m.handle + " is listed twice in " + m.group);
    }
    for (const Group& g : db.groups)
        if (!withMembers.count(g.id))
            v.push_back(g.name + " has no members");
    for (const Voter& voter : db.voters)
        if (voter.everyMonthSince < voter.first || voter.first < db.sheets.front().month)
            v.push_back(voter.handle + " votes before their first vote or before the first count");
    return v;
}

// The people and groups the articles are about, as the articles say and the music credits need.
Violations peopleTheArticlesNeed(const Database& db)
{
    Violations v;
    const Stats stats(db);
    // Group ids with the handles that must be among their members. An empty list still asks that
    // the group exists and has a release this year.
    const struct {
        const char* group;
        std::vector<const char*> members;
    } groups[] = {
        {"oxbow-collective", {"Ferrule", "Quillmoth", "Ashgrove", "Tallow", "Lindqvest", "Brume", "Kestrelle"}},
        {"tidewire", {"Saltmarsh", "Vesperine", "Gullwing", "Tern", "Skerry"}},
        {"lumen-varga", {"Orrin", "Vesperine", "Calloway", "Nub"}},
        {"moss-engine", {"Tesselat"}},       {"fernwave", {"Mornglass"}},       {"rustwhale", {"Harrowlight"}},
        {"driftwave", {"Vexa"}},             {"orbitclan", {"Mirelle"}},        {"marching-bits", {"Brasstack"}},
        {"bilgepump", {"Zuri"}},             {"quartzmoth", {"Rikki"}},         {"lanternworks", {"Vellum"}},
        {"dialtone-union", {"Sable"}},       {"rustgate", {"Patina"}},          {"farsight", {"Parallax"}},
        {"coldstart-club", {"Frostbit"}},    {"hallway-crew", {"Tamsin"}},      {"nightrelay", {"Koba"}},
        {"static-orchard", {}},              {"brass-comet", {}},
    };
    // "This year" is the year of the chart month, not of the release date: an issue out in January
    // still looks at the year before.
    const int year = yearOf(db.chartMonth());
    for (const auto& g : groups) {
        // A missing group is reported once and skipped, as its members and productions would only
        // repeat the same complaint.
        if (!db.group(g.group)) {
            v.push_back(std::string("no group ") + g.group);
            continue;
        }
        for (const char* handle : g.members) {
            const auto members = stats.membersOf(g.group);
            if (std::none_of(members.begin(), members.end(), [&](const Member* m) { return m->handle == handle; }))
                v.push_back(std::string(handle) + " is not in " + g.group);
        }
        const auto& productions = stats.productionsOf(g.group);
        if (std::none_of(productions.begin(), productions.end(), [&](const Production* p) { return yearOf(p->released) == year; }))
            v.push_back(std::string(g.group) + " released nothing this year");
    }
    // A newcomer must be founded in the chart month's year. One that is missing altogether was
    // reported in the loop above, so it is passed over here.
    for (const char* newcomer : {"static-orchard", "brass-comet"})
        if (db.group(newcomer) && db.group(newcomer)->founded != year)
            v.push_back(std::string(newcomer) + " is no newcomer");
    return v;
}

// A rule that can be run on any database. The check returns one text per violation and an empty
// list when the rule holds; the name also links a rule to its cases in InvariantsCatchTheirFaults.
struct Invariant {
    const char* name;
    std::function<Violations(const Database&)> check;
};

// The table both tests share, built on the first call. Names must stay unique, because the lookup
// by name takes the first match, and renaming a rule means renaming it in the fault cases too.
const std::vector<Invariant>& invariants()
{
    static const std::vector<Invariant> kInvariants = {
        {"unique ids, names and titles", uniqueNames},
        {"names read as names", namesReadAsNames},
        {"the chart month is the issue's", chartMonthIsTheIssuesMonth},
        {"counting sheets add up", sheetsAddUp},
        {"regular voters arrive", regularVotersArrive},
        {"votes only for what could be voted for", votesOnlyForEligible},
        {"releases after founding", releasesAfterFounding},
        {"credits name members", creditsAreMembers},
        {"compo places are whole", compoPlacesAreWhole},
        {"sums agree with the sheets", sumsAgreeWithTheSheets},
        {"votes look real", votesLookReal},
        {"groups have members", groupsHaveMembers},
        {"the people the articles need", peopleTheArticlesNeed},
    };
    return kInvariants;
}

// Loads the database on the first call and keeps it for later ones. The path is relative, so the
// tests must run from the directory that holds assets.
const Database& shipped()
{
    static const Database db = [] {
        issue::Diagnostics problems;
        Database loaded = loadDatabase("assets/charts", problems);
        // Problems from loading become failures of whichever test calls this first, and only of
        // that one, as the loading is not repeated. They do not stop it: the database is returned
        // as far as it was loaded.
        for (const issue::Diagnostic& p : problems.all())
            ADD_FAILURE() << issue::formatDiagnostic(p);
        return loaded;
    }();
    return db;
}

TEST(ChartDatabase, KeepsEveryInvariant)
{
    const Database& db = shipped();
    // Stops here on an empty database, because some checks read the first sheet without asking.
    ASSERT_FALSE(db.sheets.empty());
    for (const Invariant& invariant : invariants()) {
        const Violations violations = invariant.check(db);
        // The message is put together only when the expectation fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(violations.empty()) << invariant.name << ": " << violations.size() << " violations, first: "
                                        << violations.front();
    }
}

// Gives a fault case a production that is certain to have votes on the sheet: the first row of the
// sheet's first category. The lookup returns a const pointer, but the database passed in is not
// const, so it may be written to. The sheet must have at least one category with a row.
Production& firstVotedIn(Database& db, const Sheet& sheet)
{
    return const_cast<Production&>(*db.production(sheet.rows.begin()->second.front().production));
}

TEST(ChartDatabase, InvariantsCatchTheirFaults)
{
    // Each case names a rule and makes one change that must break it. A rule with several branches
    // can have several cases, such as a release too late and one just past the window.
    const struct {
        const char* invariant;
        std::function<void(Database&)> breakIt;
    } cases[] = {
        {"unique ids, names and titles", [](Database& db) { db.productions[7].title = db.productions[8].title; }},
        {"names read as names", [](Database& db) { db.groups[3].name = "pelquist kitchen"; }},
        {"the chart month is the issue's", [](Database& db) { db.sheets.pop_back(); }},
        {"counting sheets add up", [](Database& db) { db.sheets.back().rows["demo"].front().counts[1] += 1000; }},
        {"counting sheets add up", [](Database& db) { db.sheets.back().post += 1; }},
        {"regular voters arrive", [](Database& db) { db.voters.front().board = "post"; }},
        {"votes only for what could be voted for",
         [](Database& db) { firstVotedIn(db, db.sheets.back()).released = db.chartMonth() + 1; }},
        {"votes only for what could be voted for",
         [](Database& db) { firstVotedIn(db, db.sheets.back()).released = db.chartMonth() - db.magazine.window; }},
        {"releases after founding",
         [](Database& db) { const_cast<Group*>(db.group(db.productions.back().group))->founded = 2030; }},
        {"credits name members",
         [](Database& db) {
             for (Production& p : db.productions)
                 if (!p.code.empty()) {
                     // One wrong credit is enough, so the case returns after the first production
                     // that credits code. "Nobody" is not listed as a guest and is therefore
                     // looked up as a member.
                     p.code[0] = "Nobody";
                     return;
                 }
         }},
        {"credits name members",
         [](Database& db) {
             for (Production& p : db.productions)
                 if (!p.music.empty()) {
                     p.guests.push_back(p.music[0]);  // a member of the group is no guest of it
                     return;
                 }
         }},
        {"compo places are whole",
         [](Database& db) {
             for (Production& p : db.productions)
                 if (p.place == 1) {
                     // Without its first place the sorted list no longer starts with 1, even if
                     // the compo had a single entry.
                     p.place = 7;
                     return;
                 }
         }},
        {"votes look real",
         [](Database& db) {
             for (Sheet& s : db.sheets) {
                 int places = 0;
                 for (const auto& [category, rows] : s.rows)
                     for (const SheetRow& row : rows)
                         for (int c : row.counts)
                             places += c;
                 // Ties voters to a third of the places, so the ratio hardly moves: 900 places
                 // give 300 voters and 300 percent, 901 give 300 voters and again 300 percent.
                 s.voters = places / 3;
             }
         }},
        {"groups have members",
         [](Database& db) {
             // This must be a copy: a reference would point into the very list that erase_if
             // shifts and shortens while it compares.
             const std::string group = db.members.front().group;
             std::erase_if(db.members, [&](const Member& m) { return m.group == group; });
         }},
        {"the people the articles need",
         [](Database& db) {
             // Removes the handle from one group only. The table also expects Vesperine in
             // tidewire, so the check has to look at the group and not just for the handle.
             std::erase_if(db.members, [](const Member& m) { return m.group == "lumen-varga" && m.handle == "Vesperine"; });
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the faults apart and leaves the shared database as it
        // was loaded.
        Database db = shipped();
        // Runs before the fault goes in, because some cases find what they change through the
        // lookups. The checks build their Stats afterwards, from the changed copy.
        db.index();
        c.breakIt(db);
        const auto it = std::find_if(invariants().begin(), invariants().end(),
                                     [&](const Invariant& i) { return std::string(i.name) == c.invariant; });
        // A case whose name matches no rule ends the test here, before the iterator is used below.
        ASSERT_NE(it, invariants().end()) << c.invariant;
        // Only the named rule is run, and any violation will do; which one it reports is not
        // compared.
        EXPECT_FALSE(it->check(db).empty()) << c.invariant;
    }
}

}  // namespace
}  // namespace quarnex::charts
