/*
 * Selects SID tunes and XM modules from the issue and draws the two displays that go with the
 * music. Choosing a module also stores its channel count in the shared reader state, and
 * drawNoteBars uses that count to read each channel's current note. Bars and ticker keep their
 * positions between calls and advance by one step per draw, so their speed follows the frame rate.
 */
#include "app/music.h"

#include "gfx/gfx.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

constexpr int kBarLeft = 158;
constexpr int kBarPitch = 12;
constexpr int kBarWidth = 11;
constexpr int kBaseline = 147;
constexpr int kHighestTop = 131;
// The bar number is note - 45, which puts notes 46 to 83 on bars 1 to 38.
constexpr int kLowestNote = 45;  // note 46 raises bar 1
constexpr int kNoteRise = 4;       // a note's own bar
constexpr int kNeighbourRise = 3;  // the bars beside it
constexpr int kSinkPerFrame = 2;
constexpr int kSkin2BarDrop = 2;   // skin 2 draws the bars two rows lower

// Bar colours by screen row 133..148, per skin; rows 133 and 134 are black.
constexpr int kColourRowFirst = 133;
constexpr uint32_t kBarColours[2][16] = {
    {0x000000, 0x000000, 0xEEBB33, 0xDDAA33, 0xCC9933, 0xBB8833, 0xAA7733, 0x996622,
     0x885522, 0x774422, 0x663322, 0x552211, 0x441111, 0x331111, 0x221111, 0x221111},
    {0x000000, 0x000000, 0x33BBEE, 0x33AADD, 0x3399CC, 0x3388BB, 0x3377AA, 0x226699,
     0x225588, 0x224477, 0x223366, 0x221155, 0x111144, 0x111133, 0x111122, 0x111122},
};

uint32_t barColour(int skin, int row)
{
    if (row < kColourRowFirst || row > kColourRowFirst + 15)
        return 0;
    return kBarColours[skin == 1 ? 0 : 1][row - kColourRowFirst];
}

// The ticker: 58 characters from column 146 on row 123 (124 in skin 2), clipped to the
// panel, moving one column a frame and one character every 9 columns.
constexpr int kTickerWindow = 58;
constexpr int kTickerX = 146;
constexpr int kTickerY = 123;
constexpr int kTickerClipLeft = 146;
constexpr int kTickerClipRight = 649;
constexpr int kTickerClipTop = 40;
constexpr int kTickerClipBottom = 145;
constexpr int kTickerFace = 2;
constexpr int kTickerColour = 2;

}  // namespace

MusicGlue::MusicGlue(SidPlayer& sid, XmPlayer& xm, const IssueBundle& issue, ReaderState& reader,
                     FrameBuffer& frame, const Font& font)
    : sid_(sid), xm_(xm), issue_(&issue), reader_(reader), frame_(frame), font_(font)
{
}

// The old tune stops before n is checked, so a number out of range leaves silence.
void MusicGlue::selectSidTune(int n)
{
    sid_.sidStop();
    if (n < 1 || n > kTuneCount)
        return;
    const ByteAsset& tune = issue_->tunes[n];
    sid_.sidPlay(tune.data, tune.size, 0);
    sid_.sidResume();
}

void MusicGlue::playXmTune(int n)
{
    // Load first: the channel count read below has to be that of the new module.
    loadXmTune(n);
    xm_.xmPlay();
    reader_.xmChannelCount = xm_.xmChannels();
}

void MusicGlue::loadXmTune(int n)
{
    xm_.xmStop();
    xm_.xmUnload();
    if (n >= 1 && n <= kModuleCount) {
        const ByteAsset& module = issue_->modules[n];
        xm_.xmLoad(module.data, module.size);
    }
    xmTune_ = n;
}

// The array starts as zeros, which drawNoteBars would clamp and show as full bars sinking, so this
// belongs before the first draw.
void MusicGlue::resetNoteBars()
{
    std::fill(barTop_.begin(), barTop_.end() - 1, double(kBaseline));
}

void MusicGlue::pushNoteBar(int note)
{
    const int bar = note - kLowestNote;
    // Bars 0 and 39 take no notes of their own, so both neighbours exist for each bar that does.
    // Note 60 lifts bar 15 by 4 and bars 14 and 16 by 3; note 0 gives -45 and is ignored.
    if (bar > 0 && bar < kBarCount - 1) {
        barTop_[bar] -= kNoteRise;
        barTop_[bar - 1] -= kNeighbourRise;
        barTop_[bar + 1] -= kNeighbourRise;
    }
}

void MusicGlue::drawNoteBars()
{
    for (int channel = 0; channel < reader_.xmChannelCount; ++channel)
        pushNoteBar(xm_.xmCell(channel) & 0xFF);
    const int shift = reader_.skin == 1 ? 0 : kSkin2BarDrop;
    for (int i = 0; i < kBarCount; ++i) {
        // Smaller values are higher on screen. The clamp to 131 comes before the sink of 2, so the
        // highest bar is painted from row 133, where the colour table begins. A bar past the
        // baseline stops sinking and paints nothing.
        if (barTop_[i] < kHighestTop)
            barTop_[i] = kHighestTop;
        if (barTop_[i] <= kBaseline)
            barTop_[i] += kSinkPerFrame;
        const int left = kBarLeft + kBarPitch * i;
        // The colour goes by the unshifted row, so a bar keeps its shading when skin 2 draws it
        // lower.
        for (int y = int(std::floor(barTop_[i])); y <= kBaseline; ++y)
            std::fill_n(&frame_.at(left, y + shift), kBarWidth, barColour(reader_.skin, y));
    }
}

void MusicGlue::drawTicker(std::string_view tickerText)
{
    const int y = kTickerY + (reader_.skin == 1 ? 0 : 1);
    const size_t first = size_t(reader_.tickerPos - 1);
    // The test covers a position past the end of a shorter or empty text, where substr would
    // throw.
    const std::string_view window = first < tickerText.size() ? tickerText.substr(first, kTickerWindow) : std::string_view{};
    drawTextClipped(frame_, font_, window, kTickerX - int(std::floor(reader_.tickerShift)), y, kTickerClipLeft,
                    kTickerClipRight, kTickerClipTop, kTickerClipBottom, kTickerFace, kTickerColour);
    reader_.tickerShift += 1;
    // The shift runs from 1 to 9, then 10 becomes 1 with the next character first. Shift 9 on one
    // character equals shift 0 on the next, so the movement has no jump.
    if (reader_.tickerShift > kGlyphCellWidth) {
        reader_.tickerPos += 1;
        if (reader_.tickerPos > int(tickerText.size()))
            reader_.tickerPos = 1;
        reader_.tickerShift -= kGlyphCellWidth;
    }
}

}  // namespace quarnex

