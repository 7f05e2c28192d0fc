// Everything the charts derive from the counting sheets: monthly charts by category and the
// sums by production, group, person, year and all time.
#pragma once

#include "tools/charts/database.h"

#include <map>
#include <string>
#include <vector>

namespace quarnex::charts {

// One production's result in one month.
struct Score {
    int points = 0;
    int firsts = 0;  // voters who put it first
    int voters = 0;  // voters who named it at all
};

struct ChartEntry {
    const Production* production = nullptr;
    Score score;
    int position = 0;  // equal positions when points, first places and voters are all equal
};

// A group's points over a span of months, with its productions that scored.
struct GroupTotal {
    const Group* group = nullptr;
    int points = 0;
    int productions = 0;
};

struct PersonTotal {
    std::string handle;
    int points = 0;
    int productions = 0;
};

class Stats {
public:
    explicit Stats(const Database& db);

    const Database& db() const { return db_; }

    // The chart of one month and category, best first; empty where nothing was counted.
    const std::vector<ChartEntry>& chart(Month month, const std::string& category) const;
    // The position in a month's chart of its category, 0 when it was not charted.
    int positionIn(Month month, const Production& production) const;
    Score score(Month month, const Production& production) const;

    // Sums of points over months [from, to], both included.
    int points(const Production& production, Month from, Month to) const;
    int points(const Production& production) const { return points(production, firstVotes(), lastVotes()); }
    int groupPoints(const std::string& group, Month from, Month to) const;
    int monthsCharted(const Production& production) const;
    // The first month it scored, or 0 if it never did.
    Month firstCharted(const Production& production) const;

    // Groups and productions ranked by points over [from, to]; only those with points.
    std::vector<GroupTotal> groupRanking(Month from, Month to) const;
    std::vector<ChartEntry> productionRanking(const std::string& category, Month from, Month to) const;
    // People ranked by the points of the productions they made the music, graphics or code for.
    std::vector<PersonTotal> personRanking(const std::string& role) const;

    const std::vector<const Production*>& productionsOf(const std::string& group) const;
    std::vector<const Member*> membersOf(const std::string& group) const;
    // The group's production with the most points of all time, or null if none scored.
    const Production* bestOf(const std::string& group) const;
    // The group's earliest production in our lists, or null if it has none.
    const Production* firstOf(const std::string& group) const;
    // Of the groups that scored, the first production of the one that has been releasing longest.
    const Production* earliestCharted() const;
    std::vector<const Production*> releasedIn(Month from, Month to) const;
    std::vector<const Production*> compoResults(const Party& party, const std::string& category) const;

    const Sheet* sheet(Month month) const;
    Month firstVotes() const { return firstVotes_; }
    Month lastVotes() const { return lastVotes_; }
    // The month and year a category's first chart counted.
    Month chartedFrom(const Category& category) const { return db_.votesMonthOf(category.fromIssue); }
    bool charted(const Category& category, Month month) const { return month >= chartedFrom(category); }

private:
    const Database& db_;
    Month firstVotes_ = 0, lastVotes_ = 0;
    std::map<std::pair<Month, std::string>, std::vector<ChartEntry>> charts_;
    std::map<std::pair<Month, const Production*>, std::pair<Score, int>> byMonth_;
    std::map<const Production*, std::vector<std::pair<Month, int>>> history_;
    std::map<std::string, std::vector<const Production*>> productionsOf_;
    std::map<Month, const Sheet*> sheets_;
};

Score scoreOf(const SheetRow& row);

}  // namespace quarnex::charts
