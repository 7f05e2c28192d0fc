// Walks a text file line by line, counting from 1, without the "\n" or "\r\n" endings.
#pragma once

#include <string_view>

namespace quarnex::issue {

// The text without a UTF-8 byte-order mark at its start; Windows editors write one.
inline std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    // The next line, or false at the end of the text.
    bool next(std::string_view& line)
    {
        if (start_ >= text_.size())
            return false;
        size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(start_, end - start_);
        start_ = end + 1;
        ++number_;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return true;
    }
    // The number of the line next() gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    int number_ = 0;
};

}  // namespace quarnex::issue
