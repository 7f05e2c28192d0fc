// The magazine's text tables, filled once at start-up from the compiled-in issue and
// read-only afterwards (except menuSelected).
#pragma once

#include "issue/bundle.h"

#include <cstddef>
#include <string_view>

namespace quarnex {

constexpr int kArticleRows = 5001;  // rows 0..5000

// Articles with a job of their own: the page shown first, and those of the Help and Rules
// buttons.
constexpr int kFirstArticle = 11;
constexpr int kHelpArticle = 10;
constexpr int kRulesArticle = 12;

// The articles' rows [line 0..5000][article 0..20], as four parallel tables of text, colour,
// font and marker give them. Each row is read from the bundle, where the views point; rows
// past an article's last one, and article 0, are empty.
class ArticleStore {
public:
    struct Entry {
        std::string_view text;
        std::string_view colour;
        std::string_view font;
        std::string_view marker;
    };
    // Rows 0..rows-1 of article 1..kArticleCount; rows is at most kArticleRows.
    void setArticle(int article, const ArticleLineAsset* lines, int rows);
    Entry at(int line, int article) const;

private:
    const ArticleLineAsset* lines_[kArticleCount + 1] = {};
    int rows_[kArticleCount + 1] = {};
};

struct ContentStore {
    ArticleStore articles;
    std::string_view menuTitle[kMenuSlots + 1];
    int menuEnabled[kMenuSlots + 1] = {};
    int menuSelected[kMenuSlots + 1] = {};
    std::string_view issueTitle;
    std::string_view tickerText[kTickerTexts + 1];
    std::string_view introScrollText;
    std::string_view introLines[kIntroLines + 1];
    size_t psidSize[kTuneCount + 1] = {};
    size_t xmSize[kModuleCount + 1] = {};
};

// Puts the issue's values into every table.
void fillContent(ContentStore& content, const IssueBundle& issue);

}  // namespace quarnex
