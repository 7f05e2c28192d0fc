// The article markup: UTF-8 text, one source line per article line, with styles for colour,
// face and rule (assets/README.md describes it for editors).
#pragma once

#include "issue/diagnostics.h"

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
    int line = 0;  // the source line it came from, for messages
};

// The rows of an article, ending with the END row.
struct Article {
    std::string file;
    std::vector<ArticleRow> rows;
};

// Compiles one article's markup; problems are reported against fileName.
Article parseArticle(std::string_view source, const std::string& fileName, Diagnostics& diagnostics);

// Warnings for rows that seem to break a word in two: a row whose 80th character is a letter
// followed by a row that begins with a lower-case letter, or a row ending in a letter whose last
// fragment and the next row's first fragment make a word that the issue's text uses elsewhere
// while the fragment on its own is not one. `words` is that vocabulary (lower case); empty, it
// limits the check to the first kind.
void checkSplitWords(const Article& article, const std::vector<std::string>& words, Diagnostics& diagnostics);
// The lower-case words of the articles' text, sorted, for checkSplitWords.
std::vector<std::string> vocabulary(const std::vector<const Article*>& articles);

}  // namespace quarnex::issue
