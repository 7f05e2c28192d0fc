// quarnex-tool pack DIR -o FILE: writes a copy of the quarnex program that carries the
// compiled issue of DIR, so that the issue ships as one file; with --web, a copy of the
// single-file web page that carries it; with --issue-file, the compiled issue alone.
#include "platform/program_file.h"
#include "issue/compiled_issue.h"
#include "issue/cp437.h"
#include "issue/issue_file.h"
#include "issue/issue_image.h"
#include "issue/packed_program.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

// 2^30 bytes. The limit matters because readFile loads the whole program into memory.
constexpr size_t kMaxProgramBytes = size_t(1) << 30;

// The quarnex program to copy when none is named: the one installed beside this quarnex-tool
// ("quarnex.exe" beside "quarnex-tool.exe"), else the one built with it, app/quarnex of the
// build folder that holds tools/quarnex-tool/quarnex-tool. Empty when there is neither.
fs::path programBesideTool()
{
    const fs::path tool = programFile();
    if (tool.empty())
        return {};
    const fs::path name = "quarnex" + tool.extension().string();
    const fs::path folder = tool.parent_path();
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec))
        return folder / name;
    if (folder.filename() == "quarnex-tool" && folder.parent_path().filename() == "tools") {
        const fs::path built = folder.parent_path().parent_path() / "app" / name;
        if (fs::is_regular_file(built, ec))
            return built;
    }
    return {};
}

// The element of the single-file page that holds the carried issue, in base64: empty in the
// page as built, read by the page at its start.
constexpr std::string_view kIssueElement = "<script id=\"issue\" type=\"application/octet-stream\">";
constexpr std::string_view kElementEnd = "</script>";

std::string base64(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        const uint32_t group = uint32_t(bytes[at]) << 16 | (left > 1 ? uint32_t(bytes[at + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[at + 2]) : 0);
        text += kDigits[group >> 18];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// Code-page-437 text as the UTF-8 text of an HTML element.
std::string htmlText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            issue::appendUtf8(escaped, issue::cp437ToUnicode(uint8_t(c)));
    }
    return escaped;
}

// The text of the element that opens with open, if there is one before the issue element,
// replaced by text.
void replaceText(std::string& page, std::string_view open, std::string_view close, const std::string& text)
{
    const size_t issue = page.find(kIssueElement);
    const size_t start = page.find(open);
    if (start == std::string::npos || start > issue)
        return;
    const size_t content = start + open.size();
    const size_t end = page.find(close, content);
    if (end != std::string::npos && end < issue)
        page.replace(content, end - content, text);
}

// The page with payload as the content of its issue element, replacing any issue it carried
// before, and the issue's title as the page's and its start screen's. False when the page has
// not exactly one issue element.
bool packPage(std::string_view page, std::span<const uint8_t> payload, std::string_view title, std::string& packed)
{
    const size_t start = page.find(kIssueElement);
    if (start == std::string_view::npos || page.find(kIssueElement, start + 1) != std::string_view::npos)
        return false;
    const size_t content = start + kIssueElement.size();
    const size_t end = page.find(kElementEnd, content);
    if (end == std::string_view::npos)
        return false;
    packed.reserve(page.size() + payload.size() / 3 * 4 + 4);
    packed.assign(page.substr(0, content));
    packed += base64(payload);
    packed += page.substr(end);
    replaceText(packed, "<title>", "</title>", htmlText(title));
    replaceText(packed, "<p id=\"issue-name\">", "</p>", htmlText(title));
    return true;
}

// The file to copy: named by --page or --program, else the page installed beside this
// quarnex-tool ("quarnex-onefile.html") or the program found by programBesideTool.
fs::path sourceFile(const Invocation& args, bool web)
{
    const char* option = web ? "page" : "program";
    if (args.has(option))
        return args.text(option);
    const fs::path tool = programFile();
    if (tool.empty())
        return {};
    return web ? tool.parent_path() / "quarnex-onefile.html" : programBesideTool();
}

// Prints the diagnostics of compiling dir; null when it has errors.
std::unique_ptr<issue::CompiledIssue> compileReporting(const std::string& dir)
{
    issue::Diagnostics diagnostics;
    std::unique_ptr<issue::CompiledIssue> compiled = issue::compileIssueFolder(dir, diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    return compiled;
}

// --issue-file: the compiled issue alone, which the installed magazine opens.
int writeIssueFile(const Invocation& args, const std::string& dir, const std::string& output)
{
    if (args.has("web") || args.has("program") || args.has("page"))
        return args.usageError("--issue-file writes the issue alone; it takes no --web, --program or --page");
    const std::unique_ptr<issue::CompiledIssue> compiled = compileReporting(dir);
    if (!compiled)
        return args.fail("the issue in '" + dir + "' has errors; nothing was written");
    const std::vector<uint8_t> bytes = issue::issueFileBytes(compiled->issue());
    std::string error;
    if (!writeFile(output, bytes, error, 0666))
        return args.fail(error);
    if (output != "-")
        std::printf("%s: an issue file carrying \"%s\" (%zu bytes); open it with quarnex %s\n", output.c_str(),
                    std::string(compiled->bundle().issueTitle).c_str(), bytes.size(), output.c_str());
    return kSuccess;
}

int run(const Invocation& args)
{
    const std::string dir = args.operands()[0];
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o FILE");
    const bool web = args.has("web");
    if (args.has("issue-file"))
        return writeIssueFile(args, dir, output);
    if (web ? args.has("program") : args.has("page"))
        return args.usageError(web ? "--program is for a packed program; name the page with --page FILE"
                                   : "--page names the web page to copy; it needs --web");
    const fs::path program = sourceFile(args, web);
    std::error_code ec;
    if (!args.has(web ? "page" : "program") && !fs::is_regular_file(program, ec))
        return args.fail(web ? "there is no quarnex-onefile.html beside quarnex-tool to copy; name one with --page FILE"
                             : "there is no quarnex program beside quarnex-tool, nor in its build folder, to copy; "
                               "name one with --program FILE");
    if (fs::equivalent(program, output, ec))
        return args.fail("'" + output + "' is the program to copy; write the packed program to another file");

    const std::unique_ptr<issue::CompiledIssue> compiled = compileReporting(dir);
    if (!compiled)
        return args.fail("the issue in '" + dir + "' has errors; nothing was written");

    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFile(program, kMaxProgramBytes, bytes, error))
        return args.fail(error);
    std::vector<uint8_t> packed;
    if (web) {
        std::string page;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!packPage(text, issue::issueWithTrailer(issue::encodeIssueImage(compiled->issue())),
                      compiled->bundle().issueTitle, page))
            return args.fail("'" + program.string() + "' is not the single-file quarnex page (quarnex-onefile.html)");
        packed.assign(page.begin(), page.end());
    } else if (!issue::packProgram(bytes, issue::encodeIssueImage(compiled->issue()), packed, error)) {
        return args.fail("'" + program.string() + "' is " + error);
    }
    OutputFile file;
    if (!file.open(output, error) || !file.write(packed) || !file.commit(web ? 0666 : 0777, error))
        return args.fail(error.empty() ? "cannot write '" + output + "'" : error);
    // Written to standard output, the summary would become part of the program.
    if (output != "-")
        std::printf("%s: %s, carrying \"%s\" (%zu bytes)\n", output.c_str(), program.filename().string().c_str(),
                    std::string(compiled->bundle().issueTitle).c_str(), packed.size());
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {'o', "output", "FILE", "the program (with --web, the page) to write"},
    {0, "program", "QUARNEX", "the quarnex program to copy (default: the one beside\n"
                              "quarnex-tool, or in a build folder app/quarnex)"},
    {0, "web", "", "write the single-file web page instead, which a browser opens\n"
                   "from a disk or any web server"},
    {0, "issue-file", "", "write the compiled issue alone (an issue file, .qnx), which\n"
                          "the installed quarnex opens: quarnex FILE"},
    {0, "page", "FILE", "with --web, the quarnex-onefile.html to copy (default: the one\n"
                        "beside quarnex-tool; make web writes build-web/quarnex-onefile.html)"},
};

}  // namespace

const CommandSpec kPackCommand = {
    "pack", "ISSUE_DIR", 1, 1, "write one program (or web page) that carries an issue",
    "Compiles the issue in ISSUE_DIR and writes a copy of the quarnex program that carries\n"
    "it: run the copy and it shows that issue, with no other file and no compiler. An issue\n"
    "the program carried before is replaced. With --web the copy is of the single-file web\n"
    "page, for an archive to host. With --issue-file it writes the issue alone, for the\n"
    "installed quarnex to open. A damaged copy says so and does not start.",
    kOptions, run,
};

}  // namespace quarnex::tool
