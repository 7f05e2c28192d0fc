/*
 * Loads small fixture articles into a PageView and reads back the line count and the character,
 * colour, font and marker of single cells. The first load fills the content store from the
 * fixture, so every article has to be set before it; later articles go through view.loadArticle.
 * Reusing one view is deliberate where a test looks at what the previous article leaves behind.
 */
#include "tests/app/page_harness.h"

#include <gtest/gtest.h>

namespace quarnex {
namespace {

using testing::FixtureLine;

TEST(LoadArticleTest, LineCountFromTheEndLineAndPageBackAtTop)
{
    testing::PageHarness page;
    page.issue.setNumberedArticle(3, 36);
    page.issue.setArticle(5, {{""}, {"a"}}, false);  // no END line
    page.issue.setArticle(6, {{""}, {"<END>"}, {"<END> and more"}, {"after"}}, false);
    // Values other than zero, so that the checks below prove the load resets them.
    page.reader.topLine = 7;
    page.reader.scrollOffset = 9;
    page.load(3);
    EXPECT_EQ(page.reader.lineCount, 36);
    EXPECT_EQ(page.reader.topLine, 0);
    EXPECT_EQ(page.reader.scrollOffset, 0);

    page.view.loadArticle(5);
    EXPECT_EQ(page.reader.lineCount, 4999) << "an article without an END line";

    page.view.loadArticle(6);
    EXPECT_EQ(page.reader.lineCount, 2) << "a later END line replaces the count";
    EXPECT_EQ(page.view.viewChar(3, 1), 'a') << "rows after an END line are still loaded";
}

TEST(LoadArticleTest, CharactersFillColumnsOneToEighty)
{
    testing::PageHarness page;
    std::string longLine;
    // The remainder keeps the characters between '!' and 'z', and the first 80 all differ, so a
    // shifted column cannot pass unnoticed.
    for (int i = 0; i < 153; ++i)
        longLine += static_cast<char>('!' + i % 90);
    page.issue.setArticle(1, {{""}, {longLine}, {"ab\xDB"}});
    page.load(1);

    for (int c = 1; c <= 80; ++c)
        ASSERT_EQ(page.view.viewChar(1, c), static_cast<uint8_t>(longLine[c - 1])) << "column " << c;
    EXPECT_EQ(page.view.viewChar(1, 0), kNoCharacter);
    // A byte above 127 must come back as 219, not as a negative char.
    EXPECT_EQ(page.view.viewChar(2, 3), 0xDB);
    EXPECT_EQ(page.view.viewChar(2, 4), kNoCharacter);
    EXPECT_EQ(page.view.viewChar(0, 1), kNoCharacter);
}

TEST(LoadArticleTest, ColourCodesAndFontDigits)
{
    // Digits give their own value and letters count on from 'A' = 10, so 'K' is 20 and 'V', the
    // last valid code, is 31. Everything else falls back to colour 1.
    const struct {
        char code;
        int colour;
    } colours[] = {{'1', 1}, {'9', 9}, {'A', 10}, {'K', 20}, {'U', 30}, {'V', 31},
                   {'W', 1}, {'a', 1}, {'v', 1}, {'0', 1}, {' ', 1}, {'\xC4', 1}};
    // A digit stands for itself, including 0 and 3 to 9, and other characters give 0.
    const struct {
        char digit;
        int font;
    } fonts[] = {{'1', 1}, {'2', 2}, {'0', 0}, {'3', 3}, {'9', 9}, {'x', 0}, {' ', 0}};

    std::string colourLine, fontLine;
    for (const auto& c : colours)
        colourLine += c.code;
    for (const auto& f : fonts)
        fontLine += f.digit;
    testing::PageHarness page;
    page.issue.setArticle(2, {{""}, {"text", colourLine, fontLine, '4'}});
    page.load(2);

    for (size_t i = 0; i < std::size(colours); ++i)
        EXPECT_EQ(page.view.viewColour(1, int(i) + 1), colours[i].colour) << "code '" << colours[i].code << "'";
    for (size_t i = 0; i < std::size(fonts); ++i)
        EXPECT_EQ(page.view.viewFont(1, int(i) + 1), fonts[i].font) << "digit '" << fonts[i].digit << "'";
    EXPECT_EQ(page.view.viewColour(1, 0), 1) << "column 0 has no code";
    EXPECT_EQ(page.view.viewFont(1, 0), 0);
    EXPECT_EQ(page.view.viewColour(1, 13), 1) << "past the colour line";
    EXPECT_EQ(page.view.viewFont(1, 8), 0) << "past the font line";
    EXPECT_EQ(page.view.viewMarker(1), "4");
}

TEST(LoadArticleTest, RowsAfterTheEndAreEmptyAndTheEndRowKeepsTheOldArticle)
{
    testing::PageHarness page;
    page.issue.setArticle(1, {{""}, {"first", std::string(80, 'C'), std::string(80, '2'), '8'}, {"second"}});
    page.issue.setArticle(2, {{""}});
    page.load(1);
    page.view.loadArticle(2);

    EXPECT_EQ(page.reader.lineCount, 1);
    // Leftover text here cannot show, because drawing stops at lineCount. Rules are drawn beyond
    // the count, which is why the marker has to be cleared.
    EXPECT_EQ(page.view.viewChar(1, 1), 'f') << "the END row's cells are not rewritten";
    EXPECT_EQ(page.view.viewMarker(1), "") << "but its rule, which would show, is gone";
    EXPECT_EQ(page.view.viewChar(2, 1), kNoCharacter);
    EXPECT_EQ(page.view.viewColour(2, 1), 1);
    EXPECT_EQ(page.view.viewFont(2, 1), 0);
    EXPECT_EQ(page.view.viewMarker(2), "");
}

}  // namespace
}  // namespace quarnex
