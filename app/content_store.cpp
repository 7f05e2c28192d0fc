// Fills the magazine's text tables from the compiled-in issue.
#include "app/content_store.h"

#include <algorithm>

namespace quarnex {

void ArticleStore::setArticle(int article, const ArticleLineAsset* lines, int rows)
{
    // Articles count from 1; a number outside the range is dropped and the table stays as it was.
    if (article < 1 || article > kArticleCount)
        return;
    lines_[article] = lines;
    // A null lines pointer counts as zero rows, so at() turns every line away before using the
    // pointer. With 6000 rows, 5001 are kept and the last readable line is 5000.
    rows_[article] = lines != nullptr ? std::clamp(rows, 0, kArticleRows) : 0;
}

ArticleStore::Entry ArticleStore::at(int line, int article) const
{
    if (article < 1 || article > kArticleCount || line < 0 || line >= rows_[article])
        return {};
    const ArticleLineAsset& row = lines_[article][line];
    // The marker is one character in the bundle, so its view has length 1. row has to stay a
    // reference: with a local copy that view would dangle on return.
    return {row.text, row.colour, row.font, std::string_view(&row.marker, 1)};
}

void fillContent(ContentStore& content, const IssueBundle& issue)
{
    // The table has rows 0..5000; an article with more rows keeps only those.
    for (int article = 1; article <= kArticleCount; ++article)
        content.articles.setArticle(article, issue.articles[article].lines, issue.articles[article].rowCount);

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
    // Has to follow the loop, which clears the menu slots.
    content.menuSelected[kFirstArticle] = 1;
    for (int i = 1; i <= kTuneCount; ++i)
        content.psidSize[i] = issue.tunes[i].size;
    for (int i = 1; i <= kModuleCount; ++i)
        content.xmSize[i] = issue.modules[i].size;
}

}  // namespace quarnex
