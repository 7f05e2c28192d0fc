/*
 * Compiles an issue folder and swaps the result into a running magazine. open() makes the first
 * compile; update(), called between frames, waits for the files to settle, then compiles again and
 * either replaces the issue or shows the errors over the picture. Both go through compile(), which
 * also renews the watched files, and current_ keeps the shown bundle alive.
 */
#include "app/live_issue.h"

#include "issue/compiled_issue.h"

#include <algorithm>

namespace quarnex {

LiveIssue::LiveIssue(std::filesystem::path dir, Report report) : dir_(std::move(dir)), report_(std::move(report)) {}

LiveIssue::~LiveIssue() = default;

std::unique_ptr<LiveIssue> LiveIssue::open(const std::filesystem::path& dir, Report report, double now)
{
    std::unique_ptr<LiveIssue> live(new LiveIssue(dir, std::move(report)));
    std::vector<std::string> errors;
    live->current_ = live->compile(now, errors);
    if (!live->current_)
        return nullptr;
    return live;
}

const IssueBundle& LiveIssue::bundle() const
{
    return current_->bundle();
}

std::unique_ptr<issue::CompiledIssue> LiveIssue::compile(double now, std::vector<std::string>& errors)
{
    issue::Diagnostics diagnostics;
    issue::Issue loaded = issue::loadIssue(dir_, diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all()) {
        const std::string line = issue::formatDiagnostic(d);
        report_(line);
        // The panel names files inside the folder as the editor's folder has them, each error
        // once.
        const std::string folder = dir_.string();
        // The separator test keeps sibling folders out: with folder mag, mag/a:3 becomes a:3, but
        // mag2/a:3 stays whole.
        const bool inside = line.starts_with(folder) && line.size() > folder.size() &&
                            (line[folder.size()] == '/' || line[folder.size()] == '\\');
        const std::string shown = inside ? line.substr(folder.size() + 1) : line;
        if (!d.warning && std::find(errors.begin(), errors.end(), shown) == errors.end())
            errors.push_back(shown);
    }
    // Whatever the outcome, the files this attempt read are the ones to watch: a fix to any
    // of them is the next change to try.
    watch_.watch(loaded.inputs, now);
    if (diagnostics.hasErrors())
        return nullptr;
    return std::make_unique<issue::CompiledIssue>(std::move(loaded));
}

void LiveIssue::update(Magazine& magazine, double now)
{
    if (watch_.changed(now))
        changedAt_ = now;
    // Each change restarts the wait: changes seen at 1.0 and 1.1 compile no earlier than 1.3.
    if (changedAt_ < 0 || now - changedAt_ < kSettleSeconds)
        return;
    // Cleared before compiling, so a folder with errors is not compiled again until another
    // change.
    changedAt_ = -1;
    std::vector<std::string> errors;
    std::unique_ptr<issue::CompiledIssue> next = compile(now, errors);
    if (!next) {
        report_("quarnex: " + dir_.string() + " has errors; the last good issue stays on screen");
        panel_.show("The issue has errors. The last good one stays on screen until you save a fix:", errors);
        magazine.setOverlay(&panel_);
        return;
    }
    panel_.hide();
    magazine.setOverlay(nullptr);
    // The old issue must outlive this call, which compares its tunes and modules with the new
    // ones; the assignment below then frees it.
    magazine.replaceIssue(next->bundle());
    current_ = std::move(next);
    report_("quarnex: " + dir_.string() + " reloaded");
}

}  // namespace quarnex
