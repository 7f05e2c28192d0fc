#include "issue/diagnostics.h"

namespace quarnex::issue {

std::string formatDiagnostic(const Diagnostic& d)
{
    const std::string column = d.column > 0 ? ":" + std::to_string(d.column) : "";
    return d.file + ":" + std::to_string(d.line) + column + ": " + (d.warning ? "warning: " : "") + d.message;
}

void Diagnostics::error(const std::string& file, int line, int column, std::string message)
{
    ++errorCount_;
    add({file, line, column, std::move(message), false});
}

void Diagnostics::warning(const std::string& file, int line, int column, std::string message)
{
    add({file, line, column, std::move(message), true});
}

void Diagnostics::add(Diagnostic diagnostic)
{
    if (unsaidInRun_)
        return leaveUnsaid(*unsaidInRun_, diagnostic, "");
    if (kept_ == kPerRun) {
        // Assigned rather than emplaced: clang takes a nested struct with member initialisers
        // for not default-constructible inside its own class's optional.
        unsaidInRun_ = Unsaid{};
        return leaveUnsaid(*unsaidInRun_, diagnostic, "");
    }
    int& inFile = perFile_[diagnostic.file];
    if (inFile == kPerFile)
        return leaveUnsaid(unsaidInFile_[diagnostic.file], diagnostic, " in this file");
    ++inFile;
    ++kept_;
    all_.push_back(std::move(diagnostic));
}

// The first diagnostic left unsaid makes the one that counts them, at its place; later ones
// only raise the count.
void Diagnostics::leaveUnsaid(Unsaid& unsaid, const Diagnostic& diagnostic, const std::string& where)
{
    if (unsaid.count == 0) {
        unsaid.at = all_.size();
        all_.push_back({diagnostic.file, diagnostic.line, diagnostic.column, {}, true});
    }
    ++unsaid.count;
    unsaid.errors = unsaid.errors || !diagnostic.warning;
    Diagnostic& summary = all_[unsaid.at];
    summary.warning = !unsaid.errors;
    summary.message = std::to_string(unsaid.count) + " more problems" + where + " left unsaid";
}

}  // namespace quarnex::issue
