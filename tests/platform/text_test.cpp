// The text toolbox every source reader shares: what trim, split and the line cursor give at the
// edges (blank ends, empty parts, Windows line ends, a last line without its end).
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quarnex {
namespace {

using Parts = std::vector<std::string_view>;

TEST(Text, TrimTakesBlanksFromBothEnds)
{
    // The six ASCII blanks go. The last case ends in C2 A0, the UTF-8 no-break space, and both
    // bytes stay, so trim must not treat these bytes above 0x7F as blanks.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"  a b  ", "a b"},
        {"\ta\r", "a"},
        {"x", "x"},
        {"a\xC2\xA0", "a\xC2\xA0"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(trim(text), trimmed) << '"' << text << '"';
}

TEST(Text, SplitKeepsEmptyPartsAndSplitWordsDropsThem)
{
    EXPECT_EQ(split("a|b", '|'), (Parts{"a", "b"}));
    // Each separator adds a part: three bars give four parts, and both the empty one between two
    // bars and the one after the last bar are kept.
    EXPECT_EQ(split("a||b|", '|'), (Parts{"a", "", "b", ""}));
    EXPECT_EQ(split("", '|'), (Parts{""}));
    EXPECT_EQ(splitWords("  tempo\t6  3 "), (Parts{"tempo", "6", "3"}));
    EXPECT_EQ(splitWords(" \t "), Parts{});
}

TEST(Text, LineCursorCountsLinesWithoutTheirEnds)
{
    const struct {
        std::string_view text;
        Parts lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
        {"\n\nthree", {"", "", "three"}},
    };
    for (const auto& c : cases) {
        LineCursor cursor(c.text);
        Parts lines;
        for (std::string_view line; cursor.next(line);) {
            lines.push_back(line);
            EXPECT_EQ(cursor.number(), int(lines.size()));
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(Text, AByteOrderMarkIsDroppedOnlyAtTheStart)
{
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFtitle"), "title");
    EXPECT_EQ(withoutByteOrderMark("title\xEF\xBB\xBF"), "title\xEF\xBB\xBF");
    // Two of the mark's three bytes are not a mark and must come back untouched.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
}  // namespace quarnex
