#include "tools/art/fixture_music.h"
#include "tools/art/glyph_art.h"
#include "tools/art/skins.h"
#include "tools/art/write_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>

namespace quarnex::art {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Regenerating the art into a fresh folder gives the committed files byte for byte.
TEST(Regenerate, ReproducesTheCommittedArt)
{
    const fs::path temp = fs::temp_directory_path() / ("quarnex-regenerate-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp);
    ASSERT_TRUE(writePng((temp / "glyphs.png").string(), makeGlyphSheet()));
    ASSERT_TRUE(writePng((temp / "bigfont.png").string(), makeBigFont()));
    ASSERT_TRUE(writePng((temp / "grunge.png").string(), makeSkin(1)));
    ASSERT_TRUE(writePng((temp / "carbon.png").string(), makeSkin(2)));
    const struct {
        const char* generated;
        const char* committed;
    } files[] = {
        {"glyphs.png", "assets/fonts/glyphs.png"},
        {"bigfont.png", "assets/fonts/bigfont.png"},
        {"grunge.png", "assets/skins/grunge.png"},
        {"carbon.png", "assets/skins/carbon.png"},
        {"glyphs.png", "tests/fixtures/issue/fonts/glyphs.png"},
        {"bigfont.png", "tests/fixtures/issue/fonts/bigfont.png"},
        {"grunge.png", "tests/fixtures/issue/skins/grunge.png"},
        {"carbon.png", "tests/fixtures/issue/skins/carbon.png"},
    };
    for (const auto& f : files) {
        const std::vector<uint8_t> committed = readBytes(f.committed);
        ASSERT_FALSE(committed.empty()) << f.committed;
        EXPECT_TRUE(readBytes(temp / f.generated) == committed) << f.committed << " differs; run the regenerate-art target";
    }
    EXPECT_EQ(makeFixtureTune(), readBytes("tests/fixtures/issue/tunes/fixture.sid"));
    EXPECT_EQ(makeFixtureModule(), readBytes("tests/fixtures/issue/modules/fixture.xm"));
    fs::remove_all(temp);
}

TEST(GlyphArt, EveryDrawableCodeHasAGlyphAndSpaceIsBlank)
{
    for (int code = 33; code < 255; ++code) {
        if (code == 0xFF)
            continue;
        const CellShape shape = glyphShape(code);
        bool any = false;
        for (const auto& row : shape)
            for (bool on : row)
                any = any || on;
        EXPECT_TRUE(any) << code;
    }
    const issue::PaletteImage sheet = makeGlyphSheet();
    for (int y = 0; y < 28; ++y) {
        for (int x = 1; x <= 9; ++x)
            EXPECT_EQ(sheet.pixels[size_t(y) * 2048 + x], 0) << "space";
        EXPECT_EQ(sheet.pixels[size_t(y) * 2048], 0);
        for (int x = 2017; x < 2048; ++x)
            EXPECT_EQ(sheet.pixels[size_t(y) * 2048 + size_t(x)], 0);
    }
    for (uint8_t v : sheet.pixels)
        EXPECT_LE(v, 11);
}

}  // namespace
}  // namespace quarnex::art
