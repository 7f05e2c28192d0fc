// Finds rows that break a word in two, as a hand-wrapped source does when its lines were cut at
// a fixed column instead of between words.
#include "issue/markup.h"

#include <algorithm>
#include <set>

namespace quarnex::issue {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The letters at the end of a row that ends in a letter, or empty.
std::string_view lastFragment(std::string_view text)
{
    size_t start = text.size();
    while (start > 0 && isLetter(text[start - 1]))
        --start;
    return text.substr(start);
}

// The letters at the start of a row after its indentation.
std::string_view firstFragment(std::string_view text)
{
    const size_t start = std::min(text.find_first_not_of(' '), text.size());
    size_t end = start;
    while (end < text.size() && isLetter(text[end]))
        ++end;
    return text.substr(start, end - start);
}

bool known(const std::vector<std::string>& words, const std::string& word)
{
    return std::binary_search(words.begin(), words.end(), word);
}

}  // namespace

std::vector<std::string> vocabulary(const std::vector<const Article*>& articles)
{
    // Words touching a row break are left out: they may be the fragments being looked for.
    std::set<std::string> words;
    for (const Article* article : articles) {
        const std::vector<ArticleRow>& rows = article->rows;
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string_view text = rows[r].text;
            if (text.starts_with(kEndLine))
                continue;
            const bool breaksAfter = !text.empty() && isLetter(text.back()) && r + 1 < rows.size() &&
                                     !firstFragment(rows[r + 1].text).empty();
            const bool breaksBefore = r > 0 && !rows[r - 1].text.empty() && isLetter(rows[r - 1].text.back()) &&
                                      !firstFragment(text).empty();
            const size_t firstStart = std::min(text.find_first_not_of(' '), text.size());
            size_t i = 0;
            while (i < text.size()) {
                while (i < text.size() && !isLetter(text[i]))
                    ++i;
                const size_t start = i;
                while (i < text.size() && isLetter(text[i]))
                    ++i;
                if (i == start)
                    break;
                if ((breaksBefore && start == firstStart) || (breaksAfter && i == text.size()))
                    continue;
                words.insert(lower(text.substr(start, i - start)));
            }
        }
    }
    return {words.begin(), words.end()};
}

void checkSplitWords(const Article& article, const std::vector<std::string>& words, Diagnostics& diagnostics)
{
    const std::vector<ArticleRow>& rows = article.rows;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const std::string_view text = rows[r].text;
        const std::string_view next = rows[r + 1].text;
        if (text.empty() || !isLetter(text.back()) || next.starts_with(kEndLine))
            continue;
        const bool atEdge = text.size() >= size_t(kColumns) && isLetter(text[size_t(kColumns) - 1]) &&
                            !next.empty() && isLower(next[0]);
        const std::string tail = lower(lastFragment(text));
        const std::string_view head = firstFragment(next);
        const bool joinsToWord = !head.empty() && isLower(head[0]) && known(words, tail + lower(head)) &&
                                 (!known(words, tail) || !known(words, lower(head)));
        if (atEdge || joinsToWord)
            diagnostics.warning(article.file, rows[r + 1].line, 1,
                                "a word seems split across two lines: \"" + std::string(lastFragment(text)) + "\" / \"" +
                                    std::string(head) + "\"; wrap the paragraph with %wrap ... %end");
    }
}

}  // namespace quarnex::issue
