/*
 * Reads the text files of the chart database into a Database whose rows can be looked up by id.
 * loadDatabase sets the order: the magazine and the tables that refer to no other come first, then
 * an index, then the tables that name their rows, a second index and finally the monthly counting
 * sheets. TableReader gives the parsing functions lines and cells without comments and knows the
 * place to name in a report. Problems are collected in the diagnostics and reading goes on, often
 * keeping the bad row, so a caller has to look at the diagnostics before it uses the result.
 */
#include "tools/charts/database.h"

#include "platform/files.h"
#include "tools/charts/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace quarnex::charts {
namespace {

namespace fs = std::filesystem;

// Indexed by month number minus one.
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
};

// The whole text has to be a number: "12x", " 12" and an empty cell all fail. On failure value may
// already hold the leading digits, as 12 for "12x".
bool parseInt(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "2026-11" as a month.
bool parseMonth(std::string_view text, Month& month)
{
    // The length is tested first, which keeps the fixed positions below within the text. A month
    // needs two digits, so "2026-1" is refused, and month is left unchanged on failure.
    int year = 0, number = 0;
    if (text.size() != 7 || text[4] != '-' || !parseInt(text.substr(0, 4), year) ||
        !parseInt(text.substr(5, 2), number) || number < 1 || number > 12)
        return false;
    month = makeMonth(year, number);
    return true;
}

bool parseDate(std::string_view text, Date& date)
{
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !parseInt(text.substr(0, 4), date.year) ||
        !parseInt(text.substr(5, 2), date.month) || !parseInt(text.substr(8, 2), date.day))
        return false;
    // The month is tested before it's used as an index, so kDays is read only at 0 to 11. When the
    // result is false, date may already hold the parts that were parsed.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= kDays[size_t(date.month - 1)];
}

// A lone dash stands for an empty list, and "a, b" gives "a" and "b" without the spaces.
std::vector<std::string> splitList(std::string_view text)
{
    std::vector<std::string> out;
    if (text == "-")
        return out;
    for (std::string_view part : split(text, ','))
        out.emplace_back(trim(part));
    return out;
}

// Reads one file of the database line by line, without comments and blank lines.
class TableReader {
public:
    TableReader(const fs::path& path, issue::Diagnostics& diagnostics) : diagnostics_(diagnostics)
    {
        file_ = path.string();
        std::string error;
        if (!readTextFile(path, kMaxSourceBytes, text_, error))
            report(diagnostics_, {file_, 0}, error);
        lines_ = LineCursor(text_);
    }

    // The next line with content, its comment removed and trimmed.
    bool next(std::string_view& line)
    {
        std::string_view raw;
        while (lines_.next(raw)) {
            // A '#' starts a comment wherever it stands, so no cell or value can contain one.
            // Without a '#', find gives npos and substr keeps the whole line.
            raw = trim(raw.substr(0, raw.find('#')));
            if (!raw.empty()) {
                line = raw;
                return true;
            }
        }
        return false;
    }

    // The next row of a table with exactly `columns` cells separated by '|'.
    bool nextRow(size_t columns, std::vector<std::string_view>& cells)
    {
        // A row with the wrong number of cells is reported and skipped, so after true the caller
        // can index cells up to columns - 1. The cells are views into text_ and must be copied if
        // they are to outlive the reader.
        std::string_view line;
        while (next(line)) {
            cells.clear();
            for (std::string_view cell : split(line, '|'))
                cells.push_back(trim(cell));
            if (cells.size() == columns)
                return true;
            problem("expected " + std::to_string(columns) + " columns separated by '|', found " +
                    std::to_string(cells.size()));
        }
        return false;
    }

    // The line is the one last read, so a row has to ask for its origin before the next one is
    // fetched.
    Origin origin() const { return {file_, lines_.number()}; }
    void problem(std::string message) { report(diagnostics_, origin(), std::move(message)); }

    // Reports a bad cell but still returns a number, which lets the caller keep the row and find
    // further problems in it. month and date work in the same way.
    int integer(std::string_view text, const char* what)
    {
        int value = 0;
        if (!parseInt(text, value))
            problem(std::string(what) + " '" + std::string(text) + "' is not a whole number");
        return value;
    }
    Month month(std::string_view text, const char* what)
    {
        Month value = 0;
        if (!parseMonth(text, value))
            problem(std::string(what) + " '" + std::string(text) + "' is not a month as YYYY-MM");
        return value;
    }
    Date date(std::string_view text, const char* what)
    {
        Date value;
        if (!parseDate(text, value))
            problem(std::string(what) + " '" + std::string(text) + "' is not a date as YYYY-MM-DD");
        return value;
    }
    const std::string& file() const { return file_; }

private:
    std::string file_, text_;
    LineCursor lines_{{}};
    issue::Diagnostics& diagnostics_;
};

// Collects key = value lines in any order and then reports the keys that never came. If a key is
// repeated, the last value stays.
void readMagazine(const fs::path& path, Magazine& magazine, issue::Diagnostics& diagnostics)
{
    TableReader reader(path, diagnostics);
    magazine.at = {reader.file(), 1};
    std::string_view line;
    bool seen[6] = {};
    while (reader.next(line)) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reader.problem("expected 'key = value'");
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        // The key is marked as seen even if its value was bad, so a wrong value isn't reported as
        // missing too.
        if (key == "name")
            magazine.name = value, seen[0] = true;
        else if (key == "issue")
            magazine.issue = reader.integer(value, "issue"), seen[1] = true;
        else if (key == "released")
            magazine.released = reader.date(value, "release date"), seen[2] = true;
        else if (key == "first-issue")
            magazine.firstIssue = reader.month(value, "first issue"), seen[3] = true;
        else if (key == "window")
            magazine.window = reader.integer(value, "window"), seen[4] = true;
        else if (key == "sums-by")
            magazine.sumsBy = value, seen[5] = true;
        else
            reader.problem("unknown key '" + std::string(key) + "'");
    }
    // The order must match the indices of seen above: "window" is entry 4 in both.
    const char* names[] = {"name", "issue", "released", "first-issue", "window", "sums-by"};
    for (int i = 0; i < 6; ++i)
        if (!seen[i])
            report(diagnostics, {reader.file(), 0}, std::string("missing '") + names[i] + "'");
}

// Reads one month's sheet, in which [category] lines, key = number lines and counting lines may be
// mixed. The lookups of categories, boards and productions need a database that has been indexed.
void readSheet(const fs::path& path, Database& db, issue::Diagnostics& diagnostics)
{
    TableReader reader(path, diagnostics);
    Sheet sheet;
    sheet.at = {reader.file(), 1};
    // The month comes from the file name without its extension: "2026-11.txt" gives "2026-11".
    if (!parseMonth(path.stem().string(), sheet.month))
        report(diagnostics, {reader.file(), 0}, "a counting sheet is named after its month, as 2026-11.txt");
    std::string category;
    std::string_view line;
    while (reader.next(line)) {
        // The category stays in force for the counting lines up to the next heading. An unknown
        // one is kept as well, so each counting line below it is reported and dropped. next never
        // returns an empty line, so front and back are valid.
        if (line.front() == '[' && line.back() == ']') {
            category = line.substr(1, line.size() - 2);
            if (!db.category(category))
                reader.problem("unknown category '" + category + "'");
            continue;
        }
        const size_t equals = line.find('=');
        // Any line with '=' is taken as a total for the sheet, whatever category is in force, so
        // these lines may also stand above the first heading.
        if (equals != std::string_view::npos) {
            const std::string_view key = trim(line.substr(0, equals));
            const int value = reader.integer(trim(line.substr(equals + 1)), "count");
            if (key == "voters")
                sheet.voters = value;
            else if (key == "invalid")
                sheet.invalid = value;
            else if (key == "post")
                sheet.post = value;
            else if (key.starts_with("board ")) {
                // The six characters of "board " are cut off, and the rest is the id that must be
                // in the table of boards.
                const std::string board(trim(key.substr(6)));
                if (!db.board(board))
                    reader.problem("unknown board '" + board + "'");
                sheet.boards.emplace_back(board, value);
            } else
                reader.problem("unknown key '" + std::string(key) + "'");
            continue;
        }
        const Category* cat = db.category(category);
        if (!cat) {
            reader.problem("a counting line needs a [category] above it");
            continue;
        }
        // The first word is the production and the others are its counts, one per place: with
        // three places, "north-of-sine 12 4 0" gives the counts 12, 4 and 0.
        const std::vector<std::string_view> words = splitWords(line);
        SheetRow row;
        row.production = words.front();
        row.at = reader.origin();
        for (size_t i = 1; i < words.size(); ++i)
            row.counts.push_back(reader.integer(words[i], "count"));
        // A row with too few or too many counts is reported but still stored, so code that reads
        // counts by place relies on the diagnostics having been checked.
        if (row.counts.size() != size_t(cat->places))
            reader.problem("expected " + std::to_string(cat->places) + " counts, one per place, found " +
                           std::to_string(row.counts.size()));
        if (!db.production(row.production))
            reader.problem("unknown production '" + row.production + "'");
        sheet.rows[category].push_back(std::move(row));
    }
    db.sheets.push_back(std::move(sheet));
}

// Reports a cell that should name a row of another table but does not.
void requireKnown(bool known, TableReader& reader, const char* what, std::string_view id)
{
    if (!known)
        reader.problem(std::string("unknown ") + what + " '" + std::string(id) + "'");
}

}  // namespace

// Writes the form that parseMonth reads. The zeros in front, as in "2026-03", make keys with
// four-digit years sort as text in order of time.
std::string monthKey(Month m)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d", yearOf(m), monthOf(m));
    return buffer;
}

std::string monthName(Month m) { return kMonthNames[size_t(monthOf(m) - 1)]; }

std::string monthAndYear(Month m) { return monthName(m) + " " + std::to_string(yearOf(m)); }

// The day has no zero in front: 2026-11-05 becomes "5 November 2026". The month must be 1 to 12,
// since it picks the name.
std::string dateText(const Date& date)
{
    return std::to_string(date.day) + " " + kMonthNames[size_t(date.month - 1)] + " " + std::to_string(date.year);
}

void report(issue::Diagnostics& diagnostics, const Origin& at, std::string message)
{
    diagnostics.error(at.file, at.line, at.column, std::move(message));
}

// The result points into the vector, so it holds only until rows are added or moved. A null result
// means that the id is unknown.
template <typename T>
static const T* find(const std::vector<T>& rows, const std::map<std::string, size_t>& index, const std::string& id)
{
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &rows[it->second];
}

const Category* Database::category(const std::string& id) const { return find(categories, categoryIndex_, id); }
const Group* Database::group(const std::string& id) const { return find(groups, groupIndex_, id); }
const Production* Database::production(const std::string& id) const { return find(productions, productionIndex_, id); }
const Party* Database::party(const std::string& id) const { return find(parties, partyIndex_, id); }
const Board* Database::board(const std::string& id) const { return find(boards, boardIndex_, id); }

// The maps hold positions, not pointers, so they survive when a vector grows, but rows added later
// can't be found until this runs again. emplace keeps the entry already there, so of two rows with
// one id the first is found.
void Database::index()
{
    auto build = [](const auto& rows, std::map<std::string, size_t>& index) {
        index.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            index.emplace(rows[i].id, i);
    };
    build(categories, categoryIndex_);
    build(groups, groupIndex_);
    build(productions, productionIndex_);
    build(parties, partyIndex_);
    build(boards, boardIndex_);
}

// An id names one row: a second row with it would be shadowed by the first without a word.
template <typename T>
static void reportRepeatedIds(const std::vector<T>& rows, const char* what, issue::Diagnostics& diagnostics)
{
    std::map<std::string_view, int> firstLine;
    for (const T& row : rows) {
        const auto [first, fresh] = firstLine.emplace(row.id, row.at.line);
        if (!fresh)
            report(diagnostics, row.at,
                   std::string(what) + " '" + row.id + "' is listed twice, first at line " + std::to_string(first->second));
    }
}

Database loadDatabase(const std::string& folder, issue::Diagnostics& diagnostics)
{
    const fs::path dir(folder);
    Database db;
    readMagazine(dir / "magazine.txt", db.magazine, diagnostics);
    // Shared by the tables below, but its views point into the text of the current reader, so
    // nothing may use them after that reader's block ends. This is why the ids and names are
    // copied into strings.
    std::vector<std::string_view> c;
    {
        TableReader reader(dir / "categories.txt", diagnostics);
        // The values in braces are evaluated from left to right, so problems in one row are
        // reported in the order of its columns.
        while (reader.nextRow(5, c))
            db.categories.push_back({std::string(c[0]), std::string(c[1]), std::string(c[2]),
                                     reader.integer(c[3], "places"), reader.integer(c[4], "issue"), reader.origin()});
    }
    {
        TableReader reader(dir / "groups.txt", diagnostics);
        while (reader.nextRow(3, c))
            db.groups.push_back({std::string(c[0]), std::string(c[1]), reader.integer(c[2], "year"), reader.origin()});
    }
    {
        TableReader reader(dir / "parties.txt", diagnostics);
        while (reader.nextRow(7, c))
            db.parties.push_back({std::string(c[0]), std::string(c[1]), reader.date(c[2], "date"),
                                  reader.integer(c[3], "days"), std::string(c[4]), reader.integer(c[5], "visitors"),
                                  splitList(c[6]), reader.origin()});
    }
    {
        TableReader reader(dir / "boards.txt", diagnostics);
        while (reader.nextRow(4, c))
            db.boards.push_back({std::string(c[0]), std::string(c[1]), std::string(c[2]),
                                 reader.integer(c[3], "issue"), reader.origin()});
    }
    // The three tables below look up groups, parties, categories and boards. Without this call
    // each of those ids would be reported as unknown.
    db.index();
    {
        TableReader reader(dir / "members.txt", diagnostics);
        while (reader.nextRow(4, c)) {
            // An unknown group is reported and the member stored all the same.
            requireKnown(db.group(std::string(c[0])), reader, "group", c[0]);
            db.members.push_back({std::string(c[0]), std::string(c[1]), std::string(c[2]),
                                  reader.integer(c[3], "year"), reader.origin()});
        }
    }
    {
        TableReader reader(dir / "productions.txt", diagnostics);
        while (reader.nextRow(10, c)) {
            Production p;
            p.id = c[0];
            p.title = c[1];
            p.group = c[2];
            p.type = c[3];
            p.released = reader.month(c[4], "release month");
            // A dash means no party, and the field keeps its default; the place in the next column
            // follows the same rule.
            if (c[5] != "-") {
                p.party = c[5];
                requireKnown(db.party(p.party), reader, "party", c[5]);
            }
            if (c[6] != "-")
                p.place = reader.integer(c[6], "compo place");
            p.code = splitList(c[7]);
            p.music = splitList(c[8]);
            p.graphics = splitList(c[9]);
            // Goes through the three lists by pointer so that the handles change in place. "+k7"
            // in the music column becomes "k7" there and is also added to guests.
            for (std::vector<std::string>* credits : {&p.code, &p.music, &p.graphics})
                for (std::string& handle : *credits)
                    if (handle.starts_with('+')) {
                        handle.erase(0, 1);
                        p.guests.push_back(handle);
                    }
            p.at = reader.origin();
            requireKnown(db.group(p.group), reader, "group", c[2]);
            requireKnown(db.category(p.type), reader, "category", c[3]);
            db.productions.push_back(std::move(p));
        }
    }
    {
        TableReader reader(dir / "voters.txt", diagnostics);
        while (reader.nextRow(4, c)) {
            // "post" stands for votes by mail and is no board, so it isn't looked up.
            if (c[1] != "post")
                requireKnown(db.board(std::string(c[1])), reader, "board", c[1]);
            db.voters.push_back({std::string(c[0]), std::string(c[1]), reader.month(c[2], "first vote"),
                                 reader.month(c[3], "month"), reader.origin()});
        }
    }
    // Run again to take in the productions, which the counting sheets refer to.
    db.index();
    reportRepeatedIds(db.categories, "category", diagnostics);
    reportRepeatedIds(db.groups, "group", diagnostics);
    reportRepeatedIds(db.productions, "production", diagnostics);
    reportRepeatedIds(db.parties, "party", diagnostics);
    reportRepeatedIds(db.boards, "board", diagnostics);
    std::vector<fs::path> sheets;
    std::error_code ec;
    // With the error code passed in, a folder that can't be opened gives an empty loop instead of
    // an exception, and is reported below.
    for (const auto& entry : fs::directory_iterator(dir / "votes", ec))
        if (entry.path().extension() == ".txt")
            sheets.push_back(entry.path());
    if (ec)
        report(diagnostics, {(dir / "votes").string(), 0}, "cannot read the folder of counting sheets");
    // A directory is listed in no particular order. As the files are named YYYY-MM, sorting the
    // paths puts db.sheets in order of time.
    std::sort(sheets.begin(), sheets.end());
    for (const fs::path& path : sheets)
        readSheet(path, db, diagnostics);
    return db;
}

}  // namespace quarnex::charts
