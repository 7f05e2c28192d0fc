// Every figure and name of the charts as a named fact ("group.tidewire.founded" = "1986"), for
// article templates and for the facts listing editors read.
#pragma once

#include "tools/charts/stats.h"

#include <map>
#include <string>

namespace quarnex::charts {

class Facts {
public:
    explicit Facts(const Stats& stats);

    const std::string* find(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return facts_; }

private:
    void set(const std::string& key, std::string value) { facts_[key] = std::move(value); }
    void set(const std::string& key, int value) { facts_[key] = std::to_string(value); }

    void addMagazine(const Stats& stats);
    void addMonths(const Stats& stats);
    void addProductions(const Stats& stats);
    void addGroups(const Stats& stats);
    void addPeople(const Stats& stats);
    void addParties(const Stats& stats);
    void addYears(const Stats& stats);
    void addAlltime(const Stats& stats);
    void addBoardsAndVoters(const Stats& stats);

    std::map<std::string, std::string> facts_;
};

// The years the database covers with counted votes, first to last.
std::vector<int> countedYears(const Stats& stats);

}  // namespace quarnex::charts
