/*
 * Rebuilds the fonts, skins and fixture music from their sources and compares each result with the
 * file kept in the repository. Text and pictures are read from disk, assembled into a palette
 * image and encoded as PNG. The comparison is of whole files, so a change in the encoder shows up
 * as well as a change in the art.
 */
#include "tools/art/fixture_music.h"
#include "tools/art/font_source.h"
#include "tools/art/skin_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace quarnex::art {
namespace {

// A missing file reads as an empty string, which then fails the comparison instead of stopping the
// test.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    const std::string text = readFile(path);
    return {text.begin(), text.end()};
}

issue::PaletteImage skinFromSources(int skin, const std::string& name, issue::Diagnostics& diagnostics)
{
    const std::string base = "assets/skins/src/" + name + ".png";
    const std::string labels = "assets/skins/src/" + name + "-labels.txt";
    issue::PaletteImage picture;
    std::string problem;
    // Expected, not asserted, because the function returns a picture. The message names the base
    // file and the decoder's reason.
    EXPECT_TRUE(issue::decodePalettePng(readBytes(base), picture, problem)) << base << ": " << problem;
    return assembleSkin(skin, picture, base, readFile(labels), labels, diagnostics);
}

// Every derived picture is what its sources assemble to, byte for byte; the sources
// themselves (pixel maps, painted bases, label words) are free for an artist to edit.
TEST(Regenerate, DerivedArtMatchesItsSources)
{
    const struct {
        const char* committed;
        std::function<issue::PaletteImage(issue::Diagnostics&)> assemble;
    } derived[] = {
        {"assets/fonts/glyphs.png",
         [](issue::Diagnostics& d) {
             return assembleGlyphSheet(readFile("assets/fonts/src/glyphs.txt"), "glyphs.txt", d);
         }},
        {"assets/fonts/bigfont.png",
         [](issue::Diagnostics& d) {
             return assembleBigFont(readFile("assets/fonts/src/bigfont.txt"), "bigfont.txt", d);
         }},
        {"assets/skins/grunge.png", [](issue::Diagnostics& d) { return skinFromSources(1, "grunge", d); }},
        {"assets/skins/carbon.png", [](issue::Diagnostics& d) { return skinFromSources(2, "carbon", d); }},
    };
    for (const auto& file : derived) {
        SCOPED_TRACE(file.committed);
        issue::Diagnostics diagnostics;
        const issue::PaletteImage image = file.assemble(diagnostics);
        // Every diagnostic counts as a failure here, warnings included, and is printed in full
        // before the bytes are compared.
        for (const issue::Diagnostic& d : diagnostics.all())
            ADD_FAILURE() << issue::formatDiagnostic(d);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files.
        EXPECT_TRUE(issue::encodePalettePng(image) == readBytes(file.committed))
            << "differs from its sources; run `make assets`";
    }
    EXPECT_EQ(makeFixtureTune(), readBytes("tests/fixtures/issue/tunes/fixture.sid"));
    EXPECT_EQ(makeFixtureModule(), readBytes("tests/fixtures/issue/modules/fixture.xm"));
}

}  // namespace
}  // namespace quarnex::art
