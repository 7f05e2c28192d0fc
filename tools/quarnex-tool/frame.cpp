// `quarnex-tool frame`: runs the magazine headless on its virtual clock and writes the intro
// frame shown a given time after the opening fades, with the issue's own font, texts and tune.
#include "app/headless_magazine.h"
#include "display/frame_output.h"
#include "issue/bundle.h"
#include "platform/decimal.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/issue_option.h"

#include <cstdio>

namespace quarnex::tool {
namespace {

constexpr double kLongestIntro = 600;  // seconds

int run(const Invocation& args)
{
    // 0 is the first intro frame, so the range starts at 0 itself.
    double at = 0;
    if (args.has("at")) {
        const std::string value = args.text("at");
        if (!parseDecimal(value, at) || !(at >= 0 && at <= kLongestIntro))
            return args.usageError("--at takes a number of seconds from 0 to 600, not '" + value + "'");
    }
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o OUT.png");

    const ChosenIssue chosen = chooseIssue(args);
    if (!chosen.bundle)
        return args.fail("the issue in '" + args.text("issue") + "' has errors");
    const IssueBundle& issue = *chosen.bundle;
    HeadlessMagazine headless(issue);
    Magazine& magazine = headless.magazine;
    KeyStates& keys = headless.keys;

    // The hook runs after each present, before the intro repaints its backdrop, so the frame
    // buffer still holds the frame just shown. Once it is written, Escape is tapped every
    // other frame until the magazine has left the intro and then the reader.
    double introStart = -1;
    bool written = false;
    bool ok = true;
    bool escapeDown = false;
    magazine.setFrameHook([&] {
        if (written) {
            escapeDown ? keys.keyUp(kKeyEscape) : keys.keyDown(kKeyEscape);
            escapeDown = !escapeDown;
            return;
        }
        if (magazine.driverState().introFrameStart <= 0)
            return;
        if (introStart < 0)
            introStart = magazine.driverState().introFrameStart;
        if (magazine.driverState().introFrameStart - introStart + 1e-9 < at)
            return;
        ok = writeFramePng(output, magazine.frame().data(), kFrameWidth, kFrameHeight);
        written = true;
    });
    magazine.run();
    // writeFramePng prints its own reason on failure.
    if (!written || !ok)
        return args.fail("cannot write '" + output + "'");
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {0, "at", "SECONDS", "the moment of the intro, counted from its first frame after the\nopening fades (default 0, at most 600)"},
    {0, "issue", "DIR", "compile the issue folder DIR instead of the built-in issue"},
    {'o', "output", "OUT.png", "the PNG file to write (800 x 600)"},
};

}  // namespace

const CommandSpec kFrameCommand = {
    "frame",
    "",
    0,
    0,
    "render the intro at a given moment to a PNG file",
    "Runs the magazine without a window on its own clock and writes the intro frame shown\n"
    "SECONDS after the opening fades, with the issue's intro font, texts and tune, to a\n"
    "PNG file.",
    kOptions,
    run,
};

}  // namespace quarnex::tool
