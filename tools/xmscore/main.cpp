// xmscore: compiles a module score into an XM file.
//   xmscore SCORE OUTPUT.xm
// Problems are printed as "file:line: message"; the output is written only without errors.
#include "tools/xmscore/xmscore.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xmscore SCORE OUTPUT.xm\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "xmscore: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const quarnex::xmscore::CompileResult result = quarnex::xmscore::compileScore(text, argv[1]);
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    if (!result.errors.empty())
        return 1;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.image.data()), std::streamsize(result.image.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "xmscore: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
