/*
 * Checks glyph and text drawing and the loading of the two skin pictures. The fixture paints a
 * synthetic glyph sheet whose pixels can be computed from their position, builds a Font from it
 * and gives the test a frame filled with one marker colour. Tests draw, then compare the frame
 * with colours computed from the sheet and count the pixels that left the marker, which also
 * catches stray writes. The marker has to be restored before a count can start afresh.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// A band of rows as the reader's page passes it (columns unlimited).
constexpr ClipRect kBand{INT_MIN, INT_MAX, 193, 569};

// Neither a grey nor (196, 194, 196), so no pixel drawn with colour index 1 can be mistaken for
// it.
constexpr uint32_t kUntouched = 0x00ABCDEF;

// A glyph sheet whose pixel values follow the sheet position, so every drawn pixel shows
// which sheet pixel it came from; palette entry v is grey v except entry 7 = (196, 194, 196).
// Every ninth column is a gap of zeros so that the transparent drawers have background.
class FontTest : public ::testing::Test {
protected:
    FontTest() : sheet(size_t(kGlyphSheetWidth) * kGlyphSheetHeight), palette(768)
    {
        for (int row = 0; row < kGlyphSheetHeight; ++row)
            for (int column = 0; column < kGlyphSheetWidth; ++column)
                sheet[row * kGlyphSheetWidth + column] = sheetValue(column, row);
        for (int v = 0; v < 256; ++v)
            palette[3 * v] = palette[3 * v + 1] = palette[3 * v + 2] = static_cast<uint8_t>(v);
        // Entry 7 has a green unlike its red and blue, so a tint that mixes up green shows.
        palette[21] = 196, palette[22] = 194, palette[23] = 196;
        buildFont(font, ImageAsset{kGlyphSheetWidth, kGlyphSheetHeight, sheet.data(), palette.data()});
        frame->pixels.fill(kUntouched);
    }

    static uint8_t sheetValue(int column, int row)
    {
        // Ink values run from 1 to 251, so 0 means background alone. Column 10 of row 0 gives 70 %
        // 251 + 1 = 71.
        return static_cast<uint8_t>(column % 9 == 0 ? 0 : (column * 7 + row * 13) % 251 + 1);
    }
    // The colour a pixel of the cell of code k, face 1, colour index 1 must get.
    static uint32_t expectedPixel(int code, int face, int r, int j)
    {
        // A cell starts at (code - 32) * 9 + 1, so its last column, j = 8, falls on a gap; face 2
        // lies 14 rows below face 1. The top left pixel of 'A' is in column 298: value 2086 % 251
        // + 1 = 79 for face 1 and, with 14 * 13 added, 10 for face 2.
        const int v = sheetValue((code - 32) * 9 + 1 + j, (face == 1 ? 0 : 14) + r);
        return v == 7 ? packColour(196, 194, 196) : packColour(v, v, v);
    }
    int changedPixels() const
    {
        int count = 0;
        for (uint32_t p : frame->pixels)
            count += p != kUntouched;
        return count;
    }
    uint32_t entry(int v, int colour) const { return font.colourTable[v * kGlyphColourColumns + colour]; }

    std::vector<uint8_t> sheet;
    std::vector<uint8_t> palette;
    Font font;
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
};

TEST_F(FontTest, ColourTableTintsAndBrightness)
{
    // Table row 7, made from (196, 194, 196): index 1 is full brightness, 2 is two thirds (130,
    // 129, 130) and 3 is half (98, 97, 98); 4 keeps red alone and 5 is that red at two thirds.
    const struct {
        int colour;
        uint32_t value;
    } cases[] = {
        {1, 0xC4C2C4}, {2, 0x828182}, {3, 0x626162}, {4, 0xC40000}, {5, 0x820000}, {7, 0x00C200},
        {10, 0x0000C4}, {13, 0xC4C200}, {16, 0x00C2C4}, {19, 0xC400C4}, {22, 0xC4883B}, {23, 0x825A27},
        {26, 0x275A82}, {29, 0x5B815B}, {30, 0x456145},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry(7, c.colour), c.value) << "colour index " << c.colour;

    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(entry(v, 0), 0u);
        // Entry 7 is no grey and is covered above; the others are halved rounding down, so 5 gives
        // 2.
        if (v != 7) {
            EXPECT_EQ(entry(v, 3), packColour(v / 2, v / 2, v / 2)) << "value " << v;
        }
    }
    for (int colour = 0; colour < kGlyphColourColumns; ++colour) {
        EXPECT_EQ(entry(0, colour), 0u) << "black stays black";
        EXPECT_EQ(entry(256, colour), 0u) << "the row after the last value is zero";
    }
}

TEST_F(FontTest, OpaqueGlyphReadsItsCellOfEitherFace)
{
    for (int face : {1, 2}) {
        for (int code : {32, int('A'), 0xDB, 255}) {
            drawGlyph(*frame, font, code, 100, 50, {face, 1});
            for (int r = 0; r < 12; ++r)
                for (int j = 0; j < 9; ++j)
                    ASSERT_EQ(frame->at(100 + j, 50 + r), expectedPixel(code, face, r, j))
                        << "face " << face << " code " << code << " r " << r << " j " << j;
            // The count includes the gap column: the opaque drawer writes background as black.
            ASSERT_EQ(changedPixels(), 9 * 12);
            frame->pixels.fill(kUntouched);
        }
    }
}

// Each case breaks one limit: face 1 or 2, colour 1 to 31, code 32 to 255. Row 200 lies inside
// kBand, so the band is not what stops the drawing.
TEST_F(FontTest, RejectedArgumentsDrawNothing)
{
    const struct {
        int code;
        int face;
        int colour;
    } cases[] = {
        {'A', 0, 1}, {'A', 3, 1}, {'A', 1, 0}, {'A', 1, 32}, {0x1F, 1, 1}, {0, 2, 5}, {-1, 1, 1}, {256, 1, 1},
    };
    for (const auto& c : cases) {
        drawGlyph(*frame, font, c.code, 10, 200, {c.face, c.colour});
        drawGlyphClipped(*frame, font, c.code, 10, 200, {0, 799, 0, 599}, {c.face, c.colour});
        drawGlyphInBand(*frame, font, c.code, 10, 200, kBand, {c.face, c.colour});
        EXPECT_EQ(changedPixels(), 0) << "code " << c.code << " face " << c.face << " colour " << c.colour;
    }
    drawGlyph(*frame, Font{}, 'A', 10, 200, {1, 1});
    EXPECT_EQ(changedPixels(), 0) << "a font not built draws nothing";
}

TEST_F(FontTest, ColourThirtyOneIsBlack)
{
    drawGlyph(*frame, font, 'M', 0, 0, {1, 31});
    for (int r = 0; r < 12; ++r)
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(frame->at(j, r), 0u);

    frame->pixels.fill(kUntouched);
    drawGlyphClipped(*frame, font, 'M', 0, 0, {0, 799, 0, 599}, {1, 31});
    // The clipped drawer leaves background alone, so here black marks the ink and not the whole
    // cell.
    for (int r = 0; r < 12; ++r)
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(frame->at(j, r), expectedPixel('M', 1, r, j) == 0 ? kUntouched : 0u);
}

// Both band edges are inclusive: at y 185 the glyph covers 185 to 196 and just 193 to 196, four
// rows, are written. A space draws nothing here, though drawGlyph paints its whole cell.
TEST_F(FontTest, PageBandLimitsOpaqueRows)
{
    const struct {
        int code;
        int y;
        int firstRow;  // frame rows written, inclusive; firstRow > lastRow: nothing
        int lastRow;
    } cases[] = {
        {' ', 300, 1, 0}, {'!', 300, 300, 311}, {'A', 185, 193, 196}, {'A', 560, 560, 569},
        {'A', 180, 1, 0}, {'A', 570, 1, 0},
    };
    for (const auto& c : cases) {
        frame->pixels.fill(kUntouched);
        drawGlyphInBand(*frame, font, c.code, 40, c.y, kBand, {2, 1});
        const int rows = c.lastRow - c.firstRow + 1;
        EXPECT_EQ(changedPixels(), 9 * std::max(rows, 0)) << "y " << c.y;
        if (rows > 0) {
            // Clipping skips the glyph's upper rows and does not shift it: with y 185, frame row
            // 193 shows glyph row 8.
            EXPECT_EQ(frame->at(40, c.firstRow), expectedPixel(c.code, 2, c.firstRow - c.y, 0));
            EXPECT_EQ(frame->at(48, c.lastRow), expectedPixel(c.code, 2, c.lastRow - c.y, 8));
        }
    }
}

TEST_F(FontTest, ClippedGlyphIsTransparentAndStaysInsideItsRectangle)
{
    // The limits are inclusive, so 103 to 105 leaves three columns and 54 to 54 one row; a
    // rectangle whose minimum exceeds its maximum is empty.
    const struct {
        int xmin, xmax, ymin, ymax;
    } cases[] = {
        {0, 799, 0, 599}, {103, 105, 0, 599}, {0, 799, 54, 54}, {105, 104, 0, 599}, {0, 799, 60, 55}, {0, 101, 0, 51},
    };
    for (const auto& c : cases) {
        frame->pixels.fill(kUntouched);
        drawGlyphClipped(*frame, font, 'Q', 100, 50, {c.xmin, c.xmax, c.ymin, c.ymax}, {1, 1});
        int expectedCount = 0;
        for (int r = 0; r < 12; ++r)
            for (int j = 0; j < 9; ++j) {
                const int x = 100 + j, y = 50 + r;
                const bool inside = x >= c.xmin && x <= c.xmax && y >= c.ymin && y <= c.ymax;
                const uint32_t glyph = expectedPixel('Q', 1, r, j);
                const bool background = sheetValue(('Q' - 32) * 9 + 1 + j, r) == 0;
                const uint32_t expected = inside && !background ? glyph : kUntouched;
                expectedCount += expected != kUntouched;
                ASSERT_EQ(frame->at(x, y), expected) << "x " << x << " y " << y;
            }
        EXPECT_EQ(changedPixels(), expectedCount);
    }
}

TEST_F(FontTest, PixelsOutsideTheFrameAreNeverWritten)
{
    drawGlyph(*frame, font, 'A', -4, -5, {1, 1});
    // Starting at (-4, -5), columns 4 to 8 and rows 5 to 11 of the cell remain: 5 by 7.
    EXPECT_EQ(changedPixels(), 5 * 7);
    frame->pixels.fill(kUntouched);
    drawGlyph(*frame, font, 'A', 795, 595, {1, 1});
    EXPECT_EQ(changedPixels(), 5 * 5);
    frame->pixels.fill(kUntouched);
    // kBand does not limit columns, so the frame edge itself has to stop this glyph; a pixel from
    // it would upset the count below.
    drawGlyphInBand(*frame, font, 'A', -100000, 300, kBand, {1, 1});
    drawGlyphClipped(*frame, font, 'A', 798, 598, {-1000, 5000, -1000, 5000}, {1, 1});
    int glyphPixels = 0;
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 2; ++j)
            glyphPixels += sheetValue(('A' - 32) * 9 + 1 + j, r) != 0;
    EXPECT_EQ(frame->at(798, 598), expectedPixel('A', 1, 0, 0));
    EXPECT_EQ(changedPixels(), glyphPixels);
}

TEST_F(FontTest, TextAdvancesNinePixelsPerByte)
{
    auto fresh = std::make_unique<FrameBuffer>();
    fresh->pixels.fill(kUntouched);
    drawGlyph(*fresh, font, 'A', 10, 20, {1, 4});
    drawGlyph(*fresh, font, 'C', 28, 20, {1, 4});
    // The literal is split because C is a hex digit and would join the escape. C lands at 10 + 2 *
    // 9 = 28.
    drawText(*frame, font, std::string("A\x01" "C", 3), 10, 20, {1, 4});
    EXPECT_EQ(frame->pixels, fresh->pixels) << "a rejected byte still takes its 9 pixels";

    frame->pixels.fill(kUntouched);
    drawTextClipped(*frame, font, "HELLO", 100, 20, {0, 799, 0, 599}, {2, 1});
    int first = 800, last = -1;
    for (int y = 20; y < 32; ++y)
        for (int x = 0; x < 800; ++x)
            if (frame->at(x, y) != kUntouched)
                first = std::min(first, x), last = std::max(last, x);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 143) << "the last column of each cell is background in this sheet";

    frame->pixels.fill(kUntouched);
    drawText(*frame, font, "", 100, 20, {1, 1});
    drawTextClipped(*frame, font, "", 100, 20, {0, 799, 0, 599}, {1, 1});
    EXPECT_EQ(changedPixels(), 0);
}

TEST(SkinImagesTest, PalettesAndIndexImages)
{
    std::vector<uint8_t> pixels1(kFramePixels), pixels2(kFramePixels), palette1(768), palette2(768);
    for (int i = 0; i < kFramePixels; ++i)
        pixels1[i] = static_cast<uint8_t>(i * 31), pixels2[i] = static_cast<uint8_t>(255 - i);
    palette1[3 * 5] = 1, palette1[3 * 5 + 1] = 2, palette1[3 * 5 + 2] = 3;
    palette2[3 * 255] = 0xFE, palette2[3 * 255 + 1] = 0x80, palette2[3 * 255 + 2] = 0x01;

    auto skins = std::make_unique<Skins>();
    loadSkinImages(*skins, ImageAsset{800, 600, pixels1.data(), palette1.data()},
                   ImageAsset{800, 600, pixels2.data(), palette2.data()});
    EXPECT_EQ(skins->image[1].palette[5], 0x010203u);
    EXPECT_EQ(skins->image[2].palette[255], 0xFE8001u);
    ASSERT_EQ(skins->image[1].indexImage.size(), size_t(kFramePixels));
    // Indices 799 and 800 sit on either side of a row's end.
    for (int i : {0, 1, 799, 800, kFramePixels - 1}) {
        EXPECT_EQ(skins->image[1].indexImage[i], pixels1[i]);
        EXPECT_EQ(skins->image[2].indexImage[i], pixels2[i]);
    }

    // A picture smaller than the skin fills what it has; the rest stays index 0.
    std::vector<uint8_t> small(10, 9);
    // The 10 pixels are stored one after another, not row under row: the picture is 5 wide, yet
    // its last pixel lands at index 9. Index 10 held 10 * 31 % 256 = 54 after the first load, so
    // its 0 shows that a reload clears the old picture. The empty second image still leaves an
    // index image of full size.
    loadSkinImages(*skins, ImageAsset{5, 2, small.data(), palette1.data()}, ImageAsset{});
    EXPECT_EQ(skins->image[1].indexImage[9], 9u);
    EXPECT_EQ(skins->image[1].indexImage[10], 0u);
    EXPECT_EQ(skins->image[2].indexImage.size(), size_t(kFramePixels));
}

}  // namespace
}  // namespace quarnex
