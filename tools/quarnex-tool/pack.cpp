// quarnex-tool pack DIR -o FILE: writes a copy of the quarnex program that carries the
// compiled issue of DIR, so that the issue ships as one file.
#include "platform/platform.h"
#include "issue/compiled_issue.h"
#include "issue/issue_image.h"
#include "issue/packed_program.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <cstdio>
#include <filesystem>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxProgramBytes = size_t(1) << 30;

// The quarnex program installed beside this quarnex-tool ("quarnex.exe" beside
// "quarnex-tool.exe").
fs::path programBesideTool()
{
    const fs::path tool = programFile();
    return tool.empty() ? fs::path() : tool.parent_path() / ("quarnex" + tool.extension().string());
}

int run(const Invocation& args)
{
    const std::string dir = args.operands()[0];
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o FILE");
    const fs::path program = args.has("program") ? fs::path(args.text("program")) : programBesideTool();
    std::error_code ec;
    if (!args.has("program") && !fs::is_regular_file(program, ec))
        return args.fail("there is no quarnex program beside quarnex-tool to copy; name one with --program FILE");
    if (fs::equivalent(program, output, ec))
        return args.fail("'" + output + "' is the program to copy; write the packed program to another file");

    issue::Diagnostics diagnostics;
    const std::unique_ptr<issue::CompiledIssue> compiled = issue::compileIssueFolder(dir, diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    if (!compiled)
        return args.fail("the issue in '" + dir + "' has errors; nothing was written");

    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFile(program, kMaxProgramBytes, bytes, error))
        return args.fail(error);
    std::vector<uint8_t> packed;
    if (!issue::packProgram(bytes, issue::encodeIssueImage(compiled->issue()), packed, error))
        return args.fail("'" + program.string() + "' is " + error);
    OutputFile file;
    if (!file.open(output, error) || !file.write(packed) || !file.commit(0777, error))
        return args.fail(error.empty() ? "cannot write '" + output + "'" : error);
    std::printf("%s: %s, carrying \"%s\" (%zu bytes)\n", output.c_str(), program.filename().string().c_str(),
                std::string(compiled->bundle().issueTitle).c_str(), packed.size());
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {'o', "output", "FILE", "the program to write"},
    {0, "program", "QUARNEX", "the quarnex program to copy (default: the one beside\n"
                              "quarnex-tool)"},
};

}  // namespace

const CommandSpec kPackCommand = {
    "pack", "ISSUE_DIR", 1, 1, "write one program that carries an issue",
    "Compiles the issue in ISSUE_DIR and writes a copy of the quarnex program that carries\n"
    "it: run the copy and it shows that issue, with no other file and no compiler. An issue\n"
    "the program carried before is replaced.",
    kOptions, run,
};

}  // namespace quarnex::tool
