// The shipped articles as an editor's tools see them: no row of any article breaks a word.
#include "issue/issue.h"

#include <gtest/gtest.h>

namespace quarnex::issue {
namespace {

TEST(ShippedText, NoArticleSplitsAWord)
{
    Diagnostics diagnostics;
    loadIssue("assets", diagnostics);
    EXPECT_FALSE(diagnostics.hasErrors());
    for (const Diagnostic& d : diagnostics.all())
        EXPECT_EQ(d.message.find("split across"), std::string::npos) << formatDiagnostic(d);
}

}  // namespace
}  // namespace quarnex::issue
