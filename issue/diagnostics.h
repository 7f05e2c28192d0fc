// Problems found in an issue's source files, each tied to a file, line and column.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarnex::issue {

struct Diagnostic {
    std::string file;
    int line = 1;
    int column = 1;
    std::string message;
    bool warning = false;
};

// "file:line:col: message", with "warning: " before the message of a warning.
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

}  // namespace quarnex::issue
