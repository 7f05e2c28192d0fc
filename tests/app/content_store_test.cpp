/*
 * Checks what fillContent carries from an issue bundle into a ContentStore: articles, menu
 * entries, texts and the sizes of tunes and modules. Each test prepares a bundle through an
 * IssueFixture, fills a store created on the heap and reads the result back. Articles are read as
 * at(row, article), with both counted from 1. Filling the same store again must leave nothing of
 * the earlier content behind, which the tests provoke with a shorter second article and a menu
 * selection set beforehand.
 */
#include "app/content_store.h"
#include "tests/app/issue_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

TEST(FillContentTest, ArticlesRowByRowUpToTheirEndLine)
{
    testing::IssueFixture issue;
    issue.setArticle(1, {{""}, {"Hello", std::string(80, 'A'), std::string(80, '2'), '8'}});
    // The length includes the end line: with 40, the last text is in row 39 and "<END>" in row 40.
    issue.setNumberedArticle(20, 40, '1');
    auto content = std::make_unique<ContentStore>();
    fillContent(*content, issue.bundle);

    const ArticleStore& articles = content->articles;
    EXPECT_EQ(articles.at(1, 1).text, "Hello");
    EXPECT_EQ(articles.at(1, 1).colour, std::string(80, 'A'));
    EXPECT_EQ(articles.at(1, 1).font, std::string(80, '2'));
    EXPECT_EQ(articles.at(1, 1).marker, "8");
    EXPECT_EQ(articles.at(2, 1).text, "<END>");
    EXPECT_EQ(articles.at(2, 1).marker, "0");
    EXPECT_TRUE(articles.at(3, 1).text.empty());
    EXPECT_TRUE(articles.at(3, 1).marker.empty());
    EXPECT_EQ(articles.at(39, 20).text, "line 39");
    EXPECT_EQ(articles.at(40, 20).text, "<END>");
    // Samples both ends of the table, so a fill that counted articles from 0 would show up.
    for (int row : {0, 1, 5000})
        EXPECT_TRUE(articles.at(row, 0).text.empty()) << "column 0 is never filled";
    EXPECT_TRUE(articles.at(0, 7).colour.empty()) << "an article the issue lacks stays empty";
}

TEST(FillContentTest, AFillLeavesEveryRowAfterTheEndLineEmpty)
{
    testing::IssueFixture issue;
    issue.setNumberedArticle(2, 50);
    auto content = std::make_unique<ContentStore>();
    fillContent(*content, issue.bundle);
    // The second fill is shorter, so rows 11 to 50 still hold the first article unless the fill
    // clears them. Row 50 held the old end line.
    issue.setNumberedArticle(2, 10);
    fillContent(*content, issue.bundle);
    EXPECT_EQ(content->articles.at(10, 2).text, "<END>");
    EXPECT_TRUE(content->articles.at(11, 2).text.empty());
    EXPECT_TRUE(content->articles.at(50, 2).text.empty());
    EXPECT_TRUE(content->articles.at(49, 2).marker.empty());
}

TEST(FillContentTest, AnArticleLongerThanTheTableKeepsRowsUpTo5000)
{
    testing::IssueFixture issue;
    // Longer than the table by 1000 rows; the last row must hold ordinary text, not an end line
    // moved up to fit.
    issue.setNumberedArticle(4, 6000);
    auto content = std::make_unique<ContentStore>();
    fillContent(*content, issue.bundle);
    EXPECT_EQ(content->articles.at(5000, 4).text, "line 5000");
}

TEST(FillContentTest, MenusTextsAndSizes)
{
    testing::IssueFixture issue;
    IssueBundle& bundle = issue.bundle;
    bundle.issueTitle = "QUARNEX ISSUE 50";
    for (int i = 1; i <= 20; ++i) {
        bundle.menuTitle[i] = issue.keep("> Entry " + std::to_string(i));
        // Three entries are switched off so that the flags are seen to be copied one by one, not
        // set for every title present.
        bundle.menuEnabled[i] = i != 16 && i != 19 && i != 20;
    }
    for (int i = 1; i <= kTickerTexts; ++i)
        bundle.tickerText[i] = issue.keep("ticker " + std::to_string(i));
    bundle.introScrollText = "WELCOME";
    bundle.introLines[2] = "*QUARNEX*";
    for (int i = 1; i <= kTuneCount; ++i)
        bundle.tunes[i].size = 1000 + i;
    for (int i = 1; i <= kModuleCount; ++i)
        bundle.modules[i].size = 150000 + i;

    auto content = std::make_unique<ContentStore>();
    // A selection left from before; the fill must clear it and select entry 11 alone.
    content->menuSelected[3] = 1;
    fillContent(*content, bundle);

    EXPECT_EQ(content->issueTitle, "QUARNEX ISSUE 50");
    // Runs over all slots, including those past the 20 the bundle sets, which must come out
    // disabled and unselected.
    for (int i = 1; i <= kMenuSlots; ++i) {
        EXPECT_EQ(content->menuTitle[i], bundle.menuTitle[i]);
        EXPECT_EQ(content->menuEnabled[i], i <= 20 && i != 16 && i != 19 && i != 20) << "entry " << i;
        EXPECT_EQ(content->menuSelected[i], i == 11) << "entry " << i;
    }
    EXPECT_TRUE(content->menuTitle[21].empty());
    EXPECT_EQ(content->tickerText[5], "ticker 5");
    EXPECT_EQ(content->introScrollText, "WELCOME");
    EXPECT_EQ(content->introLines[2], "*QUARNEX*");
    EXPECT_EQ(content->psidSize[12], 1012u);
    EXPECT_EQ(content->xmSize[4], 150004u);
}

}  // namespace
}  // namespace quarnex
