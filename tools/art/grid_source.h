// Pixel maps written as text: directive lines, then blocks of a header line ": KEY ..." and a
// fixed number of grid rows. The font and label sources are written this way.
#pragma once

#include "issue/diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::art {

struct GridLine {
    std::string_view text;
    int number = 0;  // line in the file, from 1
};

struct GridBlock {
    GridLine header;                    // the ": ..." line
    std::vector<std::string_view> words;  // its words after the colon
    std::vector<GridLine> rows;
};

struct GridSource {
    std::vector<GridLine> directives;   // non-empty lines outside blocks that are not comments
    std::vector<GridBlock> blocks;
};

// Splits text into directives and blocks. Outside a block, empty lines and lines starting
// with "#" are comments. A block takes the rows that follow its header up to the next empty
// line, header or end of file. Directives may come only before the first block.
GridSource readGridSource(std::string_view text, const std::string& file, issue::Diagnostics& diagnostics);

// A whole decimal number, or false.
bool parseNumber(std::string_view word, int& value);

}  // namespace quarnex::art
