// Page view tables, the article loader and the drawing of the page and its scroll bar.
#include "app/page_view.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quarnex {
namespace {

constexpr int kRowTop = 175;
constexpr int kRowHeight = 12;
constexpr int kPageTop = 193;
constexpr int kPageBottom = 569;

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

uint8_t colourIndex(std::string_view codes, int c)
{
    return c >= 1 && size_t(c) <= codes.size() ? kColourIndex[static_cast<unsigned char>(codes[c - 1])] : 1;
}

uint8_t fontNumber(std::string_view digits, int c)
{
    if (c < 1 || size_t(c) > digits.size())
        return 0;
    const char digit = digits[c - 1];
    return digit >= '0' && digit <= '9' ? static_cast<uint8_t>(digit - '0') : 0;
}

// The marker's numeric value rounded to an integer; a marker that is no number gives 0.
int ruleStyle(std::string_view marker)
{
    double value = 0;
    std::from_chars(marker.data(), marker.data() + marker.size(), value);
    return static_cast<int>(std::nearbyint(value));
}

bool isViewRow(int row)
{
    return row >= 0 && row < kViewRows;
}

}  // namespace

PageView::PageView(ReaderState& reader, DriverState& driver, const ContentStore& content, FrameBuffer& frame,
                   const Font& font, KeyStates& keys, DisplayWindow& display, Clock& clock,
                   std::function<void()> drawReaderScene)
    : reader_(reader), driver_(driver), content_(content), frame_(frame), font_(font), keys_(keys),
      display_(display), clock_(clock), drawReaderScene_(std::move(drawReaderScene)),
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
        const ArticleStore::Entry& entry = content_.articles.at(row, n);
        if (entry.text.substr(0, 5) == "<END>") {
            reader_.lineCount = row;
            continue;
        }
        uint8_t* chars = &chars_[cell(row, 0)];
        uint8_t* colours = &colours_[cell(row, 0)];
        uint8_t* fonts = &fonts_[cell(row, 0)];
        for (int c = 0; c < kViewColumns; ++c) {
            chars[c] = c >= 1 && size_t(c) <= entry.text.size() ? static_cast<uint8_t>(entry.text[c - 1]) : kNoCharacter;
            colours[c] = colourIndex(entry.colour, c);
            fonts[c] = fontNumber(entry.font, c);
        }
        markers_[row] = entry.marker;
    }
    reader_.scrollOffset = 0;
    reader_.topLine = 0;
}

void PageView::drawLineRules(int top)
{
    for (int i = 0; i < kVisibleRows; ++i) {
        const int y = kRowTop + reader_.scrollOffset + kRowHeight * i;
        if (y + 6 > 192 && y + 6 < kPageBottom && isViewRow(top + i))
            drawRule(frame_, y + 6, 20, 750, ruleStyle(markers_[top + i]), driver_.readerPhase);
    }
}

void PageView::drawPage(int top)
{
    const int clipBottom = reader_.skin == 1 ? kPageBottom : kPageBottom + 1;
    for (int i = 0; i < kVisibleRows && top + i < reader_.lineCount; ++i) {
        const int row = top + i;
        if (!isViewRow(row))
            continue;
        const int y = kRowTop + reader_.scrollOffset + kRowHeight * i;
        const bool opaque = i > 0 && i < 31 && markers_[row] == "0";
        for (int c = 0; c < kViewColumns; ++c) {
            const int x = 23 + kGlyphCellWidth * c;
            const uint8_t& ch = chars_[cell(row, c)];
            const std::string_view character(reinterpret_cast<const char*>(&ch), ch == kNoCharacter ? 0 : 1);
            const int face = fonts_[cell(row, c)];
            const int colour = colours_[cell(row, c)];
            if (opaque)
                drawGlyphInPage(frame_, font_, character, x, y, face, colour);
            else
                drawGlyphClipped(frame_, font_, character, x, y, 0, 800, kPageTop, clipBottom, face, colour);
        }
    }
}

void PageView::drawScrollBar()
{
    if (reader_.lineCount <= kVisibleRows)
        return;
    const int y = static_cast<int>(std::nearbyint(195 + 361.0 / maxTopLine() * reader_.topLine));
    if (reader_.skin == 1) {
        blendBox(frame_, 779, y, 8, 19, 80, 100, 150, 250);
        blendBox(frame_, 779, y, 8, 19, reader_.scrollBarGlow, 100, 125, 200);
    } else {
        blendBox(frame_, 783, y, 9, 19, 80, 50, 150, 250);
        blendBox(frame_, 783, y, 9, 19, reader_.scrollBarGlow, 100, 150, 250);
    }
}

}  // namespace quarnex
