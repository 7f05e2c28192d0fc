// The live preview's error panel: drawn over a copy of the frame, never into it; as tall as
// its heading and errors, long errors wrapped, and no taller than its line budget however
// many errors there are, with nothing drawn while it is hidden.
#include "app/error_panel.h"

#include "gfx/gfx.h"
#include "issue/bundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarnex {
namespace {

constexpr int kLineHeight = 14;
constexpr int kPadding = 6;

// The rows in which the picture over frame differs from frame, or 0 when it is frame itself.
int panelRows(ErrorPanel& panel, const FrameBuffer& frame, const Font& font)
{
    const uint32_t* shown = panel.over(frame, font);
    if (shown == frame.data())
        return 0;
    int top = -1, bottom = -1;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (shown[y * kFrameWidth + x] != frame.at(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? -1 : bottom - top + 1;
}

TEST(ErrorPanelTest, ItsHeightFollowsItsLinesWithinItsBudget)
{
    Font font;
    buildFont(font, testIssue().glyphSheet);
    auto frame = std::make_unique<FrameBuffer>();
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            frame->at(x, y) = packColour(x % 256, y % 256, 128);
    const auto before = std::make_unique<FrameBuffer>(*frame);

    const std::string one = "articles/long.txt:71:4: unknown style 'nosuchcolour'";
    const std::string longOne = "articles/long.txt:71:4: " + std::string(120, 'x') + " and more words after it";
    const struct {
        const char* name;
        std::vector<std::string> errors;
        int lines;
    } cases[] = {
        {"one error", {one}, 2},
        {"a long error, wrapped", {longOne}, 4},
        {"two errors", {one, one + "!"}, 3},
        {"more than fit", std::vector<std::string>(50, one), ErrorPanel::kMaxLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorPanel panel;
        panel.show("The issue has errors.", c.errors);
        EXPECT_EQ(panelRows(panel, *frame, font), c.lines * kLineHeight + 2 * kPadding);
        panel.hide();
        EXPECT_EQ(panelRows(panel, *frame, font), 0);
    }
    EXPECT_TRUE(frame->pixels == before->pixels);
}

}  // namespace
}  // namespace quarnex
