// The article page of the reader: the view tables that loadArticle unpacks an article into,
// the page drawing with its rules, scrolling by keys, wheel and scroll bar, the per-frame
// pointer sampling and the interlaced wipes around a page change.
#pragma once

#include "app/content_store.h"
#include "app/state.h"
#include "display/display.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace quarnex {

constexpr int kViewRows = 5001;       // rows 0..5000
constexpr int kViewColumns = 81;      // columns 0..80; column 0 stays empty
constexpr uint8_t kNoCharacter = 0;   // an empty cell (codes below 32 are never drawn anyway)
constexpr int kVisibleRows = 33;

class PageView {
public:
    PageView(ReaderState& reader, DriverState& driver, const ContentStore& content, FrameBuffer& frame,
             const Font& font, KeyStates& keys, DisplayWindow& display, Clock& clock,
             std::function<void()> drawReaderScene);

    // Unpacks article n (1..20) into the view tables, finds its line count from its END line
    // (4999 without one) and puts the page back to its top.
    void loadArticle(int n);
    // Unpacks the open article again from the content store, keeping the page where it was,
    // clamped to the article's new length.
    void reloadArticle();
    // The article loaded last, 0 before the first.
    int article() const { return article_; }

    // Rules behind the 33 visible lines from line top, inside the page band.
    void drawLineRules(int top);
    // Text of the visible lines below lineCount: opaque cells for plain inner lines,
    // transparent ones for the first and last two rows and for ruled lines.
    void drawPage(int top);

    // Input steps of the reader loop.
    void scrollByKeys();
    void scrollByWheel();
    void pollInput();

    // The scroll-bar thumb (only when lineCount > 33) and its hover, glow and drag.
    void drawScrollBar();
    void dragScrollBar();

    // 75 frames each, drawn through drawReaderScene and presented here.
    void wipeClose();
    void wipeOpen();

    // View tables, [row 0..5000][column 0..80].
    uint8_t viewChar(int row, int column) const { return chars_[cell(row, column)]; }
    int viewColour(int row, int column) const { return colours_[cell(row, column)]; }
    int viewFont(int row, int column) const { return fonts_[cell(row, column)]; }
    std::string_view viewMarker(int row) const { return markers_[row]; }

private:
    static int cell(int row, int column) { return row * kViewColumns + column; }
    int maxTopLine() const { return reader_.lineCount - kVisibleRows; }
    void wipePass(int off);

    ReaderState& reader_;
    DriverState& driver_;
    const ContentStore& content_;
    FrameBuffer& frame_;
    const Font& font_;
    KeyStates& keys_;
    DisplayWindow& display_;
    Clock& clock_;
    std::function<void()> drawReaderScene_;

    std::unique_ptr<uint8_t[]> chars_;
    std::unique_ptr<uint8_t[]> colours_;
    std::unique_ptr<uint8_t[]> fonts_;
    std::unique_ptr<std::string_view[]> markers_;  // views into the content store
    int article_ = 0;
    RainbowColours rainbow_;
};

}  // namespace quarnex
