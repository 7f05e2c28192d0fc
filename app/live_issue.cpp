#include "app/live_issue.h"

#include "issue/compiled_issue.h"

namespace quarnex {

LiveIssue::LiveIssue(std::filesystem::path dir, Report report) : dir_(std::move(dir)), report_(std::move(report)) {}

LiveIssue::~LiveIssue() = default;

std::unique_ptr<LiveIssue> LiveIssue::open(const std::filesystem::path& dir, Report report, double now)
{
    std::unique_ptr<LiveIssue> live(new LiveIssue(dir, std::move(report)));
    live->current_ = live->compile(now);
    if (!live->current_)
        return nullptr;
    return live;
}

const IssueBundle& LiveIssue::bundle() const
{
    return current_->bundle();
}

std::unique_ptr<issue::CompiledIssue> LiveIssue::compile(double now)
{
    issue::Diagnostics diagnostics;
    issue::Issue loaded = issue::loadIssue(dir_, diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all())
        report_(issue::formatDiagnostic(d));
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
    if (changedAt_ < 0 || now - changedAt_ < kSettleSeconds)
        return;
    changedAt_ = -1;
    std::unique_ptr<issue::CompiledIssue> next = compile(now);
    if (!next) {
        report_("quarnex: " + dir_.string() + " has errors; the last good issue stays on screen");
        return;
    }
    magazine.replaceIssue(next->bundle());
    current_ = std::move(next);
    report_("quarnex: " + dir_.string() + " reloaded");
}

}  // namespace quarnex
