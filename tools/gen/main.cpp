// quarnex-gen: the generators that turn the sources into the files the build and the
// magazine use, one command each.
#include "tools/gen/commands.h"

namespace quarnex::gen {
namespace {

const CommandSpec* const kCommands[] = {
    &kFontsCommand,
    &kSkinsCommand,
    &kSkinBaseCommand,
    &kTunesCommand,
    &kModulesCommand,
    &kChartsCommand,
    &kIconsCommand,
    &kFixturesCommand,
    &kBundleCommand,
};

constexpr ProgramSpec kProgram = {
    "quarnex-gen",
    QUARNEX_VERSION,
    "The QUARNEX generators: fonts, skins, tunes, modules and chart articles from their\n"
    "sources, the test issue's music, and the compiled issue for the build.\n"
    "Problems in a source are shown as file:line: message.",
    kCommands,
};

}  // namespace
}  // namespace quarnex::gen

int main(int argc, char** argv)
{
    return quarnex::runProgram(quarnex::gen::kProgram, argc, argv);
}
