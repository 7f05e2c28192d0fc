// An issue compiled while the program runs: the same tables the build compiles in, held in
// memory behind the IssueBundle the magazine reads.
#pragma once

#include "issue/bundle.h"
#include "issue/issue.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace quarnex::issue {

class CompiledIssue {
public:
    // Takes an issue that loaded without errors.
    explicit CompiledIssue(Issue issue);
    CompiledIssue(const CompiledIssue&) = delete;
    CompiledIssue& operator=(const CompiledIssue&) = delete;

    // Views into this object; valid while it lives.
    const IssueBundle& bundle() const { return bundle_; }
    const Issue& issue() const { return issue_; }

private:
    Issue issue_;
    std::vector<ArticleLineAsset> lines_[kArticleCount + 1];
    IssueBundle bundle_{};
};

// Compiles the issue folder dir; every problem goes to diagnostics. Null when there was an
// error.
std::unique_ptr<CompiledIssue> compileIssueFolder(const std::filesystem::path& dir, Diagnostics& diagnostics);

}  // namespace quarnex::issue
