// A compiled issue as one block of bytes, for carrying it inside a program file.
//
// Little-endian throughout. "QRNXISSU", format version (u32), then the issue's fields in the
// order of Issue: texts as u32 length + bytes; each article as u32 row count and per row
// its text, colour and font strings and its marker byte; each image as u32 width, u32 height,
// width * height indices and 768 palette bytes; the distinct tune and module files as a
// table (u32 count, then name and u32 length + bytes each), followed by one u32 table index
// per tune and per module slot.
#pragma once

#include "issue/issue.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarnex::issue {

std::vector<uint8_t> encodeIssueImage(const Issue& issue);

// Reads an image made by encodeIssueImage. Every length is checked against what is left and
// every field against the limits of an issue; on any mismatch returns false with the reason.
bool decodeIssueImage(std::span<const uint8_t> bytes, Issue& issue, std::string& error);

}  // namespace quarnex::issue
