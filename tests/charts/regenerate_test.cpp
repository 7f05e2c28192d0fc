// The committed chart articles and rendered templates are exactly what the generator makes.
#include "tools/charts/articles.h"
#include "tests/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarnex::charts {
namespace {

TEST(ChartArticles, AreTheGeneratorsOutputByteForByte)
{
    std::vector<Problem> problems;
    const std::vector<OutputFile> files = renderIssue("assets", problems);
    for (const Problem& p : problems)
        ADD_FAILURE() << formatProblem(p);
    EXPECT_GE(files.size(), 6u);
    for (const OutputFile& f : files) {
        const std::string committed = testFileText("assets/" + f.path);
        EXPECT_TRUE(committed == f.text) << "assets/" << f.path << " differs; run `make assets`";
    }
}

}  // namespace
}  // namespace quarnex::charts
