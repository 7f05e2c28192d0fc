// `quarnex-tool page`: renders the reader screen with one article as the reader draws it
// (skin background, rules, page text, scroll bar) and writes it to a PNG file.
#include "app/content_store.h"
#include "app/page_view.h"
#include "assets/bundle.h"
#include "gfx/gfx.h"
#include "platform/platform.h"
#include "tools/quarnex-tool/commands.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarnex::tool {
namespace {

constexpr std::string_view kPageUsage = "ARTICLE [--top N] [--skin 1|2] [--issue shipped|test] -o out.png";

// A display that shows nothing: the page is rendered once and written to a file.
class StillDisplay final : public DisplayWindow {
public:
    void setDisplayOptions(int, std::string_view, int, int) override {}
    void setCloseOnEscape(int) override {}
    int openDisplay(std::string_view, int, int) override { return 1; }
    int presentFrame(const uint32_t*) override { return 1; }
    void closeDisplay() override {}
    int mouseX() const override { return 0; }
    int mouseY() const override { return 0; }
    int mouseLeft() const override { return 0; }
    int mouseRight() const override { return 0; }
    int wheelCount() const override { return 0; }
};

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

bool writePng(const std::string& path, const FrameBuffer& frame)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(kFrameWidth * 3);
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                const uint32_t pixel = frame.at(x, y);
                row[3 * x] = static_cast<png_byte>(pixel >> 16);
                row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
                row[3 * x + 2] = static_cast<png_byte>(pixel);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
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
    auto content = std::make_unique<ContentStore>();
    fillContent(*content, issue);
    auto skins = std::make_unique<Skins>();
    loadSkinImages(*skins, issue.skins[1], issue.skins[2]);
    composeSkinBackgrounds(*skins, 0, 0, kFrameWidth - 1, kFrameHeight - 1, 0, 0);
    Font font;
    buildFont(font, issue.glyphSheet);

    ReaderState reader;
    reader.skin = skin;
    DriverState driver;
    KeyStates keys;
    VirtualClock clock;
    StillDisplay display;
    auto frame = std::make_unique<FrameBuffer>();
    std::function<void()> drawReaderScene;
    PageView view(reader, driver, *content, *frame, font, keys, display, clock, [&] { drawReaderScene(); });
    drawReaderScene = [&] {
        copySkinBackground(*frame, *skins, reader.skin);
        view.drawLineRules(reader.topLine);
        view.drawPage(reader.topLine);
    };

    view.loadArticle(article);
    reader.topLine = std::clamp(top, 0, std::max(0, reader.lineCount - kVisibleRows));
    if (reader.lineCount <= 32)
        reader.scrollOffset = 5;
    drawReaderScene();
    if (reader.lineCount > 32)
        view.drawScrollBar();

    if (!writePng(output, *frame)) {
        std::fprintf(stderr, "quarnex-tool page: cannot write '%s'\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace quarnex::tool
