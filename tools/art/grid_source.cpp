/*
 * Splits a text into settings and drawn blocks in one pass, with one flag for whether the current
 * line belongs to a block. The result holds string views, not copies, so the text has to outlive
 * it.
 */
#include "tools/art/grid_source.h"

#include "platform/text.h"

#include <charconv>

namespace quarnex::art {

bool parseNumber(std::string_view word, int& value)
{
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" reads 12 but is refused
    // because ptr falls short of end.
    return !word.empty() && error == std::errc() && ptr == end;
}

GridSource readGridSource(std::string_view text, const std::string& file, issue::Diagnostics& diagnostics)
{
    GridSource source;
    LineCursor cursor(text);
    std::string_view line;
    bool inBlock = false;
    while (cursor.next(line)) {
        const GridLine current{line, cursor.number()};
        if (line.starts_with(':')) {
            GridBlock block;
            block.header = current;
            block.words = splitWords(line.substr(1));
            source.blocks.push_back(std::move(block));
            inBlock = true;
        } else if (line.find_first_not_of(' ') == std::string_view::npos) {
            inBlock = false;
        } else if (inBlock) {
            // Inside a block a leading '#' is a grid row, as this test comes before the one for
            // comments.
            source.blocks.back().rows.push_back(current);
        } else if (!line.starts_with('#')) {
            if (!source.blocks.empty())
                diagnostics.error(file, current.number, 1, "settings belong before the first ':' block");
            else
                source.directives.push_back(current);
        }
    }
    return source;
}

}  // namespace quarnex::art
