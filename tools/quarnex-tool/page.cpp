// `quarnex-tool page`: renders the reader screen with one article through the magazine's
// own reader frame (panel, menus, page, scroll bar, ticker) and writes it to a PNG file.
#include "app/headless_magazine.h"
#include "display/frame_output.h"
#include "issue/bundle.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/issue_option.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace quarnex::tool {
namespace {

int run(const Invocation& args)
{
    int article = 0;
    const std::string& which = args.operands()[0];
    const std::optional<int> top = args.number("top", 0, std::numeric_limits<int>::max(), 0);
    const std::optional<int> skin = args.number("skin", 1, 2, 1);
    if (!top || !skin)
        return kUsage;
    const auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), article);
    if (ec != std::errc() || end != which.data() + which.size() || article < 1 || article > kArticleCount)
        return args.usageError("ARTICLE must be a number from 1 to 20, not '" + which + "'");
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o OUT.png");

    const ChosenIssue chosen = chooseIssue(args);
    if (!chosen.bundle)
        return args.fail("the issue in '" + args.text("issue") + "' has errors");
    const IssueBundle& issue = *chosen.bundle;
    HeadlessMagazine headless(issue);
    Magazine& magazine = headless.magazine;
    magazine.startUp();
    magazine.enterReader();
    magazine.showArticle(article, *top, *skin);
    // The reader's first frame of a page settles its offset (a page shorter than the screen
    // sits 5 pixels lower from then on); the second frame is the page as the reader shows it.
    magazine.stepReaderFrame();
    magazine.stepReaderFrame();

    // writeFramePng prints its own reason on failure.
    if (!writeFramePng(output, magazine.frame().data(), kFrameWidth, kFrameHeight))
        return args.fail("cannot write '" + output + "'");
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {0, "top", "N", "the first line shown, counted from 0 (default 0); a line past the\nlast page shows the last page"},
    {0, "skin", "1|2", "the skin: 1 Grunge, 2 Carbon (default 1)"},
    {0, "issue", "DIR", "compile the issue folder DIR instead of the built-in issue"},
    {'o', "output", "OUT.png", "the PNG file to write (800 x 600)"},
};

}  // namespace

const CommandSpec kPageCommand = {
    "page", "ARTICLE", 1, 1, "render the reader screen with an article to a PNG file",
    "Draws the reader screen with article ARTICLE (1..20) from line N exactly as the\n"
    "magazine shows it, and writes it to a PNG file.",
    kOptions, run,
};

}  // namespace quarnex::tool
