/*
 * Turns cells of the page view into UTF-8 text, with a space for a cell that shows no character.
 */
#include "app/page_text.h"

#include "app/page_view.h"
#include "issue/cp437.h"

namespace quarnex {

bool showsCharacter(uint8_t code, int face)
{
    // A space, a control code and code 255 are blank cells.
    return (face == 1 || face == 2) && code > ' ' && code != 0xFF;
}

std::string characterText(uint8_t code)
{
    std::string text;
    issue::appendUtf8(text, issue::cp437ToUnicode(code));
    return text;
}

std::string viewLineText(const PageView& view, int row)
{
    std::string text;
    size_t kept = 0;
    for (int column = 1; column < kViewColumns; ++column) {
        const uint8_t code = view.viewChar(row, column);
        if (showsCharacter(code, view.viewFont(row, column))) {
            text += characterText(code);
            // kept counts bytes, since one character can take several in UTF-8. The final resize
            // cuts there, so a row of blanks gives an empty string.
            kept = text.size();
        } else {
            text += ' ';
        }
    }
    text.resize(kept);
    return text;
}

}  // namespace quarnex
