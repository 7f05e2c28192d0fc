// quarnex-gen tunes: compiles a tune's score into a PSID file with our music routine.
#include "platform/files.h"
#include "tools/gen/commands.h"
#include "tools/sidsong/assemble.h"
#include "tools/sidsong/compile.h"

#include <cstdio>
#include <string>

namespace quarnex::gen {
namespace {

using namespace quarnex::sidsong;

// Takes a score through reading, parsing, compiling and assembling, and then reports the playing
// time of its songs. One diagnostics list is shared by these steps, and each step after parsing
// runs only while it holds no error. File and assembler problems are added to the same list, so
// they are reported in the same way as mistakes in the score.
constexpr OptionSpec kOptions[] = {
    {'o', "output", "TUNE.sid", "the PSID file to write (needed)"},
    {0, "asm", "TUNE.s", "also write the tune's assembly source"},
};

int run(const Invocation& invocation)
{
    const std::string& scorePath = invocation.operands()[0];
    const std::string output = invocation.text("output");
    const std::string assemblyPath = invocation.text("asm");
    if (output.empty())
        return invocation.usageError("missing -o TUNE.sid");
    std::string text, error;
    if (!readTextFile(scorePath, kMaxSourceBytes, text, error))
        return invocation.fail(error);

    issue::Diagnostics diagnostics;
    const Score score = parseScore(scorePath, text, diagnostics);
    const CompiledTune tune = diagnostics.hasErrors() ? CompiledTune{} : compileScore(score, diagnostics);
    // The source is written before the assembler runs, so it is there to look at even when
    // assembling fails.
    if (!diagnostics.hasErrors() && !assemblyPath.empty() && !writeFile(assemblyPath, bytesOf(tune.assembly), error))
        diagnostics.error(scorePath, 1, 0, error);
    if (!diagnostics.hasErrors()) {
        const std::string problem = assemble(tune.assembly, score.load, output);
        // Assembler problems are attached to the load line, since the load address sets how much
        // room the tune has.
        if (!problem.empty())
            diagnostics.error(scorePath, score.loadLine, 0, problem);
    }
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    for (size_t s = 0; s < tune.songs.size(); ++s) {
        // At 50 frames a second a minute has 3000 frames: 4525 frames are 1 minute and 1525 / 50 =
        // 30.5 seconds, printed as 1:30.50.
        const int frames = tune.songs[s].frames;
        std::printf("%s: song %zu goes round after %d:%05.2f (%d rows, %d frames)\n", output.c_str(), s + 1,
                    frames / 3000, (frames % 3000) / 50.0, tune.songs[s].rows, frames);
    }
    return kSuccess;
}

}  // namespace

const CommandSpec kTunesCommand = {
    "tunes",
    "SCORE.txt",
    1,
    1,
    "compile a tune's score into a PSID file",
    "Compiles a tune's score into a PSID file with our music routine, and prints how long\n"
    "each song plays before it goes round.",
    kOptions,
    run,
};

}  // namespace quarnex::gen
