// Problems found in source files (an issue's, and the generators' scores, tables and
// templates), each tied to a file, line and column.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarnex::issue {

struct Diagnostic {
    std::string file;
    int line = 1;
    int column = 1;  // 0 when the message is about the whole line
    std::string message;
    bool warning = false;
};

// "file:line:col: message", or "file:line: message" about a whole line, with "warning: "
// before the message of a warning.
std::string formatDiagnostic(const Diagnostic& diagnostic);

// Keeps at most kPerFile diagnostics of a file and kPerRun in all; past either bound, one
// last diagnostic says how many more were left unsaid, so a file of garbage gives a screenful,
// not millions of lines.
class Diagnostics {
public:
    static constexpr int kPerFile = 20;
    static constexpr int kPerRun = 200;

    void error(const std::string& file, int line, int column, std::string message);
    void warning(const std::string& file, int line, int column, std::string message);
    bool hasErrors() const { return errorCount_ > 0; }
    // Every error, kept or left unsaid.
    int errorCount() const { return errorCount_; }
    const std::vector<Diagnostic>& all() const { return all_; }

private:
    struct Unsaid {
        size_t at = 0;  // the diagnostic in all_ that counts them
        int count = 0;
        bool errors = false;
    };
    void add(Diagnostic diagnostic);
    void leaveUnsaid(Unsaid& unsaid, const Diagnostic& diagnostic, const std::string& where);

    std::vector<Diagnostic> all_;
    std::map<std::string, int, std::less<>> perFile_;
    std::map<std::string, Unsaid, std::less<>> unsaidInFile_;
    std::optional<Unsaid> unsaidInRun_;
    int kept_ = 0;
    int errorCount_ = 0;
};

// The diagnostics of one file, for a reader that tells the line of a problem but not its
// column: each message is about the whole line.
class FileDiagnostics {
public:
    FileDiagnostics(Diagnostics& diagnostics, std::string file)
        : diagnostics_(diagnostics), file_(std::move(file))
    {
    }

    void error(int line, std::string message) { diagnostics_.error(file_, line, 0, std::move(message)); }
    void warning(int line, std::string message) { diagnostics_.warning(file_, line, 0, std::move(message)); }
    int errorCount() const { return diagnostics_.errorCount(); }

private:
    Diagnostics& diagnostics_;
    std::string file_;
};

}  // namespace quarnex::issue
