#include "issue/diagnostics.h"

namespace quarnex::issue {

std::string formatDiagnostic(const Diagnostic& d)
{
    return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
           (d.warning ? "warning: " : "") + d.message;
}

void Diagnostics::error(const std::string& file, int line, int column, std::string message)
{
    all_.push_back({file, line, column, std::move(message), false});
    ++errorCount_;
}

void Diagnostics::warning(const std::string& file, int line, int column, std::string message)
{
    all_.push_back({file, line, column, std::move(message), true});
}

}  // namespace quarnex::issue
