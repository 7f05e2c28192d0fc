#include "issue/skin_geometry.h"
#include "tools/art/skin_source.h"

#include <gtest/gtest.h>

#include <set>

namespace quarnex::art {
namespace {

// Face "f": a 3 x 3 ring 'O' and a 1 x 3 bar 'I', one pixel apart.
std::string labelSource(const std::string& button1 = "OI", const std::string& extra = "")
{
    std::string text = "colour # 9\ncolour + 8\noutline 7\nspacing f 1\n";
    text += "label 1 f " + button1 + "\n";
    for (int b = 2; b <= kSkinButtons; ++b)
        text += "label " + std::to_string(b) + " f I\n";
    return text + extra + "\n: f O\n###\n#.#\n#+#\n\n: f I\n#\n#\n#\n";
}

TEST(SkinLabels, WordsAreCentredInTheirButtonsAndRinged)
{
    issue::Diagnostics diagnostics;
    const std::vector<StampedLabel> labels = layoutLabels(1, labelSource(), "l.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    ASSERT_EQ(labels.size(), size_t(kSkinButtons));
    // Button 1 of skin 1 covers 35..123 x 40..59: "OI" is 5 x 3, so it starts at (77, 48).
    const StampedLabel& quit = labels[0];
    std::set<std::tuple<int, int, int>> ink;
    for (const LabelPixel& p : quit.ink)
        ink.insert({p.x, p.y, p.index});
    const std::set<std::tuple<int, int, int>> expected = {
        {77, 48, 9}, {78, 48, 9}, {79, 48, 9}, {77, 49, 9}, {79, 49, 9},
        {77, 50, 9}, {78, 50, 8}, {79, 50, 9}, {81, 48, 9}, {81, 49, 9}, {81, 50, 9},
    };
    EXPECT_EQ(ink, expected);
    // The ring: every pixel of the 7 x 5 box round the word that is not ink, except the
    // counter of the 'O' and the gap column, which touch ink and so belong to the ring too.
    std::set<std::pair<int, int>> ring;
    for (const LabelPixel& p : quit.outline) {
        EXPECT_EQ(p.index, 7);
        ring.insert({p.x, p.y});
    }
    EXPECT_EQ(ring.size(), size_t(7 * 5 - 11));
    EXPECT_TRUE(ring.count({76, 47}) && ring.count({82, 51}) && ring.count({78, 49}) && ring.count({80, 49}));
    // Skin 2's 8-pixel module button 7 (18..61 x 137..145) takes the 3-pixel 'I' at rows 140..142.
    const std::vector<StampedLabel> small = layoutLabels(2, labelSource(), "l.txt", diagnostics);
    ASSERT_EQ(small[6].ink.size(), 3u);
    EXPECT_EQ(small[6].ink[0].x, 18 + (44 - 1) / 2);
    EXPECT_EQ(small[6].ink[0].y, 140);
}

TEST(SkinLabels, AFaceMayKeepOrDropTheOutline)
{
    // Face "g" drops the file's ring, face "f" takes its own entry; a dropped ring also
    // frees its pixel on each side of the word.
    const std::string source = labelSource("OI", "outline g none\noutline f 6\nspacing g 1\nlabel 2 g I\n\n: g I\n#\n#\n#\n");
    issue::Diagnostics diagnostics;
    const std::vector<StampedLabel> labels = layoutLabels(1, source, "l.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    EXPECT_TRUE(labels[1].outline.empty());
    EXPECT_EQ(labels[1].ink.size(), 3u);
    ASSERT_FALSE(labels[0].outline.empty());
    for (const LabelPixel& p : labels[0].outline)
        EXPECT_EQ(p.index, 6);
}

TEST(SkinLabels, ReportsWordsThatCannotBeSet)
{
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {labelSource(std::string(40, 'O')), "button 1 of skin 1 has room for 85 x 16"},
        {labelSource("OX"), "face 'f' has no letter 'X'"},
        {labelSource("O", "label 3 g O\n"), "no letters for face 'g'"},
        {labelSource("O", "\n: f Z\n#?#\n"), "'?' has no 'colour' setting"},
        {labelSource("O", "\n: f Z\n#\n##\n"), "every row of a letter has the same width"},
        {labelSource("O", "\n: f Z\n#\n"), "every letter of a face has the same height"},
        {labelSource("O", "label 11 f O\n"), "the button 1..10"},
        {labelSource("O", "outline f g 7\n"), "'outline FACE ENTRY'"},
        {"colour # 9\noutline 7\nspacing f 1\nlabel 1 f I\n\n: f I\n#\n", "no 'label' for button 2"},
    };
    for (const auto& c : cases) {
        issue::Diagnostics diagnostics;
        layoutLabels(1, c.source, "l.txt", diagnostics);
        bool found = false;
        for (const issue::Diagnostic& d : diagnostics.all())
            found = found || issue::formatDiagnostic(d).find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message;
    }
}

TEST(SkinAssembly, FillsPageAndPanelAndStampsTheLabels)
{
    issue::PaletteImage base;
    base.width = kSkinWidth;
    base.height = kSkinHeight;
    base.pixels.assign(size_t(kSkinWidth) * kSkinHeight, 5);
    base.palette[3 * 0 + 0] = 4;
    base.palette[3 * 0 + 1] = 2;
    base.palette[3 * 0 + 2] = 4;
    issue::Diagnostics diagnostics;
    const issue::PaletteImage skin = assembleSkin(2, base, "b.png", labelSource(), "l.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    const auto at = [&](int x, int y) { return skin.pixels[size_t(y) * kSkinWidth + size_t(x)]; };
    const SkinGeometry& g = skinGeometry(2);
    for (const SkinArea& a : {g.page, g.panel}) {
        EXPECT_EQ(at(a.x0, a.y0), 0);
        EXPECT_EQ(at(a.x1, a.y1), 0);
        EXPECT_EQ(at(a.x0 - 1, a.y0), 5);
        EXPECT_EQ(at(a.x1, a.y1 + 1), 5);
    }
    const StampedLabel quit = layoutLabels(2, labelSource(), "l.txt", diagnostics)[0];
    for (const LabelPixel& p : quit.ink)
        EXPECT_EQ(at(p.x, p.y), p.index);
    for (const LabelPixel& p : quit.outline)
        EXPECT_EQ(at(p.x, p.y), 7);

    // Skin 1's darkest colour is black, and a base of another size is no skin.
    assembleSkin(1, base, "b.png", labelSource(), "l.txt", diagnostics);
    base.width = 640;
    assembleSkin(2, base, "small.png", labelSource(), "l.txt", diagnostics);
    std::string all;
    for (const issue::Diagnostic& d : diagnostics.all())
        all += issue::formatDiagnostic(d) + "\n";
    EXPECT_NE(all.find("b.png:1:1: palette entry 0 must be the skin's darkest colour (0, 0, 0)"), std::string::npos) << all;
    EXPECT_NE(all.find("small.png:1:1: the base picture is 640 x 600"), std::string::npos) << all;
}

}  // namespace
}  // namespace quarnex::art
