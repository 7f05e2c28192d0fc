// `quarnex-tool page`: renders the reader screen with one article through the magazine's
// own reader frame (panel, menus, page, scroll bar, ticker) and writes it to a PNG file.
#include "app/magazine.h"
#include "assets/bundle.h"
#include "display/display.h"
#include "platform/platform.h"
#include "sid/sid.h"
#include "tools/quarnex-tool/commands.h"
#include "xm/xm.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace quarnex::tool {
namespace {

constexpr std::string_view kPageUsage = "ARTICLE [--top N] [--skin 1|2] [--issue shipped|test] -o out.png";

bool parseInt(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "quarnex-tool page: %s\nusage: quarnex-tool page %.*s\n", message.c_str(),
                 int(kPageUsage.size()), kPageUsage.data());
    return 2;
}

}  // namespace

int runPage(Arguments args)
{
    int article = 0, top = 0, skin = 1;
    std::string issueName = "shipped", output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--top" || arg == "--skin" || arg == "--issue" || arg == "-o") {
            if (!hasValue)
                return fail("missing value after " + std::string(arg));
            const std::string_view value = args[++i];
            if (arg == "--top" && !parseInt(value, top))
                return fail("--top needs a line number, not '" + std::string(value) + "'");
            if (arg == "--skin" && (!parseInt(value, skin) || (skin != 1 && skin != 2)))
                return fail("--skin must be 1 or 2");
            if (arg == "--issue") {
                issueName = value;
                if (issueName != "shipped" && issueName != "test")
                    return fail("--issue must be 'shipped' or 'test'");
            }
            if (arg == "-o")
                output = value;
        } else if (article == 0) {
            if (!parseInt(arg, article) || article < 1 || article > kArticleCount)
                return fail("ARTICLE must be a number from 1 to 20, not '" + std::string(arg) + "'");
        } else {
            return fail("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (article == 0)
        return fail("missing ARTICLE (1..20)");
    if (output.empty())
        return fail("missing -o out.png");

    const IssueBundle& issue = issueName == "test" ? testIssue() : shippedIssue();
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display(clock, keys);
    HeadlessQueuedWaveOut sidDevice(clock);
    HeadlessLoopingWaveOut xmDevice(clock);
    SidPlayer sid(sidDevice, showStderrErrorBox);
    XmPlayer xm(xmDevice);
    Magazine magazine({clock, keys, display, sid, xm}, issue);
    magazine.startUp();
    magazine.enterReader();
    magazine.showArticle(article, top, skin);
    magazine.drawReaderFrame();

    if (!writeFramePng(output, magazine.frame().data(), kFrameWidth, kFrameHeight)) {
        std::fprintf(stderr, "quarnex-tool page: cannot write '%s'\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace quarnex::tool
