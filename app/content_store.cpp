// Fills the magazine's text tables from the compiled-in issue.
#include "app/content_store.h"

#include <algorithm>

namespace quarnex {

// Text, colour, font and marker are kept as views, so the issue passed in must live as long as
// these tables are read. Numbering starts at 1 in every table; slot 0 is left as it was.
void fillContent(ContentStore& content, const IssueBundle& issue)
{
    for (int article = 1; article <= kArticleCount; ++article) {
        // Null lines count as no rows whatever rowCount says, and a negative count becomes 0.
        const ArticleAsset& asset = issue.articles[article];
        // The table has rows 0..5000; an article with more rows keeps only those.
        const int rows = std::clamp(asset.lines ? asset.rowCount : 0, 0, kArticleRows);
        for (int row = 0; row < rows; ++row) {
            const ArticleLineAsset& line = asset.lines[row];
            ArticleStore::Entry& entry = content.articles.at(row, article);
            entry.text = line.text;
            entry.colour = line.colour;
            entry.font = line.font;
            entry.marker = std::string_view(&line.marker, 1);
        }
        // Empties the rest of the column, because replaceIssue fills the same tables again: if an
        // article shrinks from 40 rows to 30, rows 30 to 39 would otherwise keep the old text.
        for (int row = rows; row < kArticleRows; ++row)
            content.articles.at(row, article) = {};
    }

    for (int i = 1; i <= kTickerTexts; ++i)
        content.tickerText[i] = issue.tickerText[i];
    content.introScrollText = issue.introScrollText;
    for (int i = 1; i <= kIntroLines; ++i)
        content.introLines[i] = issue.introLines[i];
    content.issueTitle = issue.issueTitle;
    for (int i = 1; i <= kMenuSlots; ++i) {
        content.menuTitle[i] = issue.menuTitle[i];
        content.menuEnabled[i] = issue.menuEnabled[i];
        content.menuSelected[i] = 0;
    }
    // Marks the article that startUp opens. replaceIssue saves the marks before this call and puts
    // them back afterwards.
    content.menuSelected[kFirstArticle] = 1;
    for (int i = 1; i <= kTuneCount; ++i)
        content.psidSize[i] = issue.tunes[i].size;
    for (int i = 1; i <= kModuleCount; ++i)
        content.xmSize[i] = issue.modules[i].size;
}

}  // namespace quarnex
