// Code page 437, the character set of the magazine's texts, and UTF-8 decoding for the
// editable sources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnex::issue {

// The code-page-437 byte for a Unicode character, or nothing when the character has none.
// Codes 1..31 (the control-picture glyphs) are not offered: the reader cannot draw them.
std::optional<uint8_t> unicodeToCp437(char32_t c);

// The Unicode character that code-page-437 byte b shows.
char32_t cp437ToUnicode(uint8_t b);

// Appends c to out as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character at text[pos]; returns its length in bytes (1..4) and stores it
// in c, or returns 0 for a malformed sequence.
int decodeUtf8(std::string_view text, size_t pos, char32_t& c);

}  // namespace quarnex::issue
