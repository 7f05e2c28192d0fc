// The glue between the reader and the two music players: tune and module selection, the
// note bars that follow the module being heard, and the one-line ticker.
#pragma once

#include "app/content_store.h"
#include "app/state.h"
#include "gfx/gfx.h"

#include <array>
#include <cstdint>

namespace quarnex {

class SidPlayer;
class XmPlayer;

class MusicGlue {
public:
    MusicGlue(SidPlayer& sid, XmPlayer& xm, const IssueBundle& issue, ReaderState& reader,
              FrameBuffer& frame, const Font& font);

    void selectSidTune(int n);
    void playXmTune(int n);
    void resetNoteBars();
    // Pushes the bars for the notes of the row being heard, then paints them.
    void drawNoteBars();
    // One note's push: its bar rises by 4, its neighbours by 3 (notes 46..83 only).
    void pushNoteBar(int note);
    void drawTicker(std::string_view tickerText);

    double barTop(int bar) const { return barTop_[bar]; }

    static constexpr int kBarCount = 40;

private:
    SidPlayer& sid_;
    XmPlayer& xm_;
    const IssueBundle& issue_;
    ReaderState& reader_;
    FrameBuffer& frame_;
    const Font& font_;
    std::array<double, kBarCount + 1> barTop_{};
};

}  // namespace quarnex
