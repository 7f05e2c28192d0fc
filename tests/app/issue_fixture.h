// A small in-memory issue for the reader's tests: articles built line by line.
#pragma once

#include "issue/bundle.h"

#include <deque>
#include <string>
#include <vector>

namespace quarnex::testing {

struct FixtureLine {
    std::string text;
    std::string colour = std::string(80, '1');
    std::string font = std::string(80, '1');
    char marker = '0';
};

class IssueFixture {
public:
    IssueFixture() : bundle{}, lines_(kArticleCount + 1) {}

    // Sets article n to the given lines, followed by an "<END>" line unless withEnd is false.
    void setArticle(int n, std::vector<FixtureLine> lines, bool withEnd = true)
    {
        if (withEnd)
            lines.push_back(FixtureLine{"<END>"});
        std::vector<ArticleLineAsset>& assets = lines_[n];
        assets.clear();
        for (const FixtureLine& line : lines)
            assets.push_back({keep(line.text), keep(line.colour), keep(line.font), line.marker});
        bundle.articles[n] = {assets.data(), static_cast<int>(assets.size())};
    }

    // count lines "line 1", "line 2", ... after a blank row 0, with the given marker on each.
    void setNumberedArticle(int n, int count, char marker = '0')
    {
        std::vector<FixtureLine> lines(1);
        for (int i = 1; i < count; ++i)
            lines.push_back({"line " + std::to_string(i), std::string(80, '1'), std::string(80, '1'), marker});
        setArticle(n, lines);
    }

    std::string_view keep(std::string s) { return strings_.emplace_back(std::move(s)); }

    IssueBundle bundle;

private:
    std::vector<std::vector<ArticleLineAsset>> lines_;
    std::deque<std::string> strings_;
};

}  // namespace quarnex::testing
