// Feeds any bytes to the readers of a carried issue: the ELF image end and trailer of a
// program file, and the compiled issue image. A decoded issue must have the shape the
// magazine relies on.
#include "issue/issue_image.h"
#include "issue/packed_program.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quarnex::issue;
    const std::span<const uint8_t> bytes(data, size);
    const CarriedIssue carried = findCarriedIssue(bytes);
    if (carried.status == CarriedIssue::Status::kFound && carried.image.size() > size)
        std::abort();
    Issue issue;
    std::string error;
    if (decodeIssueImage(bytes, issue, error)) {
        for (int a = 1; a <= quarnex::kArticleCount; ++a)
            for (const ArticleRow& row : issue.articles[a].rows)
                if (row.colour.size() != 80 || row.font.size() != 80)
                    std::abort();
        if (issue.skins[1].pixels.size() != 800u * 600u || issue.introScrollText.size() != 920u)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
