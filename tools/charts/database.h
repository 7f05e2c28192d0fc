// The chart database: plain text tables under assets/charts/ (assets/README.md describes them).
#pragma once

#include "issue/diagnostics.h"

#include <map>
#include <string>
#include <vector>

namespace quarnex::charts {

// The largest table or template the chart tools read.
constexpr size_t kMaxSourceBytes = size_t(16) << 20;

// A month as a count of months since January of year 0, so that months subtract and compare.
using Month = int;
constexpr Month makeMonth(int year, int month) { return year * 12 + month - 1; }
constexpr int yearOf(Month m) { return m / 12; }
constexpr int monthOf(Month m) { return m % 12 + 1; }
std::string monthKey(Month m);        // "2026-11"
std::string monthName(Month m);       // "November"
std::string monthAndYear(Month m);    // "November 2026"

struct Date {
    int year = 0, month = 0, day = 0;
};
std::string dateText(const Date& date);  // "13 November 2026"

// Where a row came from, for messages as "file:line: message".
struct Origin {
    std::string file;
    int line = 0;
    int column = 0;  // 0 when a message is about the whole line
};

// An error at a place in the database or in a template.
void report(issue::Diagnostics& diagnostics, const Origin& at, std::string message);

struct Magazine {
    std::string name;
    int issue = 0;
    Date released;
    Month firstIssue = 0;  // the month issue 1 appeared; one issue a month since
    int window = 0;        // months a release can be voted for, its own month included
    std::string sumsBy;    // who adds up the year and the alltime figures: signs the pages made from them
    Origin at;
};

struct Category {
    std::string id, name, plural;
    int places = 0;
    int fromIssue = 0;  // the first issue whose chart has this category
    Origin at;
};

struct Group {
    std::string id, name;
    int founded = 0;
    Origin at;
};

struct Member {
    std::string group, handle, role;
    int since = 0;
    Origin at;
};

struct Production {
    std::string id, title, group, type;
    Month released = 0;
    std::string party;  // empty for a release on the boards
    int place = 0;      // compo place at the party, 0 for none
    std::vector<std::string> code, music, graphics;
    std::vector<std::string> guests;  // credited handles from other groups, written "+Handle"
    Origin at;
};

struct Party {
    std::string id, name;
    Date date;
    int days = 0;
    std::string place;
    int visitors = 0;
    std::vector<std::string> compos;
    Origin at;
};

struct Board {
    std::string id, name, sysop;
    int since = 0;  // the issue from which it collects votes
    Origin at;
};

struct Voter {
    std::string handle, board;  // board "post" for postcards
    Month first = 0;
    Month everyMonthSince = 0;
    Origin at;
};

// One production's line on a counting sheet: how many voters put it at each place.
struct SheetRow {
    std::string production;
    std::vector<int> counts;
    Origin at;
};

// The counted votes of one month.
struct Sheet {
    Month month = 0;
    int voters = 0;   // valid votes; one vote per voter and month
    int invalid = 0;  // votes thrown away
    int post = 0;     // votes that came as postcards
    std::vector<std::pair<std::string, int>> boards;  // votes each board collected
    std::map<std::string, std::vector<SheetRow>> rows;  // by category id
    Origin at;
};

struct Database {
    Magazine magazine;
    std::vector<Category> categories;
    std::vector<Group> groups;
    std::vector<Member> members;
    std::vector<Production> productions;
    std::vector<Party> parties;
    std::vector<Board> boards;
    std::vector<Voter> voters;
    std::vector<Sheet> sheets;  // in month order

    const Category* category(const std::string& id) const;
    const Group* group(const std::string& id) const;
    const Production* production(const std::string& id) const;
    const Party* party(const std::string& id) const;
    const Board* board(const std::string& id) const;

    // The month whose votes the issue of this number publishes.
    Month votesMonthOf(int issue) const { return magazine.firstIssue + issue - 2; }
    // The month this issue's chart covers.
    Month chartMonth() const { return votesMonthOf(magazine.issue); }

    void index();

private:
    std::map<std::string, size_t> categoryIndex_, groupIndex_, productionIndex_, partyIndex_, boardIndex_;
};

// Points for a voter's place (1-based): five for the first, one less for each place after.
constexpr int pointsForPlace(int place) { return 6 - place; }

// Reads every table of the database folder; problems go to diagnostics, and the tables that could
// be read are returned whatever happened.
Database loadDatabase(const std::string& folder, issue::Diagnostics& diagnostics);

}  // namespace quarnex::charts
