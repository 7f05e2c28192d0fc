/*
 * Cuts text into views without copying a character, so the caller's text must outlive the results.
 * The free functions keep no state, while LineCursor remembers where its next line starts and how
 * many lines it has given. Blanks mean the kBlanks set throughout.
 */
#include "platform/text.h"

namespace quarnex {

std::string_view trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // A last non-blank exists here because a first one was found; for " ab " the length is 2 - 1 +
    // 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// An empty text gives one empty part, and "a|" gives "a" and "".
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const size_t end = text.find_first_of(kBlanks, start);
        words.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

bool LineCursor::next(std::string_view& line)
{
    // A final "\n" starts no further line: "a\n" gives just "a".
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

}  // namespace quarnex
