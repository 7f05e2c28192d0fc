// The magazine's text tables, filled once at start-up from the compiled-in issue and
// read-only afterwards (except menuSelected).
#pragma once

#include "issue/bundle.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace quarnex {

constexpr int kArticleRows = 5001;  // rows 0..5000

// Articles with a job of their own: the page shown first, and those of the Help and Rules
// buttons.
constexpr int kFirstArticle = 11;
constexpr int kHelpArticle = 10;
constexpr int kRulesArticle = 12;

// Four parallel tables [line 0..5000][article 0..20]; the views point into the bundle.
struct ArticleStore {
    struct Entry {
        std::string_view text;
        std::string_view colour;
        std::string_view font;
        std::string_view marker;
    };
    std::unique_ptr<Entry[]> entries = std::make_unique<Entry[]>(kArticleRows * (kArticleCount + 1));

    Entry& at(int line, int article) { return entries[line * (kArticleCount + 1) + article]; }
    const Entry& at(int line, int article) const { return entries[line * (kArticleCount + 1) + article]; }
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
