/*
 * Turns a label text into coloured pixels and stamps them on a base picture. readLabels gathers
 * settings, letters and words, stampWord sets one word in its button as ink and outline pixels,
 * and assembleSkin draws these on a copy of the base before it fills the page and panel. Problems
 * go to the shared Diagnostics while the work goes on where it can, so a returned picture or label
 * list may be incomplete and the caller has to look at the diagnostics.
 */
#include "tools/art/skin_source.h"

#include "issue/skin_geometry.h"
#include "platform/text.h"
#include "tools/art/grid_source.h"

#include <array>
#include <map>

namespace quarnex::art {
namespace {

using issue::Diagnostics;

// A label letter: rows of palette indices, -1 where the button shows through.
struct LabelGlyph {
    int width = 0;
    std::vector<std::vector<int>> rows;
};

// A face's outline setting that defers to the file's own.
constexpr int kOutlineOfFile = -2;

struct LabelFace {
    // -1 until a 'spacing' line sets it; stampWord refuses a face without one.
    int spacing = -1;
    int outline = kOutlineOfFile;  // palette index of its ring, -1 for none
    // 0 until the first accepted letter sets it; later letters must match.
    int height = 0;
    std::map<char, LabelGlyph> glyphs;
};

struct LabelWords {
    // Also tells whether the button has a label: file lines count from 1, so 0 means none was
    // given.
    int line = 0;
    std::string face;
    std::string text;
};

struct LabelSource {
    std::map<char, int> colours;  // source character -> palette index
    int outline = -1;             // palette index of the ring around the ink, -1 for none
    std::map<std::string, LabelFace> faces;
    // Indexed by the button number itself, so entry 0 stays unused.
    std::array<LabelWords, kSkinButtons + 1> words;
};

bool paletteIndex(std::string_view word, int& value) { return parseNumber(word, value) && value >= 0 && value < 256; }

// Reads all settings before any letter, because a letter's characters become palette indices as it
// is read and need the complete colour map. A bad setting or letter is reported and left out, and
// reading goes on to find further problems.
LabelSource readLabels(std::string_view text, const std::string& file, Diagnostics& diagnostics)
{
    LabelSource labels;
    const GridSource source = readGridSource(text, file, diagnostics);
    for (const GridLine& line : source.directives) {
        const std::vector<std::string_view> w = splitWords(line.text);
        const auto bad = [&](const std::string& message) { diagnostics.error(file, line.number, 1, message); };
        int value = 0;
        // '.' cannot get a colour, since in a letter it marks a pixel where the button shows
        // through.
        if (w[0] == "colour") {
            if (w.size() != 3 || w[1].size() != 1 || w[1] == "." || !paletteIndex(w[2], value))
                bad("write 'colour CHARACTER ENTRY': a character other than '.' and a palette entry 0..255");
            else
                labels.colours[w[1][0]] = value;
        } else if (w[0] == "outline") {
            // The entry is the last word in both forms, so in 'outline FACE ENTRY' the middle word
            // picks the face. One word alone fails the size test below before the entry is looked
            // at.
            const std::string_view entry = w.back();
            if (w.size() < 2 || w.size() > 3 || (entry != "none" && !paletteIndex(entry, value)))
                bad("write 'outline ENTRY', 'outline none', or either for one face: 'outline FACE ENTRY'");
            else
                (w.size() == 3 ? labels.faces[std::string(w[1])].outline : labels.outline) = entry == "none" ? -1 : value;
        } else if (w[0] == "spacing") {
            if (w.size() != 3 || !parseNumber(w[2], value) || value < 0 || value > 8)
                bad("write 'spacing FACE PIXELS', 0..8 pixels between letters");
            else
                labels.faces[std::string(w[1])].spacing = value;
        } else if (w[0] == "label") {
            // A text with a space in it splits into more than four words and is refused. A second
            // line for the same button replaces the first.
            if (w.size() != 4 || !parseNumber(w[1], value) || value < 1 || value > kSkinButtons)
                bad("write 'label BUTTON FACE TEXT', the button 1..10 and the text without spaces");
            else
                labels.words[size_t(value)] = {line.number, std::string(w[2]), std::string(w[3])};
        } else {
            bad("unknown setting '" + std::string(w[0]) + "'");
        }
    }
    for (const GridBlock& block : source.blocks) {
        const int line = block.header.number;
        if (block.words.size() != 2 || block.words[1].size() != 1) {
            diagnostics.error(file, line, 1, "a letter starts with ': FACE CHARACTER'");
            continue;
        }
        // The face comes into being here even if this letter is then rejected, which is why
        // stampWord also checks for a face without glyphs.
        LabelFace& face = labels.faces[std::string(block.words[0])];
        LabelGlyph glyph;
        glyph.width = block.rows.empty() ? 0 : int(block.rows[0].text.size());
        bool ok = !block.rows.empty();
        for (const GridLine& row : block.rows) {
            if (int(row.text.size()) != glyph.width) {
                diagnostics.error(file, row.number, 1, "every row of a letter has the same width");
                ok = false;
                break;
            }
            std::vector<int> pixels;
            for (size_t x = 0; x < row.text.size(); ++x) {
                const char c = row.text[x];
                const auto colour = labels.colours.find(c);
                // The row is read to its end after an unknown character, so each one gets its own
                // message with its column. The 0 pushed for it is only a filler, as a letter with
                // ok false is dropped below.
                if (c != '.' && colour == labels.colours.end()) {
                    diagnostics.error(file, row.number, int(x) + 1,
                                      "'" + std::string(1, c) + "' has no 'colour' setting");
                    ok = false;
                }
                pixels.push_back(c == '.' ? -1 : colour == labels.colours.end() ? 0 : colour->second);
            }
            glyph.rows.push_back(std::move(pixels));
        }
        if (!ok)
            continue;
        // Only a letter that got this far sets the height of the face; a rejected one before it
        // has no say.
        if (face.height == 0)
            face.height = int(glyph.rows.size());
        if (int(glyph.rows.size()) != face.height) {
            diagnostics.error(file, line, 1, "every letter of a face has the same height");
            continue;
        }
        // emplace keeps the first drawing of a letter and refuses the second.
        if (!face.glyphs.emplace(block.words[1][0], std::move(glyph)).second)
            diagnostics.error(file, line, 1, "letter drawn twice in this face");
    }
    return labels;
}

// Fills stamped with the pixels of one word in picture coordinates. Every check comes before the
// first pixel is added, so after an error stamped has no ink and no outline.
void stampWord(int skin, int button, const LabelWords& words, const LabelSource& labels, const std::string& file,
               Diagnostics& diagnostics, StampedLabel& stamped)
{
    const auto face = labels.faces.find(words.face);
    if (face == labels.faces.end() || face->second.glyphs.empty()) {
        diagnostics.error(file, words.line, 1, "no letters for face '" + words.face + "'");
        return;
    }
    if (face->second.spacing < 0) {
        diagnostics.error(file, words.line, 1, "face '" + words.face + "' needs a 'spacing' setting");
        return;
    }
    int width = 0;
    std::vector<const LabelGlyph*> glyphs;
    for (const char c : words.text) {
        const auto glyph = face->second.glyphs.find(c);
        if (glyph == face->second.glyphs.end()) {
            diagnostics.error(file, words.line, 1, "face '" + words.face + "' has no letter '" + std::string(1, c) + "'");
            return;
        }
        // Spacing goes between letters only: widths 5, 6 and 5 with spacing 1 give 5 + 7 + 6 = 18.
        width += (glyphs.empty() ? 0 : face->second.spacing) + glyph->second.width;
        glyphs.push_back(&glyph->second);
    }
    const SkinButton& b = skinGeometry(skin).button[button];
    const int height = face->second.height;
    // A face with -1 has no ring even if the file sets one; only kOutlineOfFile falls back to the
    // file's setting.
    const int outline = face->second.outline == kOutlineOfFile ? labels.outline : face->second.outline;
    // Inside the button's one-pixel rim, with room for the outline.
    const int ring = outline >= 0 ? 1 : 0;
    // The ring needs a pixel on both sides: a button with w 60 takes a word of 59 pixels without a
    // ring and 57 with one.
    if (width + 2 * ring > b.w - 1 || height + 2 * ring > b.h - 1) {
        diagnostics.error(file, words.line, 1,
                          "'" + words.text + "' is " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; button " + std::to_string(button) + " of skin " + std::to_string(skin) +
                              " has room for " + std::to_string(b.w - 1 - 2 * ring) + " x " +
                              std::to_string(b.h - 1 - 2 * ring));
        return;
    }
    // Centres the word. With w 60 and a width of 57, left is b.x + 61 / 2 style halving of the
    // remaining 4, which gives b.x + 2: the ink covers offsets 2..58 and a ring 1..59.
    const int left = b.x + (b.w + 1 - width) / 2;
    const int top = b.y + (b.h + 1 - height) / 2;
    // Marks the inked pixels of the whole word, with a margin of one cell on each side for the
    // ring. Word position (x, y) is therefore cell (x + 1, y + 1).
    std::vector<std::vector<bool>> inked(size_t(height + 2), std::vector<bool>(size_t(width + 2)));
    int x0 = left;
    for (const LabelGlyph* glyph : glyphs) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < glyph->width; ++x) {
                const int index = glyph->rows[size_t(y)][size_t(x)];
                if (index < 0)
                    continue;
                stamped.ink.push_back({x0 + x, top + y, uint8_t(index)});
                inked[size_t(y + 1)][size_t(x0 + x - left + 1)] = true;
            }
        x0 += glyph->width + face->second.spacing;
    }
    if (outline < 0)
        return;
    // Runs from -1 to width and height inclusive, as the ring lies one pixel outside the word.
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            if (inked[size_t(y + 1)][size_t(x + 1)])
                continue;
            // Diagonal neighbours count too, so a lone ink pixel gets a ring of eight. As the mask
            // covers the whole word, a gap pixel between two letters is added once, and holes
            // inside a letter get ring pixels as well.
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ny = y + 1 + dy, nx = x + 1 + dx;
                    // A neighbour of a margin cell can lie outside the mask, so the bounds are
                    // tested before the lookup.
                    touches = touches || (ny >= 0 && ny < height + 2 && nx >= 0 && nx < width + 2 &&
                                          inked[size_t(ny)][size_t(nx)]);
                }
            if (touches)
                stamped.outline.push_back({left + x, top + y, uint8_t(outline)});
        }
}

}  // namespace

// A button without a label line gets no entry, while a word that could not be set gets one without
// pixels. The result can thus be shorter than the number of buttons: go by StampedLabel::button,
// not by the position in the vector.
std::vector<StampedLabel> layoutLabels(int skin, std::string_view labels, const std::string& file,
                                       Diagnostics& diagnostics)
{
    const LabelSource source = readLabels(labels, file, diagnostics);
    std::vector<StampedLabel> stamped;
    for (int button = 1; button <= kSkinButtons; ++button) {
        const LabelWords& words = source.words[size_t(button)];
        if (words.line == 0) {
            // A missing label has no line of its own, so the message points at the start of the
            // file.
            diagnostics.error(file, 1, 1, "no 'label' for button " + std::to_string(button));
            continue;
        }
        StampedLabel label;
        label.button = button;
        stampWord(skin, button, words, source, file, diagnostics, label);
        stamped.push_back(std::move(label));
    }
    return stamped;
}

issue::PaletteImage assembleSkin(int skin, const issue::PaletteImage& base, const std::string& baseFile,
                                 std::string_view labels, const std::string& labelsFile, Diagnostics& diagnostics)
{
    // A base of the wrong size is returned as it is, since the pixel offsets below count on rows
    // of kSkinWidth.
    issue::PaletteImage image = base;
    if (image.width != kSkinWidth || image.height != kSkinHeight) {
        diagnostics.error(baseFile, 1, 1,
                          "the base picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              ", a skin is " + std::to_string(kSkinWidth) + " x " + std::to_string(kSkinHeight));
        return image;
    }
    const SkinGeometry& geometry = skinGeometry(skin);
    const SkinColour fill = geometry.fill;
    // The first three palette bytes are red, green and blue of entry 0. A mismatch is reported,
    // but the picture is still assembled.
    if (image.palette[0] != fill.red || image.palette[1] != fill.green || image.palette[2] != fill.blue)
        diagnostics.error(baseFile, 1, 1,
                          "palette entry 0 must be the skin's darkest colour (" + std::to_string(fill.red) + ", " +
                              std::to_string(fill.green) + ", " + std::to_string(fill.blue) + ")");
    // Does no bounds check: the positions must lie inside the picture. For labels this rests on
    // the size test in stampWord and on the button geometry.
    const auto put = [&](int x, int y, uint8_t index) {
        image.pixels[size_t(y) * size_t(kSkinWidth) + size_t(x)] = index;
    };
    for (const StampedLabel& label : layoutLabels(skin, labels, labelsFile, diagnostics)) {
        for (const LabelPixel& p : label.outline)
            put(p.x, p.y, p.index);
        for (const LabelPixel& p : label.ink)
            put(p.x, p.y, p.index);
    }
    // Comes last so that page and panel end up in entry 0 whatever the base or a label put there.
    // The corners x1 and y1 belong to the area.
    for (const SkinArea& area : {geometry.page, geometry.panel})
        for (int y = area.y0; y <= area.y1; ++y)
            for (int x = area.x0; x <= area.x1; ++x)
                put(x, y, 0);
    return image;
}

}  // namespace quarnex::art
