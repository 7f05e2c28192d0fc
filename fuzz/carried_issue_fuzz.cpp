// Feeds any bytes to the readers of a carried issue: the ELF image end and trailer of a
// program file, and the compiled issue image. A carried issue is the bytes just before the
// trailer at the end of the file, and an intact one there is found whatever the headers
// before it say; a decoded issue must have the shape the magazine relies on.
#include "issue/issue_image.h"
#include "issue/packed_program.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using namespace quarnex::issue;

void decode(std::span<const uint8_t> bytes)
{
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const CarriedIssue carried = findCarriedIssue(bytes);
    if (carried.status == CarriedIssue::Status::kFound) {
        if (carried.image.size() + kTrailerSize > size ||
            !std::equal(carried.image.begin(), carried.image.end(), data + size - kTrailerSize - carried.image.size()))
            std::abort();
        decode(carried.image);
    }
    if (size >= kTrailerSize) {
        uint64_t imageSize = 0;  // the trailer's u64 after its 8-byte magic, little-endian
        for (int i = 7; i >= 0; --i)
            imageSize = imageSize << 8 | data[size - kTrailerSize + 8 + size_t(i)];
        if (imageSize <= size - kTrailerSize &&
            findIssueWithTrailer(bytes.subspan(size - kTrailerSize - imageSize)).status == CarriedIssue::Status::kFound &&
            carried.status != CarriedIssue::Status::kFound)
            std::abort();
    }
    decode(bytes);
    return 0;
}
