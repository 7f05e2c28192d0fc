/*
 * Checks the bundle that testIssue() returns, first for the common shape and then for particular
 * articles: one of exactly a page, a long one, one below a page and one with a 153-character row.
 * Changing those articles means changing the numbers here.
 */
#include "tests/assets/bundle_shape.h"

namespace quarnex {
namespace {

TEST(TestIssueBundle, HasTheShapeOfEveryIssue)
{
    expectBundleShape(testIssue());
}

TEST(TestIssueBundle, HoldsTheArticlesThatEveryPageViewPathNeeds)
{
    const IssueBundle& bundle = testIssue();
    EXPECT_EQ(bundle.articles[1].rowCount, 34);      // exactly one page of 33 lines
    EXPECT_EQ(bundle.articles[4].rowCount, 841);
    EXPECT_LT(bundle.articles[7].rowCount, 34);
    const ArticleAsset& styles = bundle.articles[11];
    bool has153 = false;
    for (int row = 0; row < styles.rowCount; ++row)
        has153 = has153 || styles.lines[row].text.size() == 153;
    EXPECT_TRUE(has153);
    EXPECT_EQ(styles.lines[1].marker, '8');
    EXPECT_EQ(bundle.tunes[1].size, bundle.tunes[12].size);
    EXPECT_EQ(bundle.tunes[1].data, bundle.tunes[12].data);  // one file embedded once
}

}  // namespace
}  // namespace quarnex
