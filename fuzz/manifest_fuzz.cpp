// Feeds any bytes to the issue manifest parser: it must not crash, and the same bytes must give
// the same manifest and the same count of diagnostics, whatever the parser saw before.
#include "issue/manifest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool same(const quarnex::issue::Entry& a, const quarnex::issue::Entry& b)
{
    return a.value == b.value && a.line == b.line && a.column == b.column;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quarnex::issue;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Diagnostics first, second;
    const Manifest a = parseManifest(source, "issue.txt", first);
    const Manifest b = parseManifest(source, "issue.txt", second);
    if (first.all().size() != second.all().size() || !same(a.title, b.title) || !same(a.release, b.release) ||
        a.scroll.size() != b.scroll.size())
        std::abort();
    for (int i = 1; i <= quarnex::kArticleCount; ++i)
        if (!same(a.article[i], b.article[i]) || !same(a.menuTitle[i], b.menuTitle[i]))
            std::abort();
    return 0;
}
