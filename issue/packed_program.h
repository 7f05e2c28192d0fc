// A program file that carries a compiled issue. The issue image (issue_image.h) is appended
// after the executable image, followed by a 24-byte trailer: "QRNXPACK", the issue image's
// size (u64) and CRC-32 (u32), and the trailer version (u32), little-endian. The trailer is
// found from the end of the file, so headers the loader does not need may be damaged. A
// payload that lost its trailer is still seen as damaged: packing also marks the program's
// own image, and bytes after the executable image that its ELF (Linux) or PE (Windows)
// headers describe are a payload's remains.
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
// Far above any issue (four 64 MB modules at most), far below what memory allows.
constexpr uint64_t kMaxIssueImage = uint64_t(512) << 20;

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

// Whether packProgram wrote this running program. The mark lives in the program's image, so
// it outlives what later happens to its file: strip, a cut download, a start through the
// dynamic loader.
bool thisProgramWasPacked();
// The issue this running program carries, from its own file at program (empty when the
// system cannot say): as readCarriedIssue, and damaged when the program was packed but its
// file no longer carries an intact issue.
CarriedIssue readOwnCarriedIssue(const std::filesystem::path& program);

// An issue image followed by its trailer, as a packed program ends.
std::vector<uint8_t> issueWithTrailer(std::span<const uint8_t> issueImage);
// Bytes that hold an issue image and its trailer and nothing else (what a packed web page
// carries): found or damaged, never none.
CarriedIssue findIssueWithTrailer(std::span<const uint8_t> bytes);

// The program with issueImage as its carried issue, replacing any issue it carried before,
// and its packed mark set where it has one. False with the reason when program is neither
// ELF nor PE.
bool packProgram(std::span<const uint8_t> program, std::span<const uint8_t> issueImage, std::vector<uint8_t>& packed,
                 std::string& error);

}  // namespace quarnex::issue
