// The generated blocks a template can include with a line {{#name arguments}}.
#include "tools/charts/tables.h"
#include "tools/charts/templates.h"
#include "tools/charts/text.h"

#include <charconv>
#include <functional>
#include <limits>

namespace quarnex::charts {
namespace {

// Succeeds only if the whole text is one number: "12a" stops at the 'a' and is refused, though
// value then already holds 12. A minus sign is accepted, so callers that need a positive number
// test the range themselves.
bool number(const std::string& text, int& value)
{
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// The length is tested first, so text[4] and both substr calls stay inside the text. "2026-11"
// becomes 2026 * 12 + 10 = 24322; "2026-13" is refused and value keeps what it had.
bool month(const std::string& text, Month& value)
{
    int year = 0, m = 0;
    if (text.size() != 7 || text[4] != '-' || !number(text.substr(0, 4), year) || !number(text.substr(5), m) || m < 1 ||
        m > 12)
        return false;
    value = makeMonth(year, m);
    return true;
}

// The argument limits leave out the block's name. The render function checks what the arguments
// mean; it returns false with a message, or writes to the writer and returns true.
struct Block {
    const char* name;
    const char* usage;
    size_t minArgs, maxArgs;
    std::function<bool(const Stats&, const std::vector<std::string>&, ArticleWriter&, std::string&)> render;
};

// Built on the first call and kept. renderBlock tests the argument count before calling render, so
// each function may read its required arguments without looking at the size; only optional ones
// need that test.
const std::vector<Block>& blocks()
{
    static const std::vector<Block> kBlocks = {
        {"members", "members GROUP", 1, 1,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             // The comma sets the message first and then returns false, here and in the blocks
             // below.
             if (!s.db().group(a[0]))
                 return message = "unknown group '" + a[0] + "'", false;
             membersList(out, s, a[0]);
             return true;
         }},
        {"productions", "productions GROUP [FROM-YEAR]", 1, 2,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             // Stays 0 when the year is left out, and is passed on like that.
             int from = 0;
             if (!s.db().group(a[0]))
                 return message = "unknown group '" + a[0] + "'", false;
             if (a.size() > 1 && !number(a[1], from))
                 return message = "'" + a[1] + "' is not a year", false;
             productionsTable(out, s, a[0], from);
             return true;
         }},
        {"compo", "compo PARTY CATEGORY [PLACES]", 2, 3,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             const Party* party = s.db().party(a[0]);
             // Without a third argument the limit is the largest int, so no place is cut off.
             int places = std::numeric_limits<int>::max();
             if (!party)
                 return message = "unknown party '" + a[0] + "'", false;
             // Looks in the party's own list of compos, so a category that exists but was not held
             // there is refused too.
             if (std::find(party->compos.begin(), party->compos.end(), a[1]) == party->compos.end())
                 return message = party->name + " has no " + a[1] + " compo", false;
             if (a.size() > 2 && (!number(a[2], places) || places < 1))
                 return message = "'" + a[2] + "' is not a number of places", false;
             compoTable(out, s, *party, a[1], places);
             return true;
         }},
        {"chart", "chart YYYY-MM CATEGORY PLACES", 3, 3,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             Month m = 0;
             int places = 0;
             // The month must parse before its sheet is looked up; a well-formed month without a
             // sheet gets the same message as a malformed one.
             if (!month(a[0], m) || !s.sheet(m))
                 return message = "no counted month '" + a[0] + "'", false;
             if (!s.db().category(a[1]))
                 return message = "unknown category '" + a[1] + "'", false;
             if (!number(a[2], places) || places < 1)
                 return message = "'" + a[2] + "' is not a number of places", false;
             chartTable(out, s, m, a[1], places);
             return true;
         }},
        {"groups", "groups YEAR PLACES", 2, 2,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             int year = 0, places = 0;
             if (!number(a[0], year) || !number(a[1], places) || places < 1)
                 return message = "expected a year and a number of places", false;
             // Trims the year to the months with votes: if these begin in March 2026, the year
             // 2026 starts at March.
             groupTable(out, s, std::max(makeMonth(year, 1), s.firstVotes()), std::min(makeMonth(year, 12), s.lastVotes()),
                        places);
             return true;
         }},
        {"parties", "parties YEAR", 1, 1,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             int year = 0;
             if (!number(a[0], year))
                 return message = "'" + a[0] + "' is not a year", false;
             partiesTable(out, s, year);
             return true;
         }},
        {"month-figures", "month-figures YEAR", 1, 1,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             int year = 0;
             if (!number(a[0], year))
                 return message = "'" + a[0] + "' is not a year", false;
             monthFiguresTable(out, s, year);
             return true;
         }},
        {"regular-voters", "regular-voters YEAR", 1, 1,
         [](const Stats& s, const std::vector<std::string>& a, ArticleWriter& out, std::string& message) {
             int year = 0;
             if (!number(a[0], year))
                 return message = "'" + a[0] + "' is not a year", false;
             std::vector<std::string> names;
             // A voter counts as regular if the unbroken run began by January of the year, or by
             // the first counted month if that is later. With votes from March 2026, a run since
             // April misses 2026 but qualifies for 2027.
             for (const Voter& v : s.db().voters)
                 if (v.everyMonthSince <= std::max(makeMonth(year, 1), s.firstVotes()))
                     names.push_back(v.handle);
             std::sort(names.begin(), names.end());
             nameColumns(out, names, "light white");
             return true;
         }},
        {"boards", "boards", 0, 0,
         [](const Stats& s, const std::vector<std::string>&, ArticleWriter& out, std::string&) {
             std::vector<std::string> names;
             // Boards keep the order of their table, unlike the voters above, who are sorted by
             // handle.
             for (const Board& b : s.db().boards)
                 names.push_back("■ " + b.name);
             nameColumns(out, names, "light cyan");
             return true;
         }},
    };
    return kBlocks;
}

}  // namespace

// Expects at least one word, the block's name. On success out is replaced; on failure out is left
// alone and only message is set.
bool renderBlock(const Stats& stats, const std::vector<std::string>& words, std::string& out, std::string& message)
{
    for (const Block& block : blocks()) {
        if (words[0] != block.name)
            continue;
        const std::vector<std::string> args(words.begin() + 1, words.end());
        // "compo" with no arguments has 0 where 2 are needed, so the message becomes "usage:
        // {{#compo PARTY CATEGORY [PLACES]}}".
        if (args.size() < block.minArgs || args.size() > block.maxArgs) {
            message = std::string("usage: {{#") + block.usage + "}}";
            return false;
        }
        // A writer of its own for each block, so output from a block that fails is dropped with
        // it.
        ArticleWriter writer;
        if (!block.render(stats, args, writer, message))
            return false;
        out = writer.text();
        return true;
    }
    // Reached only when no name matched. The list is made from the table itself, so a new block
    // appears in the message without a change here.
    std::string names;
    for (const Block& block : blocks())
        names += std::string(names.empty() ? "" : ", ") + block.name;
    message = "unknown block '" + words[0] + "'; blocks are " + names;
    return false;
}

}  // namespace quarnex::charts
