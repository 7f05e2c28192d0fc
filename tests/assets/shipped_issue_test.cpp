/*
 * Checks the shipped issue against values written down here, so an asset edit that changes one of
 * them fails a test. The bundle returned by shippedIssue() goes first through the general check in
 * expectBundleShape; the other tests then read its titles, the codes of articles 1 to
 * kArticleCount and the intro scroll text. They only read the bundle, so their order does not
 * matter.
 */
#include "tests/assets/bundle_shape.h"

#include <algorithm>
#include <set>

namespace quarnex {
namespace {

TEST(ShippedIssue, HasTheShapeOfEveryIssue)
{
    expectBundleShape(shippedIssue());
}

TEST(ShippedIssue, TitlesAreTheMagazinesOwn)
{
    const IssueBundle& bundle = shippedIssue();
    EXPECT_EQ(bundle.issueTitle, "QUARNEX ISSUE 50");
    // Slot 0 is never read, because the loop starts at 1. Slot 18 is null: that title is not
    // fixed, so the checks after the loop ask for its prefix and at least one character more.
    const char* titles[] = {
        "", "> Monthly Chart", "> Monthly Overview", "> Group Of The Month", "> Group Release Stats",
        "> Yearly Stats", "> Yearly Overview", "> Group Of The Year", "> Alltime Stats", "> Alltime Overview",
        "Help", "> This Issues Editorial", "Rules", "> Credits For The Charts", "> Letters To The Editor",
        "> This Issues Music", "> Interview with you?", "> Standard ISO Rules 2011!", nullptr,
        "> New ISO/DOX rules Status!", "> Article here",
    };
    for (int i = 1; i <= 20; ++i) {
        if (titles[i]) {
            EXPECT_EQ(bundle.menuTitle[i], titles[i]);
        }
    }
    EXPECT_TRUE(bundle.menuTitle[18].starts_with("> Interview with "));
    EXPECT_GT(bundle.menuTitle[18].size(), std::string_view("> Interview with ").size());
}

TEST(ShippedIssue, ArticlesUseTheShippedCodesAndShapes)
{
    const IssueBundle& bundle = shippedIssue();
    const std::string_view colours = "123456789ABCDEFGHIJKLMNOPQRSTU";
    int longLines = 0, onePage = 0, longest = 0;
    for (int a = 1; a <= kArticleCount; ++a) {
        SCOPED_TRACE("article " + std::to_string(a));
        const ArticleAsset& article = bundle.articles[a];
        EXPECT_TRUE(article.lines[0].text.empty());
        // Row 0 must be empty, so 34 rows leave 33 after it, the page size used below.
        onePage += article.rowCount == 34;
        longest = std::max(longest, article.rowCount);
        for (int row = 0; row < article.rowCount; ++row) {
            const ArticleLineAsset& line = article.lines[row];
            EXPECT_NE(std::string_view("01248").find(line.marker), std::string_view::npos) << row;
            for (int k = 0; k < 80; ++k) {
                EXPECT_NE(colours.find(line.colour[k]), std::string_view::npos) << row;
                EXPECT_TRUE(line.font[k] == '1' || line.font[k] == '2') << row;
            }
            longLines += line.text.size() > 80;
        }
    }
    // Group Release Stats stays the long read: the longest article, over ten pages of 33 rows.
    EXPECT_EQ(bundle.articles[4].rowCount, longest);
    EXPECT_GT(bundle.articles[4].rowCount, 10 * 33);
    EXPECT_GE(onePage, 1);
    EXPECT_GE(longLines, 1);
}

TEST(ShippedIssue, ScrollTextHasFivePausesAndNoOtherLowerCase)
{
    const std::string_view text = shippedIssue().introScrollText;
    int pauses = 0;
    for (char c : text) {
        // Only 'a' passes as a lower-case letter, and each one counts as a pause; 'b' to 'z' fail.
        pauses += c == 'a';
        EXPECT_FALSE(c >= 'b' && c <= 'z') << c;
    }
    EXPECT_EQ(pauses, 5);
}

}  // namespace
}  // namespace quarnex
