/*
 * Turns an Issue into the bytes of a stand-alone file and opens such a file again. Writing encodes
 * the image and adds the trailer; opening goes from the simplest test to the fullest: signature,
 * trailer, then field-by-field decoding. Each failure fills error and returns null, so a
 * CompiledIssue is built only from an issue that decoded completely.
 */
#include "issue/issue_file.h"

#include "issue/issue_image.h"
#include "issue/packed_program.h"
#include "platform/files.h"

#include <algorithm>
#include <string_view>

namespace quarnex::issue {

std::vector<uint8_t> issueFileBytes(const Issue& issue)
{
    return issueWithTrailer(encodeIssueImage(issue));
}

std::unique_ptr<CompiledIssue> openIssueFile(const std::filesystem::path& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readFile(path, size_t(kMaxIssueImage) + kTrailerSize, bytes, error))
        return nullptr;
    const std::string damaged = "the issue file '" + path.string() + "' is damaged: ";
    // An issue file starts with the compiled issue's signature.
    static constexpr std::string_view kSignature = "QRNXISSU";
    // Tested before the trailer, so that a file of another kind gets its own message instead of
    // being called damaged.
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        error = "'" + path.string() + (bytes.empty() ? "' is empty, not an issue file" : "' is not an issue file");
        return nullptr;
    }
    const CarriedIssue carried = findIssueWithTrailer(bytes);
    if (carried.status != CarriedIssue::Status::kFound) {
        error = damaged + carried.problem;
        return nullptr;
    }
    Issue decoded;
    std::string problem;
    if (!decodeIssueImage(carried.image, decoded, problem)) {
        error = damaged + problem;
        return nullptr;
    }
    return std::make_unique<CompiledIssue>(std::move(decoded));
}

}  // namespace quarnex::issue
