// The tables that articles and template blocks share, in the house style.
#pragma once

#include "tools/charts/stats.h"
#include "tools/charts/writer.h"

#include <string>

namespace quarnex::charts {

// A month's chart of one category: position, production, group, points, first places and
// last month's position.
void chartTable(ArticleWriter& out, const Stats& stats, Month month, const std::string& category, int places);
// A ranking of productions over a span of months, with group, release year and points.
void rankingTable(ArticleWriter& out, const Stats& stats, const std::string& category, Month from, Month to,
                  int places);
// Groups by points over a span of months.
void groupTable(ArticleWriter& out, const Stats& stats, Month from, Month to, int places);
// A group's productions from a year on: month, title, category, party and place, points.
void productionsTable(ArticleWriter& out, const Stats& stats, const std::string& group, int fromYear);
// The first places of one compo at a party, with the points each entry has had in our votes since.
void compoTable(ArticleWriter& out, const Stats& stats, const Party& party, const std::string& category, int places);
// Members with role and year joined.
void membersList(ArticleWriter& out, const Stats& stats, const std::string& group);
// A year's parties: date, name, place, visitors, entries.
void partiesTable(ArticleWriter& out, const Stats& stats, int year);
// Each counted month of a year: votes, votes thrown away, places filled, points.
void monthFiguresTable(ArticleWriter& out, const Stats& stats, int year);
// Names in columns of equal width, three to a line.
void nameColumns(ArticleWriter& out, const std::vector<std::string>& names, std::string_view style);

// "demo", "music disk" ... for a category id.
std::string categoryName(const Database& db, const std::string& id);
std::string groupName(const Database& db, const std::string& id);
// "Tideline 26, 1st" or "-".
std::string partyPlace(const Database& db, const Production& p);

}  // namespace quarnex::charts
