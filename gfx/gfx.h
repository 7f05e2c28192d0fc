// Software graphics: the 800 x 600 frame, skin backgrounds and drawing primitives, the intro
// screen, and the bitmap text font.
#pragma once

#include "issue/bundle.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quarnex {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

inline uint32_t packColour(int red, int green, int blue)
{
    return static_cast<uint32_t>(red << 16 | green << 8 | blue);
}

// A colour by its channels, each kept within 0..255 by whoever makes it.
struct Rgb {
    int red = 0, green = 0, blue = 0;

    constexpr bool operator==(const Rgb&) const = default;
};

inline uint32_t packColour(Rgb colour)
{
    return packColour(colour.red, colour.green, colour.blue);
}

// Columns xmin..xmax and rows ymin..ymax of the frame, both ends included.
struct ClipRect {
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Nearest integer, halves to even (the default floating-point rounding mode).
inline int nearest(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// 800 x 600 pixels 0x00RRGGBB, row-major, (0, 0) top left.
struct FrameBuffer {
    std::array<uint32_t, kFramePixels> pixels{};

    uint32_t& at(int x, int y) { return pixels[y * kFrameWidth + x]; }
    uint32_t at(int x, int y) const { return pixels[y * kFrameWidth + x]; }
    const uint32_t* data() const { return pixels.data(); }
};

// An indexed skin picture unpacked at start-up: one palette index per pixel.
struct SkinImage {
    int width = kFrameWidth;
    int height = kFrameHeight;
    std::vector<uint8_t> indexImage;
    std::array<uint32_t, 256> palette{};
};

// Both skins' pictures (index 1 and 2; 0 unused) and their precomputed true-colour
// backgrounds, composed once when the reader starts.
struct Skins {
    std::array<SkinImage, 3> image;
    std::array<FrameBuffer, 3> background;
};

void clearFrame(FrameBuffer& frame);
// Converts columns sx..sx+dx, rows sy..sy+dy of both skin images through their palettes
// into both backgrounds at (tx, ty).
void composeSkinBackgrounds(Skins& skins, int sx, int sy, int dx, int dy, int tx, int ty);
// Skin 1 copies background 1; any other value copies background 2.
void copySkinBackground(FrameBuffer& frame, const Skins& skins, int skin);
// Blends colour with weight alpha/256 over columns x..x+dx, rows y..y+dy.
void blendBox(FrameBuffer& frame, int x, int y, int dx, int dy, int alpha, Rgb colour);
// Colours of the animated rule by offset from its start, for one reader phase. Every
// animated rule of a frame shares the phase, so whoever draws rules keeps one of these and
// the sines are worked out once per frame and offset, not once per rule.
struct RainbowColours {
    double phase = -1;
    int computed = 0;  // offsets 0..computed-1 hold this phase's colours
    std::array<uint32_t, kFrameWidth + 1> centre{};
    std::array<uint32_t, kFrameWidth + 1> edge{};
};

// A three-row rule centred on row y from column x: styles 1..7 solid over n pixels,
// style 8 an animated rainbow over n + 1 pixels (n at most kFrameWidth) driven by
// readerPhase, with its colours kept in rainbow; others draw nothing.
void drawRule(FrameBuffer& frame, RainbowColours& rainbow, int y, int x, int n, int style, double readerPhase);
// 32 full-width rows of a blue ramp rising by step per row to row 15, then falling to 0.
void drawRampBand(FrameBuffer& frame, int step, int y);

// ---- intro screen ---------------------------------------------------------------

class Random;

constexpr int kBigFontWidth = 1888;
constexpr int kBigFontHeight = 32;
constexpr int kBigGlyphSize = 32;
constexpr int kIntroStars = 300;
constexpr int kWaveColumns = 801;      // frame columns 0..800
constexpr int kIntroColourRows = 631;  // frame rows 0..630
constexpr int kScrollerWindow = 28;    // characters of the scroll text drawn at once

// The intro font: 59 glyphs of 32 x 32 for the codes 32..90 side by side, one palette
// index per pixel, row-major with stride 1888.
using BigFont = std::array<uint32_t, kBigFontWidth * kBigFontHeight>;
// Packed colours of the big font; a pixel whose colour is 0 is transparent.
using BigFontPalette = std::array<uint32_t, 256>;

// Source column of the big-font glyph of ch, letters upper-cased first; -1 when the big
// font has no glyph for it.
int bigGlyphOffset(char ch);

// The intro screen: star field, ramp bands, wave and colour tables, the big-font title
// lines, the wave scroller with its mirror, and the noise fades around it. Draws into the
// frame it was given; the driver's clocks and the intro texts come in as arguments.
class IntroScreen {
public:
    IntroScreen(FrameBuffer& frame, Random& random);

    // Fills the big font and its palette from a 1888 x 32 indexed image. Returns 1, or 0 for
    // an image of any other size, which leaves the font blank.
    int loadBigFont(const ImageAsset& bigFontImage);
    const BigFont& bigFont() const { return bigFont_; }
    const BigFontPalette& bigFontPalette() const { return bigFontPalette_; }

    // One frame of a noise fade: new random colours for 60 bands of 10 rows (coarse) or
    // 300 of 2 rows (fine); drawNoise fills the frame with them. A fade shows such frames
    // for half a second.
    void noiseFadeCoarse();
    void noiseFadeFine();
    void drawNoise() const;

    void initStars();
    // 14 ramp bands moving with introPhase.
    void drawSineBands(double introPhase) const;
    // Rebuilds waveTopY, waveMirrorY and rainbowRows for the phase; run before the effects
    // below. gradientRows and mirrorRows do not depend on it and are built with the screen.
    void updateWaveTables(double introPhase);
    // Keeps where each star shows this frame, then moves it on by introStep; drawStars
    // draws the stars where they were kept.
    void moveStars(double introStep);
    void drawStars() const;
    // introLines 1..9 centred, glyph tops at rows 93, 126, ..., 357.
    void drawIntroLines(std::span<const std::string_view, kIntroLines + 1> introLines) const;
    // s centred on column 400, glyph tops at row y; a character without a glyph counts for
    // the centring but leaves no gap.
    void drawCentredLine(std::string_view s, int y) const;
    // The glyph at big-font column off with its top left at (x, y): shadow, highlight, then
    // the face in rainbowRows. Clipped to columns 1..798; rows y - 1..y + 32 must be in the frame.
    void drawBigGlyph(int off, int x, int y) const;
    // Advances the scroller by introStep (at most 5 pixels) unless now is at or before
    // scrollerPauseUntil, which a pause marker "a" reaching the left edge sets 4 s ahead.
    void updateScroller(std::string_view introScrollText, double introStep, double now, double& scrollerPauseUntil);
    // The visible window of introScrollText on the wave, where the scroller stands.
    void drawScroller(std::string_view introScrollText) const;
    // The characters of s on the wave from column x; "a" is drawn blank.
    void drawScrollerText(std::string_view s, int x) const;
    // The glyph at big-font column off on the wave at column x, with its mirror image below.
    void drawWaveGlyph(int off, int x) const;
    // Black frame with a blue gradient in rows 1..50.
    void clearIntroBackground() const;

    std::array<double, kIntroStars + 1> starX{};  // stars 1..300
    std::array<double, kIntroStars + 1> starY{};
    std::array<int, kWaveColumns> waveTopY{};
    std::array<int, kWaveColumns> waveMirrorY{};
    std::array<uint32_t, kIntroColourRows> rainbowRows{};
    std::array<uint32_t, kIntroColourRows> gradientRows{};
    std::array<uint32_t, kIntroColourRows> mirrorRows{};
    int scrollerPos = 1;    // 1-based index of the character at the left edge
    double scrollerX = 0;   // kept in -32..0

private:
    void buildFixedColourTables();
    void rollNoise(int bandHeight);

    BigFont bigFont_{};
    BigFontPalette bigFontPalette_{};
    // Per big-font column, bit r set when the pixel in row r is a glyph pixel.
    std::array<uint32_t, kBigFontWidth> glyphRows_{};
    // Where each star shows this frame: its core's top-left pixel.
    std::array<int, kIntroStars + 1> starShownX_{};
    std::array<int, kIntroStars + 1> starShownY_{};
    // The noise frame: one colour per band of noiseBandHeight_ rows from the top.
    std::array<uint32_t, kFrameHeight / 2> noiseBands_{};
    int noiseBandHeight_ = kFrameHeight;

    FrameBuffer& frame_;
    Random& random_;
};

// ---- bitmap font, text and skin images -----------------------------------------

constexpr int kGlyphSheetWidth = 2048;
constexpr int kGlyphSheetHeight = 28;
constexpr int kGlyphColourRows = 257;     // sheet values 0..255, plus a zero row for index 31
constexpr int kGlyphColourColumns = 31;   // colour indices 0..30; index 31 reads the next row
constexpr int kGlyphCellWidth = 9;
constexpr int kGlyphCellHeight = 12;

// The 9 x 12 text font. glyphSheet: 2048 x 28 palette indices, face 1 (bold) in rows 0..11,
// face 2 (light) in rows 14..25, code k (32..255) at columns (k - 32) * 9 + 1 .. + 9.
// colourTable: 257 x 31 packed colours, entry v * 31 + c is sheet value v in colour index c.
struct Font {
    std::vector<uint32_t> glyphSheet;
    std::vector<uint32_t> colourTable;
};

// Copies the glyph image into the sheet and computes the colour table from its palette:
// ten tints (as drawn, red, green, blue, yellow, cyan, magenta, orange, azure, pale green)
// in three brightnesses each, index 31 black.
void buildFont(Font& font, const ImageAsset& glyphSheetImage);

// A face of the text font (1 bold, 2 light) in a colour index (1..31).
struct TextStyle {
    int face = 1;
    int colour = 1;
};

// The glyph drawers take a character code (0..255) and draw nothing for a face other than 1
// or 2, a colour outside 1..31 or a code below 32. Pixels outside the frame are never written.

// Opaque 9 x 12 cell with its top-left at (x, y).
void drawGlyph(FrameBuffer& frame, const Font& font, int code, int x, int y, TextStyle style);
// Transparent glyph (sheet value 0 is not written), limited to clip.
void drawGlyphClipped(FrameBuffer& frame, const Font& font, int code, int x, int y, const ClipRect& clip,
                      TextStyle style);
// Opaque cell limited to band; a space (or any code below 33) paints nothing, so the background
// under it stays visible.
void drawGlyphInBand(FrameBuffer& frame, const Font& font, int code, int x, int y, const ClipRect& band,
                     TextStyle style);
// drawGlyph / drawGlyphClipped for each byte of s, advancing 9 pixels per byte.
void drawText(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, TextStyle style);
void drawTextClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, const ClipRect& clip,
                     TextStyle style);

// Fills both skins' palettes and index images (sized width * height) from the pictures.
void loadSkinImages(Skins& skins, const ImageAsset& skin1, const ImageAsset& skin2);

}  // namespace quarnex
