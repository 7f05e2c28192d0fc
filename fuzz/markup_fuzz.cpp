// Feeds any bytes to the article markup and manifest parsers; every output row must keep the
// shape the reader relies on.
#include "issue/manifest.h"
#include "issue/markup.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    quarnex::issue::Diagnostics diagnostics;
    const quarnex::issue::Article article = quarnex::issue::parseArticle(source, "fuzz.txt", diagnostics);
    if (article.rows.empty() || article.rows.back().text != quarnex::issue::kEndLine)
        std::abort();
    for (const quarnex::issue::ArticleRow& row : article.rows)
        if (row.colour.size() != 80 || row.font.size() != 80)
            std::abort();
    quarnex::issue::parseManifest(source, "issue.txt", diagnostics);
    return 0;
}
