// The chart articles made entirely from the database (the monthly chart is a template, for its
// notes are written by hand), and the whole set of files the chart
// generator writes into an issue folder.
#pragma once

#include "tools/charts/facts.h"

#include <string>
#include <vector>

namespace quarnex::charts {

std::string groupReleaseStats(const Stats& stats);   // article 4
std::string yearlyStats(const Stats& stats);         // article 5
std::string alltimeStats(const Stats& stats);        // article 8
std::string alltimeOverview(const Stats& stats);     // article 9

struct OutputFile {
    std::string path;  // relative to the issue folder
    std::string text;
};

// Loads the database under ISSUE/charts and returns every article it makes: the generated ones
// and each template of ISSUE/charts/templates rendered into ISSUE/articles.
std::vector<OutputFile> renderIssue(const std::string& issueFolder, issue::Diagnostics& diagnostics);

}  // namespace quarnex::charts
