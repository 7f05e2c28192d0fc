// The glue between the reader and the two music players: tune and module selection, the
// note bars that follow the module being heard, and the one-line ticker.
#pragma once

#include "app/content_store.h"
#include "app/magazine.h"

#include <array>
#include <cstdint>

namespace quarnex {

struct Font;

class MusicGlue {
public:
    MusicGlue(SidPlayer& sid, XmPlayer& xm, const IssueBundle& issue, ReaderState& reader,
              FrameBuffer& frame, const Font& font);

    void selectSidTune(int n);
    void playXmTune(int n);
    // Loads module n without starting it; the music button starts it.
    void loadXmTune(int n);
    void stopXmTune();
    // The module loaded last, 0 before the first.
    int xmTune() const { return xmTune_; }
    // Tunes and modules from now on come from issue.
    void setIssue(const IssueBundle& issue) { issue_ = &issue; }
    void resetNoteBars();
    // Each reader frame while the music plays: pushes the bars for the notes of the row
    // being heard, then lets every bar sink; drawNoteBars paints them as they then stand.
    void updateNoteBars();
    void drawNoteBars() const;
    // One note's push: its bar rises by 4, its neighbours by 3 (notes 46..83 only).
    void pushNoteBar(int note);
    // Each reader frame: keeps the window this frame shows, then moves the ticker on one
    // column; drawTicker draws the window kept.
    void updateTicker(std::string_view tickerText);
    void drawTicker(std::string_view tickerText) const;

    double barTop(int bar) const { return barTop_[bar]; }

    static constexpr int kBarCount = 40;

private:
    SidPlayer& sid_;
    XmPlayer& xm_;
    const IssueBundle* issue_;
    ReaderState& reader_;
    FrameBuffer& frame_;
    const Font& font_;
    std::array<double, kBarCount + 1> barTop_{};
    struct TickerWindow {
        int pos = 1;
        double shift = 0;
    };
    TickerWindow tickerDrawn_;
    int xmTune_ = 0;
};

}  // namespace quarnex
