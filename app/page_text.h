// The open article's words as text, character for character as the reader shows them, for a
// page's text layer and the text edition.
#pragma once

#include <cstdint>
#include <string>

namespace quarnex {

class PageView;

// Whether a cell of the page shows its character: a code the glyph drawers paint, in one of
// the two faces.
bool showsCharacter(uint8_t code, int face);
// The character of code as text: its code-page-437 character in UTF-8.
std::string characterText(uint8_t code);
// Row of the open article in UTF-8, trailing blanks dropped.
std::string viewLineText(const PageView& view, int row);

}  // namespace quarnex
