// An issue folder shown live: compiled when the magazine starts, then watched; a change that
// compiles cleanly replaces the issue in the running magazine, one that does not is reported
// and the last good issue stays on screen, with its first errors in a panel over the picture
// until the next good save.
#pragma once

#include "platform/file_watch.h"
#include "app/error_panel.h"
#include "app/magazine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quarnex {

namespace issue {
class CompiledIssue;
}

class LiveIssue {
public:
    // Receives each line to show the editor: file:line:col: messages and what was done.
    using Report = std::function<void(const std::string& line)>;

    // Compiles the issue in dir. Null when it has errors; every message goes to report.
    static std::unique_ptr<LiveIssue> open(const std::filesystem::path& dir, Report report, double now);
    ~LiveIssue();

    const IssueBundle& bundle() const;
    // Between two frames: when a file of the issue changed and has stayed unchanged for a
    // moment, compiles the folder again and, if that succeeds, shows it in magazine.
    void update(Magazine& magazine, double now);

    // How long the files must stay unchanged before they are compiled, so that a save in
    // several steps is read once, whole.
    static constexpr double kSettleSeconds = 0.2;

private:
    LiveIssue(std::filesystem::path dir, Report report);
    // Compiles the folder and watches what it read; null on errors, which are then in errors.
    std::unique_ptr<issue::CompiledIssue> compile(double now, std::vector<std::string>& errors);

    std::filesystem::path dir_;
    Report report_;
    FileWatch watch_;
    ErrorPanel panel_;
    std::unique_ptr<issue::CompiledIssue> current_;
    double changedAt_ = -1;  // when the last unhandled change was seen, -1 when none
};

}  // namespace quarnex
