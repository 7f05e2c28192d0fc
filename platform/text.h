// The text toolbox of every reader of plain-text sources (the manifest and articles,
// the generators' scores, tables and templates): blanks trimmed, text split, lines walked.
#pragma once

#include <string_view>
#include <vector>

namespace quarnex {

// Space, tab, carriage return, line feed, vertical tab and form feed.
inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

// The text without blanks at either end.
std::string_view trim(std::string_view text);

// The parts between separators, empty ones included: "a||b" gives "a", "", "b".
std::vector<std::string_view> split(std::string_view text, char separator);

// The runs of non-blank characters.
std::vector<std::string_view> splitWords(std::string_view text);

// The text without a UTF-8 byte-order mark at its start; Windows editors write one.
std::string_view withoutByteOrderMark(std::string_view text);

// Walks a text line by line, counting from 1, without the "\n" or "\r\n" endings.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    // The next line, or false at the end of the text.
    bool next(std::string_view& line);
    // The number of the line next() gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    int number_ = 0;
};

}  // namespace quarnex
