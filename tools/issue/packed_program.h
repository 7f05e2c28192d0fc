// A program file that carries a compiled issue. The issue image (issue_image.h) is appended
// after the executable image, followed by a 24-byte trailer: "QRNXPACK", the issue image's
// size (u64) and CRC-32 (u32), and the trailer version (u32), little-endian. The end of the
// executable image is read from its ELF (Linux) or PE (Windows) headers, so a payload that
// lost its trailer is still seen as damaged rather than mistaken for a program without an
// issue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnex::issue {

constexpr size_t kTrailerSize = 24;

// Reads size bytes at offset into out; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t size)>;

// The size of the executable image an ELF or PE file describes: every header, segment,
// section and table in it. Nothing when the file is neither or its headers point past
// fileSize.
std::optional<uint64_t> executableImageEnd(uint64_t fileSize, const ReadAt& read);

struct CarriedIssue {
    enum class Status {
        kNone,     // a plain program
        kFound,    // image holds the issue image, its checksum verified
        kDamaged,  // something follows the program, but not an intact issue; problem says what
                   // is wrong with it ("its checksum does not match")
    };
    Status status = Status::kNone;
    std::vector<uint8_t> image;
    std::string problem;
};

CarriedIssue findCarriedIssue(uint64_t fileSize, const ReadAt& read);
CarriedIssue findCarriedIssue(std::span<const uint8_t> file);
// Reads the program file at path; an unreadable file is damaged.
CarriedIssue readCarriedIssue(const std::filesystem::path& program);

// The program with issueImage as its carried issue, replacing any issue it carried before.
// False with the reason when program is neither ELF nor PE.
bool packProgram(std::span<const uint8_t> program, std::span<const uint8_t> issueImage, std::vector<uint8_t>& packed,
                 std::string& error);

}  // namespace quarnex::issue
