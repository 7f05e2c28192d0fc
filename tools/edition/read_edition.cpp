// Reads an issue's words as the reader holds them: a headless magazine starts up and opens
// each enabled article with its own loader, and the colours come from the reader's glyph
// colour table and rule drawer.
#include "app/content_store.h"
#include "app/headless_magazine.h"
#include "app/menus_layout.h"
#include "app/page_text.h"
#include "app/page_view.h"
#include "tools/edition/edition.h"

#include <map>
#include <memory>
#include <string_view>

namespace quarnex::edition {
namespace {

// Removes one lead at most, and returns a title without it unchanged.
std::string withoutLead(std::string_view title)
{
    return std::string(title.starts_with("> ") ? title.substr(2) : title);
}

// The view counts columns from 1 and the cells count from 0, hence c - 1; rows count from 0 in
// both.
Line viewLine(const PageView& view, int row)
{
    Line line;
    for (int c = 1; c <= kColumns; ++c)
        line.cells[size_t(c - 1)] = {view.viewChar(row, c), uint8_t(view.viewColour(row, c)),
                                     uint8_t(view.viewFont(row, c))};
    const std::string_view marker = view.viewMarker(row);
    // Only a marker of exactly one digit from 1 to 8 sets a rule, so '8' - '0' gives style 8.
    // Other markers leave the rule at 0.
    if (marker.size() == 1 && marker[0] >= '1' && marker[0] <= '8')
        line.rule = marker[0] - '0';
    return line;
}

// The sheet value most of a face's glyph pixels have: the colour a reader sees as the face's.
int commonSheetValue(const Font& font, int face)
{
    // Looks only at the face's own band of the sheet: face 1 starts at row 0, the other one two
    // rows below the end of that band. Zero pixels are not counted.
    std::map<uint32_t, int> counts;
    const int top = face == 1 ? 0 : kGlyphCellHeight + 2;
    for (int y = top; y < top + kGlyphCellHeight; ++y)
        for (int x = 0; x < kGlyphSheetWidth; ++x)
            if (const uint32_t v = font.glyphSheet[size_t(y) * kGlyphSheetWidth + x])
                ++counts[v];
    // The map runs in rising order and only a higher count replaces the best, so a tie goes to the
    // smaller value. A band with no set pixels gives 0.
    uint32_t best = 0;
    int bestCount = 0;
    for (const auto& [v, count] : counts)
        if (count > bestCount)
            best = v, bestCount = count;
    return int(best);
}

Colours readColours(const IssueBundle& issue)
{
    Colours colours;
    Font font;
    buildFont(font, issue.glyphSheet);
    for (int face = 1; face <= kFaces; ++face) {
        // The sheet value picks a row of the colour table and the colour index a column in it, so
        // one value per face is enough to read all its colours.
        const size_t v = size_t(commonSheetValue(font, face));
        for (int c = 1; c <= kColourIndices; ++c)
            colours.text[size_t(face)][size_t(c)] = font.colourTable[v * kGlyphColourColumns + size_t(c)];
    }
    // A rule drawn on rows 0..2 of a scratch frame, sampled in the middle of each column.
    auto frame = std::make_unique<FrameBuffer>();
    RainbowColours rainbow;
    for (int style = 1; style <= kRuleStyles; ++style) {
        // Each style is drawn over the same rows, so its colours have to be sampled before the
        // next pass. Row 1 is the centre and row 0 stands for both edges.
        drawRule(*frame, rainbow, 1, 0, kColumns * kGlyphCellWidth - 1, style, 0.0);
        for (int c = 0; c < kColumns; ++c) {
            const int x = c * kGlyphCellWidth + kGlyphCellWidth / 2;
            colours.ruleCentre[size_t(style)][size_t(c)] = frame->at(x, 1);
            colours.ruleEdge[size_t(style)][size_t(c)] = frame->at(x, 0);
        }
    }
    return colours;
}

std::vector<std::string> scrollParagraphs(std::string_view text)
{
    // A lower-case "a" is the scroller's pause, the only lower-case letter it holds.
    std::vector<std::string> paragraphs(1);
    // Remembers that a space is due and writes it only before the next character, so runs of
    // spaces shrink to one and none is left at either end. "ONE  TWOaaTHREE " becomes "ONE TWO"
    // and "THREE".
    bool blank = true;
    for (const char ch : text) {
        if (ch == 'a') {
            // A new paragraph starts only when the current one has text, so pauses in a row leave
            // no empty ones.
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
            blank = true;
        } else if (ch == ' ') {
            blank = true;
        } else {
            if (blank && !paragraphs.back().empty())
                paragraphs.back() += ' ';
            paragraphs.back() += ch;
            blank = false;
        }
    }
    // Text that is empty or ends in a pause leaves an empty last paragraph; dropping it can make
    // the whole list empty.
    if (paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}

// The ticker texts of the songs are the bare one (the last) followed by a credit.
std::vector<std::string> songCredits(const ContentStore& content)
{
    const std::string_view prefix = content.tickerText[kTickerTexts];
    std::vector<std::string> songs;
    for (int i = 1; i < kTickerTexts; ++i) {
        std::string_view text = content.tickerText[i];
        // Skips texts that do not open with the bare one, and those that equal it and so hold no
        // credit.
        if (!text.starts_with(prefix) || text.size() == prefix.size())
            continue;
        text.remove_prefix(prefix.size());
        while (text.ends_with('.'))
            text.remove_suffix(1);
        songs.emplace_back(text);
    }
    return songs;
}

MenuEntry menuEntry(const ContentStore& content, int article)
{
    return {article, withoutLead(content.menuTitle[article]), content.menuEnabled[article] != 0};
}

}  // namespace

// Rests on showsCharacter, so lineHtml treats as blank whatever that function rejects for the code
// and face.
bool isDrawn(const Cell& cell)
{
    return showsCharacter(cell.code, cell.face);
}

Edition readEdition(const IssueBundle& issue)
{
    HeadlessMagazine headless(issue);
    Magazine& magazine = headless.magazine;
    // The start-up has to come before the content is read below. content refers into the magazine,
    // which ends with this function, so the edition keeps its own strings.
    magazine.startUp();
    const ContentStore& content = magazine.content();

    Edition edition;
    edition.title = std::string(content.issueTitle);
    for (int i = 1; i <= kIntroLines; ++i)
        edition.introLines.emplace_back(content.introLines[i]);
    edition.scrollParagraphs = scrollParagraphs(content.introScrollText);
    edition.songs = songCredits(content);
    for (int menu = 1; menu <= 2; ++menu) {
        Menu& out = edition.menus[size_t(menu - 1)];
        // The index is crossed: menu 1 takes switch title 2, and menu 2 takes title 1.
        out.name = withoutLead(kMenuSwitchTitle[menu == 1 ? 2 : 1]);
        // Goes down one column before starting the next, with rows counted from 1. The slot that
        // switches menus is passed over because it names no article.
        for (const auto& column : kMenuSlotEntry[menu])
            for (int row = 1; row <= kMenuRows; ++row)
                if (column[row] != kSwitchSlotEntry)
                    out.entries.push_back(menuEntry(content, column[row]));
    }
    edition.buttons = {menuEntry(content, kRulesArticle), menuEntry(content, kHelpArticle)};
    edition.colours = readColours(issue);

    // This order, both menus and then the buttons, becomes the order of edition.articles, which
    // the HTML pages use for their previous and next links.
    std::vector<MenuEntry> order;
    for (const Menu& menu : edition.menus)
        order.insert(order.end(), menu.entries.begin(), menu.entries.end());
    order.insert(order.end(), edition.buttons.begin(), edition.buttons.end());
    for (const MenuEntry& entry : order) {
        if (!entry.enabled)
            continue;
        // The line count and the page view belong to the article shown last, so its lines must be
        // copied before the next pass opens another.
        magazine.showArticle(entry.article, 0, 1);
        Article article{entry.article, entry.title, {}};
        for (int row = 0; row < magazine.readerState().lineCount; ++row)
            article.lines.push_back(viewLine(magazine.pageView(), row));
        edition.articles.push_back(std::move(article));
    }
    return edition;
}

}  // namespace quarnex::edition
