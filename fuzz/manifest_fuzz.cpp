// Feeds any bytes to the issue manifest parser: it must not crash, the same bytes must give
// the same manifest and the same count of diagnostics, whatever the parser saw before, the
// count stays bounded, and a UTF-8 byte-order mark in front changes nothing.
#include "issue/manifest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace quarnex::issue;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool same(const Entry& a, const Entry& b)
{
    return a.value == b.value && a.line == b.line && a.column == b.column;
}

bool sameManifest(const Manifest& a, const Manifest& b)
{
    if (!same(a.title, b.title) || !same(a.release, b.release) || a.scroll.size() != b.scroll.size())
        return false;
    for (int i = 1; i <= quarnex::kArticleCount; ++i)
        if (!same(a.article[i], b.article[i]) || !same(a.menuTitle[i], b.menuTitle[i]))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Diagnostics first, second;
    const Manifest a = parseManifest(source, "issue.txt", first);
    const Manifest b = parseManifest(source, "issue.txt", second);
    if (first.all().size() != second.all().size() || !sameManifest(a, b))
        std::abort();
    if (first.all().size() > size_t(Diagnostics::kPerFile) + 1)
        std::abort();
    // One mark is dropped, so only one is taken off here: a second would be text.
    if (source.starts_with(kByteOrderMark) && !source.substr(kByteOrderMark.size()).starts_with(kByteOrderMark)) {
        Diagnostics withoutMark;
        const Manifest c = parseManifest(source.substr(kByteOrderMark.size()), "issue.txt", withoutMark);
        if (withoutMark.all().size() != first.all().size() || !sameManifest(a, c))
            std::abort();
    }
    return 0;
}
