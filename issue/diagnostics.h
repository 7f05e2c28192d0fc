// Problems found in an issue's source files, each tied to a file, line and column.
#pragma once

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

class Diagnostics {
public:
    void error(const std::string& file, int line, int column, std::string message);
    void warning(const std::string& file, int line, int column, std::string message);
    bool hasErrors() const { return errorCount_ > 0; }
    const std::vector<Diagnostic>& all() const { return all_; }

private:
    std::vector<Diagnostic> all_;
    int errorCount_ = 0;
};

}  // namespace quarnex::issue
