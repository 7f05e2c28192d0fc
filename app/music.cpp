/*
 * Connects the reader to the SID and XM players, and draws the note bars and the ticker. Playing a
 * module stores its channel count in the shared reader state, and the bar update uses that count
 * to read one cell per channel. Bars and ticker each have an update that changes their state and a
 * const draw that paints it, so the update has to come first in a frame.
 */
#include "app/music.h"

#include "app/page_layout.h"
#include "gfx/gfx.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

constexpr int kBarPitch = 12;
constexpr int kBarWidth = 11;
constexpr int kBarRise = 16;     // the highest top lies this far above the baseline
constexpr int kLowestNote = 45;  // note 46 raises bar 1
constexpr int kNoteRise = 4;       // a note's own bar
constexpr int kNeighbourRise = 3;  // the bars beside it
constexpr int kSinkPerFrame = 2;
constexpr int kColourRowFirst = 133;

// Bar colour by screen row; rows outside 133..148 are black.
static_assert(kSkinGeometry[1].noteBars.baseline == kSkinGeometry[2].noteBars.baseline);

uint32_t barColour(const NoteBarLayout& bars, int row)
{
    if (row < kColourRowFirst || row > kColourRowFirst + 15)
        return 0;
    return bars.colour[row - kColourRowFirst];
}

// The ticker: 58 characters clipped to the panel, moving one column a frame and one
// character every 9 columns.
constexpr int kTickerWindow = 58;
constexpr TextStyle kTickerStyle{2, 2};

}  // namespace

MusicGlue::MusicGlue(SidPlayer& sid, XmPlayer& xm, const IssueBundle& issue, ReaderState& reader,
                     FrameBuffer& frame, const Font& font)
    : sid_(sid), xm_(xm), issue_(&issue), reader_(reader), frame_(frame), font_(font)
{
}

void MusicGlue::selectSidTune(int n)
{
    // Stopping comes before the range check, so a number such as 0 just ends the current tune.
    sid_.sidStop();
    if (n < 1 || n > kTuneCount)
        return;
    const ByteAsset& tune = issue_->tunes[n];
    sid_.sidPlay(tune.data, tune.size, 0);
    sid_.sidResume();
}

void MusicGlue::playXmTune(int n)
{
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

void MusicGlue::resetNoteBars()
{
    // The array has one element more than there are bars, and end() - 1 leaves it out. Skin 1's
    // baseline serves both skins, as the static_assert above guarantees.
    std::fill(barTop_.begin(), barTop_.end() - 1, double(skinGeometry(1).noteBars.baseline));
}

void MusicGlue::pushNoteBar(int note)
{
    const int bar = note - kLowestNote;
    // Only bars 1..38 pass, so both neighbours stay within 0..39. Note 60 raises bar 15, and with
    // it bars 14 and 16.
    if (bar > 0 && bar < kBarCount - 1) {
        barTop_[bar] -= kNoteRise;
        barTop_[bar - 1] -= kNeighbourRise;
        barTop_[bar + 1] -= kNeighbourRise;
    }
}

void MusicGlue::updateNoteBars()
{
    for (int channel = 0; channel < reader_.xmChannelCount; ++channel)
        pushNoteBar(xm_.xmCell(channel) & 0xFF);
    const int baseline = skinGeometry(reader_.skin).noteBars.baseline;
    for (int i = 0; i < kBarCount; ++i) {
        if (barTop_[i] < baseline - kBarRise)
            barTop_[i] = baseline - kBarRise;
        // A bar at the baseline sinks once more, to baseline + 2, and rests there, where
        // drawNoteBars paints no row. One push of 4 lifts it to baseline - 2 and this sink brings
        // it to the baseline, which shows one row.
        if (barTop_[i] <= baseline)
            barTop_[i] += kSinkPerFrame;
    }
}

void MusicGlue::drawNoteBars() const
{
    const NoteBarLayout& bars = skinGeometry(reader_.skin).noteBars;
    for (int i = 0; i < kBarCount; ++i) {
        const int left = bars.left + kBarPitch * i;
        for (int y = int(std::floor(barTop_[i])); y <= bars.baseline; ++y)
            std::fill_n(&frame_.at(left, y + bars.drop), kBarWidth, barColour(bars, y));
    }
}

void MusicGlue::updateTicker(std::string_view tickerText)
{
    tickerDrawn_ = {reader_.tickerPos, reader_.tickerShift};
    reader_.tickerShift += 1;
    // With cells 9 columns wide, a shift of 10 becomes the next character at shift 1, so the text
    // still moves by just one column.
    if (reader_.tickerShift > kGlyphCellWidth) {
        reader_.tickerPos += 1;
        if (reader_.tickerPos > int(tickerText.size()))
            reader_.tickerPos = 1;
        reader_.tickerShift -= kGlyphCellWidth;
    }
}

void MusicGlue::drawTicker(std::string_view tickerText) const
{
    const SkinGeometry& skin = skinGeometry(reader_.skin);
    const size_t first = size_t(tickerDrawn_.pos - 1);
    // pos counts from 1. The test keeps substr from throwing when the text is empty or ends before
    // the position kept.
    const std::string_view window = first < tickerText.size() ? tickerText.substr(first, kTickerWindow) : std::string_view{};
    drawTextClipped(frame_, font_, window, skin.ticker.x - int(std::floor(tickerDrawn_.shift)), skin.ticker.y,
                    clipOf(skin.panelClip), kTickerStyle);
}

}  // namespace quarnex
