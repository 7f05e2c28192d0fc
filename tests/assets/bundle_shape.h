// Checks that hold for every compiled issue, shipped or test.
#pragma once

#include "issue/bundle.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnex {

// Properties every compiled issue has, whatever its content.
inline void expectBundleShape(const IssueBundle& bundle)
{
    EXPECT_FALSE(bundle.issueTitle.empty());
    for (int a = 1; a <= kArticleCount; ++a) {
        // The assertions below print just the row, so the trace adds the article. A failed ASSERT
        // leaves the whole function and the later checks do not run.
        SCOPED_TRACE("article " + std::to_string(a));
        const ArticleAsset& article = bundle.articles[a];
        // At least one row is required before lines[rowCount - 1] is read below.
        ASSERT_GE(article.rowCount, 1);
        ASSERT_LE(article.rowCount, 5000);
        for (int row = 0; row < article.rowCount; ++row) {
            const ArticleLineAsset& line = article.lines[row];
            ASSERT_EQ(line.colour.size(), 80u) << row;
            ASSERT_EQ(line.font.size(), 80u) << row;
            // Comparing the two conditions checks both directions: the last row must start with
            // the end mark, and no earlier row may. With 3 rows, rows 0 and 1 must not and row 2
            // must.
            ASSERT_EQ(line.text.starts_with("<END>"), row == article.rowCount - 1) << row;
        }
        const ArticleLineAsset& end = article.lines[article.rowCount - 1];
        EXPECT_EQ(end.text, "<END>");
        EXPECT_EQ(end.colour, std::string(80, '1'));
        EXPECT_EQ(end.font, std::string(80, '1'));
        EXPECT_EQ(end.marker, '0');
    }
    // Slots 1 to 15, 17 and 18 are enabled; 16, 19, 20 and anything above 20 are not.
    for (int i = 1; i <= kMenuSlots; ++i)
        EXPECT_EQ(bundle.menuEnabled[i], i <= 20 && i != 16 && i != 19 && i != 20 ? 1 : 0) << i;
    EXPECT_TRUE(bundle.menuTitle[21].empty());
    for (int i = 1; i <= kTickerTexts; ++i) {
        EXPECT_EQ(bundle.tickerText[i].substr(0, 65), std::string(65, ' '));
        EXPECT_EQ(bundle.tickerText[i].substr(65, 74),
                  "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ");
    }
    // 65 blanks and the 74-character prefix make 139, so text 5 ends right after "Selected song:
    // ", while texts 1 to 4 go on with something.
    EXPECT_EQ(bundle.tickerText[5].size(), 139u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_GT(bundle.tickerText[i].size(), 139u);
    EXPECT_EQ(bundle.introScrollText.size(), 920u);
    EXPECT_EQ(bundle.introScrollText.substr(0, 66), std::string(66, ' '));
    EXPECT_EQ(bundle.introLines[2], "*QUARNEX*");
    EXPECT_EQ(bundle.introLines[1], "*********");
    EXPECT_EQ(bundle.introLines[6], "Released on");
    EXPECT_EQ(bundle.introLines[9], "= TRY F1 TO F12 =");
    EXPECT_TRUE(bundle.introLines[4].empty() && bundle.introLines[8].empty());

    const struct {
        const ImageAsset& image;
        int width, height;
    } images[] = {{bundle.skins[1], 800, 600}, {bundle.skins[2], 800, 600}, {bundle.glyphSheet, 2048, 28}, {bundle.bigFont, 1888, 32}};
    for (const auto& [image, width, height] : images) {
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_NE(image.pixels, nullptr);
        EXPECT_NE(image.palette, nullptr);
    }
    // Page area and menu panel in the skin's darkest colour.
    const struct {
        const ImageAsset& skin;
        int x0, y0, x1, y1;
        uint8_t red, green, blue;
    } fills[] = {
        {bundle.skins[1], 19, 192, 770, 570, 0, 0, 0},
        {bundle.skins[1], 144, 39, 651, 147, 0, 0, 0},
        {bundle.skins[2], 21, 193, 771, 571, 4, 2, 4},
        {bundle.skins[2], 144, 36, 652, 148, 4, 2, 4},
    };
    for (const auto& f : fills) {
        // Wrong pixels are counted, so a bad fill gives one failure with a total. The first area
        // alone has 752 x 379 = 285008 pixels.
        int wrong = 0;
        for (int y = f.y0; y <= f.y1; ++y)
            for (int x = f.x0; x <= f.x1; ++x) {
                // A pixel is a palette index and an entry takes three bytes, so index 2 reads
                // bytes 6 to 8.
                const uint8_t* c = f.skin.palette + 3 * f.skin.pixels[y * f.skin.width + x];
                wrong += c[0] != f.red || c[1] != f.green || c[2] != f.blue;
            }
        EXPECT_EQ(wrong, 0) << f.x0 << "," << f.y0;
    }
    // The views get an explicit length because the data is binary and need not end in a zero byte.
    for (int i = 1; i <= kTuneCount; ++i)
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bundle.tunes[i].data), 4), "PSID");
    for (int i = 1; i <= kModuleCount; ++i)
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bundle.modules[i].data), 17), "Extended Module: ");
}

}  // namespace quarnex
