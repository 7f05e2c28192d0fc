// Page view tables, the article loader and the drawing of the page and its scroll bar.
#include "app/page_view.h"

#include "app/page_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>

namespace quarnex {
namespace {

// A rule's centre row lies 6 rows below its line's glyph tops; rules run over 750 + 1
// columns from column 20.
constexpr int kRuleDrop = 6;
constexpr int kRuleLeft = 20;
constexpr int kRuleLength = 750;
// Unruled lines other than the first and the last two visible ones are drawn opaque.
constexpr int kLastOpaqueLine = kVisibleRows - 3;

// Colour codes "1".."9" and "A".."V" give 1..31; everything else gives 1.
constexpr std::array<uint8_t, 256> kColourIndex = [] {
    std::array<uint8_t, 256> table{};
    table.fill(1);
    for (int c = '1'; c <= '9'; ++c)
        table[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'V'; ++c)
        table[c] = static_cast<uint8_t>(c - 'A' + 10);
    return table;
}();

// The numeric value of a font digit, 0 for anything else.
constexpr std::array<uint8_t, 256> kFontNumber = [] {
    std::array<uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<uint8_t>(c - '0');
    return table;
}();

// Columns 1..80 of one view row from a line of codes: each code through the table,
// columns past the line's end get the value of a missing code.
void fillColumns(uint8_t* row, std::string_view codes, const std::array<uint8_t, 256>& table, uint8_t missing)
{
    const size_t count = std::min<size_t>(codes.size(), kViewColumns - 1);
    row[0] = missing;
    for (size_t c = 0; c < count; ++c)
        row[c + 1] = table[static_cast<unsigned char>(codes[c])];
    std::fill(row + 1 + count, row + kViewColumns, missing);
}

// The marker's numeric value rounded to an integer; a marker that is no number gives 0.
int ruleStyle(std::string_view marker)
{
    // strtod reads the number as from_chars would in the "C" locale the magazine runs in;
    // not every C++ library has from_chars for floating point.
    char text[32] = {};
    marker.copy(text, sizeof text - 1);
    return nearest(std::strtod(text, nullptr));
}

bool isViewRow(int row)
{
    return row >= 0 && row < kViewRows;
}

}  // namespace

PageView::PageView(ReaderState& reader, DriverState& driver, const ContentStore& content, FrameBuffer& frame,
                   const Font& font)
    : reader_(reader), driver_(driver), content_(content), frame_(frame), font_(font),
      chars_(std::make_unique<uint8_t[]>(kViewRows * kViewColumns)),
      colours_(std::make_unique<uint8_t[]>(kViewRows * kViewColumns)),
      fonts_(std::make_unique<uint8_t[]>(kViewRows * kViewColumns)),
      markers_(std::make_unique<std::string_view[]>(kViewRows))
{
}

void PageView::loadArticle(int n)
{
    reader_.lineCount = 4999;
    // Row 5000 is never examined; a later END line replaces the count of an earlier one.
    for (int row = 0; row < kViewRows - 1; ++row) {
        const ArticleStore::Entry entry = content_.articles.at(row, n);
        if (entry.text.substr(0, 5) == "<END>") {
            reader_.lineCount = row;
            // The END row keeps the previous article's cells, which are never drawn; its rule
            // would be, under a short page, so it goes.
            markers_[row] = {};
            continue;
        }
        uint8_t* chars = &chars_[cell(row, 0)];
        const size_t length = std::min<size_t>(entry.text.size(), kViewColumns - 1);
        chars[0] = kNoCharacter;
        std::copy_n(entry.text.data(), length, chars + 1);
        std::fill(chars + 1 + length, chars + kViewColumns, kNoCharacter);
        fillColumns(&colours_[cell(row, 0)], entry.colour, kColourIndex, 1);
        fillColumns(&fonts_[cell(row, 0)], entry.font, kFontNumber, 0);
        markers_[row] = entry.marker;
    }
    reader_.scrollOffset = 0;
    reader_.topLine = 0;
    article_ = n;
    shownOnce_ = false;
}

void PageView::reloadArticle()
{
    if (article_ == 0)
        return;
    const int top = reader_.topLine;
    const int offset = reader_.scrollOffset;
    loadArticle(article_);
    reader_.topLine = std::clamp(top, 0, std::max(0, maxTopLine()));
    reader_.scrollOffset = reader_.topLine == top ? offset : 0;
}

void PageView::drawLineRules(int top) const
{
    for (int i = 0; i < kVisibleRows; ++i) {
        const int centre = kLineTop + reader_.scrollOffset + kLineHeight * i + kRuleDrop;
        if (centre >= kPageTop && centre < kPageBottom && isViewRow(top + i))
            drawRule(frame_, rainbow_, centre, kRuleLeft, kRuleLength, ruleStyle(markers_[top + i]), driver_.readerPhase);
    }
}

void PageView::drawPage(int top) const
{
    const ClipRect clip = clipOf(skinGeometry(reader_.skin).pageClip);
    for (int i = 0; i < kVisibleRows && top + i < reader_.lineCount; ++i) {
        const int row = top + i;
        if (!isViewRow(row))
            continue;
        const int y = kLineTop + reader_.scrollOffset + kLineHeight * i;
        const bool opaque = i > 0 && i <= kLastOpaqueLine && markers_[row] == "0";
        for (int c = 0; c < kViewColumns; ++c) {
            const int x = kTextLeft + kGlyphCellWidth * c;
            const int code = chars_[cell(row, c)];
            const TextStyle style{fonts_[cell(row, c)], colours_[cell(row, c)]};
            if (opaque)
                drawGlyphInBand(frame_, font_, code, x, y, kOpaqueLineBand, style);
            else
                drawGlyphClipped(frame_, font_, code, x, y, clip, style);
        }
    }
}

void PageView::drawScrollBar() const
{
    if (reader_.lineCount <= kVisibleRows)
        return;
    const int y = nearest(kThumbTop + kThumbTravel / maxTopLine() * reader_.topLine);
    const SkinGeometry& skin = skinGeometry(reader_.skin);
    const ScrollThumb& place = skin.thumb;
    blendBox(frame_, place.x, y, place.dx, kThumbDy, kThumbOpacity, rgbOf(skin.highlights.thumb));
    blendBox(frame_, place.x, y, place.dx, kThumbDy, reader_.scrollBarGlow, rgbOf(skin.highlights.thumbGlow));
}

}  // namespace quarnex
