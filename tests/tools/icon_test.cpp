// The icon as the desktops and Windows get it: every size from 16 to 256 drawn from one
// design, a rim that shows on dark and light panels, and an ICO carrying the same pictures.
#include "tests/files.h"
#include "tools/art/files.h"
#include "tools/icongen/icon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarnex::icons {
namespace {

LetterMap letterFor(int size)
{
    if (size > 32) {
        issue::PaletteImage font;
        std::string error;
        EXPECT_TRUE(art::readPng("assets/fonts/bigfont.png", font, error)) << error;
        return fontLetter(font, size);
    }
    issue::Diagnostics diagnostics;
    std::map<int, LetterMap> small =
        readSmallLetters(testFileText("packaging/icons/letter-q.txt"), "letter-q.txt", diagnostics);
    EXPECT_FALSE(diagnostics.hasErrors());
    return small[size];
}

double luminance(const uint8_t* p)
{
    return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
}

TEST(Icon, EverySizeIsTheOneDesign)
{
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const LetterMap letter = letterFor(size);
        ASSERT_EQ(int(letter.size()), size);
        const RgbaImage icon = drawIcon(size, letter);
        ASSERT_EQ(icon.rgba.size(), size_t(size) * size_t(size) * 4);
        const auto at = [&](int x, int y) { return &icon.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4]; };
        // Rounded corners, an opaque tile.
        EXPECT_EQ(at(0, 0)[3], 0);
        EXPECT_EQ(at(size / 2, size / 2)[3], 255);
        // Down from the middle of the top edge: a dark edge first, then a light rim, so the
        // tile's outline shows on a light panel and on a dark one.
        int y = 0;
        while (at(size / 2, y)[3] < 255)
            ++y;
        EXPECT_LT(luminance(at(size / 2, y)), 0.05);
        while (luminance(at(size / 2, y)) < 0.05)
            ++y;
        EXPECT_GT(luminance(at(size / 2, y)), 0.45);
        // The chromed letter, lit from the top left, fills about the same share of the tile
        // at every size, centred on it.
        int face = 0, highlight = 0, shadow = 0;
        double sumX = 0, sumY = 0;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const char role = letter[size_t(r)][size_t(c)];
                face += role == '#';
                highlight += role == 'w';
                shadow += role == 's';
                if (role == '#')
                    sumX += c + 0.5, sumY += r + 0.5;
            }
        EXPECT_GT(highlight, 0);
        EXPECT_GT(shadow, 0);
        const double share = double(face) / (size * size);
        EXPECT_GT(share, 0.15);
        EXPECT_LT(share, 0.35);
        EXPECT_NEAR(sumX / face / size, 0.5, 0.08);
        EXPECT_NEAR(sumY / face / size, 0.5, 0.08);
    }
}

TEST(Icon, TheWindowsIconCarriesTheDesktopPictures)
{
    const std::string dir = QUARNEX_ICON_DIR;
    const std::vector<uint8_t> ico = testFileBytes(dir + "/quarnex.ico");
    ASSERT_GE(ico.size(), 6u);
    const auto u16 = [&](size_t at) { return unsigned(ico[at]) | unsigned(ico[at + 1]) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_EQ(u16(2), 1u);
    ASSERT_EQ(u16(4), std::size(kIconSizes));
    for (size_t i = 0; i < std::size(kIconSizes); ++i) {
        const int size = kIconSizes[i];
        SCOPED_TRACE(size);
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], size % 256);
        EXPECT_EQ(ico[entry + 1], size % 256);
        const std::vector<uint8_t> png = testFileBytes(dir + "/icon-" + std::to_string(size) + ".png");
        ASSERT_FALSE(png.empty());
        const size_t length = u32(entry + 8), offset = u32(entry + 12);
        ASSERT_LE(offset + length, ico.size());
        EXPECT_TRUE(std::equal(png.begin(), png.end(), ico.begin() + std::ptrdiff_t(offset), ico.begin() + std::ptrdiff_t(offset + length)) &&
                    png.size() == length);
        EXPECT_EQ(png, encodeRgbaPng(drawIcon(size, letterFor(size))));
    }
}

}  // namespace
}  // namespace quarnex::icons
