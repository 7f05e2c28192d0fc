// sidsong: compiles a tune's score into a PSID file with our music routine.
//   sidsong SCORE.txt -o TUNE.sid [--asm TUNE.s]
#include "tools/sidsong/assemble.h"
#include "tools/sidsong/compile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace quarnex::sidsong;

int main(int argc, char** argv)
{
    std::string scorePath, output, assemblyPath;
    // An option counts only when a value follows it. Anything unexpected, such as a second score
    // path or a trailing "-o", clears both paths and ends the loop, which leads to the usage
    // message.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--asm" && i + 1 < argc)
            assemblyPath = argv[++i];
        else if (scorePath.empty() && !arg.starts_with("-"))
            scorePath = arg;
        else
            scorePath.clear(), output.clear(), i = argc;
    }
    if (scorePath.empty() || output.empty()) {
        std::fprintf(stderr, "usage: sidsong SCORE.txt -o TUNE.sid [--asm TUNE.s]\n");
        return 2;
    }
    std::ifstream in(scorePath);
    if (!in) {
        std::fprintf(stderr, "sidsong: cannot read '%s'\n", scorePath.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::vector<Diagnostic> errors;
    const Score score = parseScore(scorePath, text.str(), errors);
    // A score with parse errors isn't compiled, as its fields may hold half-read values.
    const CompiledTune tune = errors.empty() ? compileScore(score, errors) : CompiledTune{};
    // The assembly text is written before the assembler runs, so it is there to look at when
    // assembling fails.
    if (errors.empty() && !assemblyPath.empty() && !(std::ofstream(assemblyPath) << tune.assembly))
        errors.push_back({scorePath, 1, "cannot write '" + assemblyPath + "'"});
    if (errors.empty()) {
        // A non-empty string means failure, and it is reported at the score's load line.
        const std::string problem = assemble(tune.assembly, score.load, output);
        if (!problem.empty())
            errors.push_back({scorePath, score.loadLine, problem});
    }
    for (const Diagnostic& error : errors)
        std::fprintf(stderr, "%s\n", formatDiagnostic(error).c_str());
    if (!errors.empty())
        return 1;
    for (size_t s = 0; s < tune.songs.size(); ++s) {
        // Play calls come 50 a second, so 3000 make a minute: 4625 frames print as 1:32.50, from
        // 4625 / 3000 = 1 and 1625 / 50 = 32.5.
        const int frames = tune.songs[s].frames;
        std::printf("%s: song %zu goes round after %d:%05.2f (%d rows, %d frames)\n", output.c_str(), s + 1,
                    frames / 3000, (frames % 3000) / 50.0, tune.songs[s].rows, frames);
    }
    return 0;
}
