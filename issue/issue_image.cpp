/*
 * Converts an Issue to one flat block of bytes and back. encodeIssueImage appends the fields
 * through Writer; decodeIssueImage takes them through Reader in exactly the same order, since
 * nothing in the block tags a field. A change of order, width or count on one side needs the same
 * change on the other, and a new format version so that older images are refused instead of
 * misread. Reader keeps the position and the first error, and its reads return false on failure,
 * so calls chain with && and stop at the first problem.
 */
#include "issue/issue_image.h"

#include <algorithm>
#include <map>

namespace quarnex::issue {
namespace {

constexpr std::string_view kMagic = "QRNXISSU";
constexpr uint32_t kFormatVersion = 1;
// The most the file table can need: every tune and module slot naming a different file, 12 + 4 =
// 16.
constexpr uint32_t kMaxFiles = kTuneCount + kModuleCount;

class Writer {
public:
    void u8(uint8_t value) { bytes.push_back(value); }
    void u32(uint32_t value)
    {
        // Lowest byte first, whatever the machine's own byte order: 0x01020304 is stored as 04 03
        // 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void raw(const void* data, size_t size)
    {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    }
    void text(std::string_view value)
    {
        u32(uint32_t(value.size()));
        raw(value.data(), value.size());
    }
    // Only width and height are written as numbers. The reader works out the pixel count from
    // them, so pixels must hold exactly width * height bytes or all later fields shift.
    void image(const PaletteImage& image)
    {
        u32(uint32_t(image.width));
        u32(uint32_t(image.height));
        raw(image.pixels.data(), image.pixels.size());
        raw(image.palette.data(), image.palette.size());
    }

    std::vector<uint8_t> bytes;
};

// Holds a view and not a copy, so the bytes must outlive the reader. Each read compares its size
// with left() before it moves position_, which therefore never passes the end, and left() cannot
// wrap below zero.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool u8(uint8_t& value)
    {
        if (left() < 1)
            return fail("ends inside a field");
        value = bytes_[position_++];
        return true;
    }
    bool u32(uint32_t& value)
    {
        if (left() < 4)
            return fail("ends inside a field");
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(bytes_[position_++]) << (8 * i);
        return true;
    }
    bool raw(void* out, size_t size)
    {
        if (left() < size)
            return fail("ends inside a field");
        std::copy_n(bytes_.begin() + std::ptrdiff_t(position_), size, static_cast<uint8_t*>(out));
        position_ += size;
        return true;
    }
    // A u32 length and that many bytes, into a string or a byte vector.
    template <typename Container>
    bool sized(Container& value)
    {
        uint32_t size = 0;
        if (!u32(size))
            return false;
        // Tested before assign, so that a damaged length such as 0xFFFFFFFF is refused without
        // allocating memory for it.
        if (left() < size)
            return fail("a field is longer than the data left");
        const auto* first = bytes_.data() + position_;
        value.assign(first, first + size);
        position_ += size;
        return true;
    }
    bool text(std::string& value) { return sized(value); }
    // The stored size must equal the expected one, so the buffer is sized from the caller's
    // numbers and not from the data. An 800 x 600 skin gives 480000 index bytes.
    bool image(PaletteImage& image, int width, int height, std::string_view what)
    {
        uint32_t w = 0, h = 0;
        if (!u32(w) || !u32(h))
            return false;
        if (w != uint32_t(width) || h != uint32_t(height))
            return fail(std::string(what) + " is " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                        std::to_string(width) + "x" + std::to_string(height));
        image.width = width;
        image.height = height;
        image.pixels.resize(size_t(width) * size_t(height));
        return raw(image.pixels.data(), image.pixels.size()) && raw(image.palette.data(), image.palette.size());
    }
    // Keeps the first reason, which is the one nearest the cause. The constant false lets callers
    // report and leave in one return statement.
    bool fail(std::string reason)
    {
        if (error.empty())
            error = std::move(reason);
        return false;
    }
    size_t left() const { return bytes_.size() - position_; }

    std::string error;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

bool readRow(Reader& in, ArticleRow& row)
{
    if (!in.text(row.text) || !in.text(row.colour) || !in.text(row.font))
        return false;
    uint8_t marker = 0;
    if (!in.u8(marker))
        return false;
    if (row.colour.size() != size_t(kColumns) || row.font.size() != size_t(kColumns))
        return in.fail("an article line's colours or faces are not 80 long");
    // The marker stays a character, '0' to '8', and is not turned into a number.
    if (marker < '0' || marker > '8')
        return in.fail("an article line has an unknown rule style");
    row.marker = char(marker);
    return true;
}

// An article needs at least one row. The 13 bytes a row takes are three 4-byte lengths and the
// marker byte, for empty strings: with 1300 bytes left, 100 rows pass and 101 are refused.
bool readArticles(Reader& in, Issue& issue)
{
    for (int a = 1; a <= kArticleCount; ++a) {
        uint32_t rows = 0;
        if (!in.u32(rows))
            return false;
        if (rows < 1 || rows > uint32_t(kMaxRows))
            return in.fail("article " + std::to_string(a) + " has " + std::to_string(rows) + " rows");
        // Each row takes at least 13 bytes; a count the data cannot hold is refused before
        // anything is reserved for it.
        if (rows > in.left() / 13)
            return in.fail("article " + std::to_string(a) + " is longer than the data left");
        issue.articles[a].rows.resize(rows);
        for (ArticleRow& row : issue.articles[a].rows)
            if (!readRow(in, row))
                return false;
    }
    return true;
}

// Reads the table of distinct files, then one index per slot, tunes before modules. Slots that
// share a table entry each get their own copy of the file.
bool readFiles(Reader& in, Issue& issue)
{
    uint32_t count = 0;
    if (!in.u32(count))
        return false;
    if (count < 1 || count > kMaxFiles)
        return in.fail("the file table has " + std::to_string(count) + " entries");
    std::vector<BinaryFile> files(count);
    for (BinaryFile& file : files) {
        if (!in.text(file.name) || !in.sized(file.bytes))
            return false;
    }
    const auto take = [&](BinaryFile& slot) {
        uint32_t index = 0;
        if (!in.u32(index))
            return false;
        // Table indices count from 0, unlike the slots: with 3 files, 2 is the last index
        // accepted.
        if (index >= count)
            return in.fail("a tune or module names file " + std::to_string(index) + " of " + std::to_string(count));
        slot = files[index];
        return true;
    };
    for (int i = 1; i <= kTuneCount; ++i)
        if (!take(issue.tunes[i]))
            return false;
    for (int i = 1; i <= kModuleCount; ++i)
        if (!take(issue.modules[i]))
            return false;
    return true;
}

}  // namespace

// Expects a complete issue: a default one would encode, but decodeIssueImage refuses its articles
// of 0 rows. Entry 0 of the tables counted from 1 is not stored, and neither is inputs, which is
// empty after decoding.
std::vector<uint8_t> encodeIssueImage(const Issue& issue)
{
    Writer out;
    out.raw(kMagic.data(), kMagic.size());
    out.u32(kFormatVersion);
    out.text(issue.issueTitle);
    for (int a = 1; a <= kArticleCount; ++a) {
        out.u32(uint32_t(issue.articles[a].rows.size()));
        for (const ArticleRow& row : issue.articles[a].rows) {
            out.text(row.text);
            out.text(row.colour);
            out.text(row.font);
            out.u8(uint8_t(row.marker));
        }
    }
    for (int i = 1; i <= kMenuSlots; ++i) {
        out.text(issue.menuTitle[i]);
        out.u8(uint8_t(issue.menuEnabled[i]));
    }
    for (int i = 1; i <= kTickerTexts; ++i)
        out.text(issue.tickerText[i]);
    out.text(issue.introScrollText);
    for (int i = 1; i <= kIntroLines; ++i)
        out.text(issue.introLines[i]);
    out.image(issue.skins[1]);
    out.image(issue.skins[2]);
    out.image(issue.glyphSheet);
    out.image(issue.bigFont);

    // Files named by several slots are stored once.
    std::map<std::string, uint32_t> index;
    std::vector<const BinaryFile*> files;
    // Two files count as the same when their names match, and the bytes of the first are stored
    // for both. Tunes a, b, a put a and b in the table and give the slots 0, 1, 0.
    const auto slot = [&](const BinaryFile& file) {
        const auto [it, added] = index.emplace(file.name, uint32_t(files.size()));
        if (added)
            files.push_back(&file);
        return it->second;
    };
    std::vector<uint32_t> slots;
    for (int i = 1; i <= kTuneCount; ++i)
        slots.push_back(slot(issue.tunes[i]));
    for (int i = 1; i <= kModuleCount; ++i)
        slots.push_back(slot(issue.modules[i]));
    out.u32(uint32_t(files.size()));
    for (const BinaryFile* file : files) {
        out.text(file->name);
        out.u32(uint32_t(file->bytes.size()));
        out.raw(file->bytes.data(), file->bytes.size());
    }
    for (const uint32_t s : slots)
        out.u32(s);
    // The move is needed because bytes is a member of out; a plain return would copy the whole
    // image.
    return std::move(out.bytes);
}

bool decodeIssueImage(std::span<const uint8_t> bytes, Issue& issue, std::string& error)
{
    Reader in(bytes);
    issue = Issue{};
    char magic[8] = {};
    uint32_t version = 0;
    // The length is tested first so that data under 8 bytes is reported as no compiled issue and
    // not as a field cut short; fail would keep that earlier reason.
    bool ok = in.left() >= sizeof magic && in.raw(magic, sizeof magic) && std::string_view(magic, sizeof magic) == kMagic;
    if (!ok)
        in.fail("not a compiled issue");
    // From here on ok carries the state: once it is false, the remaining reads and loops are
    // skipped, and in.error still holds the reason.
    ok = ok && in.u32(version);
    if (ok && version != kFormatVersion)
        ok = in.fail("compiled issue format " + std::to_string(version) + " is not known to this program");
    ok = ok && in.text(issue.issueTitle) && readArticles(in, issue);
    for (int i = 1; ok && i <= kMenuSlots; ++i) {
        uint8_t enabled = 0;
        ok = in.text(issue.menuTitle[i]) && in.u8(enabled);
        if (ok && enabled > 1)
            ok = in.fail("a menu entry is neither enabled nor disabled");
        issue.menuEnabled[i] = enabled;
    }
    for (int i = 1; ok && i <= kTickerTexts; ++i)
        ok = in.text(issue.tickerText[i]);
    ok = ok && in.text(issue.introScrollText);
    if (ok && issue.introScrollText.size() != size_t(kScrollTextLength))
        ok = in.fail("the scroll text is not " + std::to_string(kScrollTextLength) + " characters");
    for (int i = 1; ok && i <= kIntroLines; ++i)
        ok = in.text(issue.introLines[i]);
    ok = ok && in.image(issue.skins[1], 800, 600, "skin 1") && in.image(issue.skins[2], 800, 600, "skin 2") &&
         in.image(issue.glyphSheet, 2048, 28, "the glyph sheet") && in.image(issue.bigFont, 1888, 32, "the big font") &&
         readFiles(in, issue);
    // The image must fill the span to its last byte, so a caller has to cut off any trailer first.
    if (ok && in.left() != 0)
        ok = in.fail(std::to_string(in.left()) + " bytes follow the compiled issue");
    if (!ok) {
        // The caller gets an empty issue instead of one filled up to the failing field. On success
        // error is left untouched.
        error = in.error;
        issue = Issue{};
    }
    return ok;
}

}  // namespace quarnex::issue
