// The article markup: UTF-8 text, one source line per article line, with styles for colour,
// face and rule (assets/README.md describes it for editors).
#pragma once

#include "tools/issue/diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::issue {

constexpr int kColumns = 80;      // characters shown per line; colour and font lines are this long
constexpr int kMaxRows = 5000;    // rows of an article including its END line
constexpr std::string_view kEndLine = "<END>";

// One row of an article as the reader stores it: code page 437 text, 80 colour codes,
// 80 face digits and the rule style.
struct ArticleRow {
    std::string text;
    std::string colour;
    std::string font;
    char marker = '0';
};

// The rows of an article, ending with the END row.
struct Article {
    std::vector<ArticleRow> rows;
};

// Compiles one article's markup; problems are reported against fileName.
Article parseArticle(std::string_view source, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace quarnex::issue
