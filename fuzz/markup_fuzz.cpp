// Feeds any bytes to the article markup and manifest parsers; every output row must keep the
// shape the reader relies on, a file gives a bounded number of diagnostics whatever it holds,
// and a UTF-8 byte-order mark in front changes nothing.
#include "issue/manifest.h"
#include "issue/markup.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace quarnex::issue;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A file's own diagnostics and the one line that counts those left unsaid.
constexpr size_t kMostPerFile = Diagnostics::kPerFile + 1;

bool sameRows(const Article& a, const Article& b)
{
    if (a.rows.size() != b.rows.size())
        return false;
    for (size_t r = 0; r < a.rows.size(); ++r)
        if (a.rows[r].text != b.rows[r].text || a.rows[r].colour != b.rows[r].colour ||
            a.rows[r].font != b.rows[r].font)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Diagnostics diagnostics;
    const Article article = parseArticle(source, "fuzz.txt", diagnostics);
    if (article.rows.empty() || article.rows.back().text != kEndLine)
        std::abort();
    for (const ArticleRow& row : article.rows)
        if (row.colour.size() != 80 || row.font.size() != 80)
            std::abort();
    if (diagnostics.all().size() > kMostPerFile)
        std::abort();
    // One mark is dropped, so only one is taken off here: a second would be text.
    if (source.starts_with(kByteOrderMark) && !source.substr(kByteOrderMark.size()).starts_with(kByteOrderMark)) {
        Diagnostics withoutMark;
        if (!sameRows(article, parseArticle(source.substr(kByteOrderMark.size()), "fuzz.txt", withoutMark)) ||
            withoutMark.all().size() != diagnostics.all().size())
            std::abort();
    }
    parseManifest(source, "issue.txt", diagnostics);
    if (diagnostics.all().size() > 2 * kMostPerFile)
        std::abort();
    return 0;
}
