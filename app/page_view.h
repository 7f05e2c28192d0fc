// The article page of the reader: the view tables that loadArticle unpacks an article into,
// the page drawing with its rules, scrolling by keys, wheel and scroll bar, the pointer as
// each pass samples it, and the interlaced wipe around a page change.
#pragma once

#include "app/content_store.h"
#include "app/reader_input.h"
#include "app/state.h"
#include "gfx/gfx.h"

#include <cstdint>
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
             const Font& font);

    // Unpacks article n (1..20) into the view tables, finds its line count from its END line
    // (4999 without one) and puts the page back to its top.
    void loadArticle(int n);
    // Unpacks the open article again from the content store, keeping the page where it was,
    // clamped to the article's new length.
    void reloadArticle();
    // The article loaded last, 0 before the first.
    int article() const { return article_; }

    // Rules behind the 33 visible lines from line top, inside the page band.
    void drawLineRules(int top) const;
    // Text of the visible lines below lineCount: opaque cells for plain inner lines,
    // transparent ones for the first and last two rows and for ruled lines.
    void drawPage(int top) const;

    // Update steps of a reading pass, from its input: the sample taken after the previous
    // present (latch, pointer, paging keys), then the arrow keys, then the wheel.
    void pollInput(const ReaderInput& input);
    void scrollByKeys(const ReaderInput& input);
    void scrollByWheel(const ReaderInput& input);

    // The scroll bar's hover, glow and drag (pages over 32 lines), and its thumb (pages over 33).
    void dragScrollBar();
    void drawScrollBar() const;
    // Pages of 32 lines or fewer: the page shows at the offset its load left for one frame,
    // then 5 rows lower.
    void settleShortPage();

    // A page change, one wipe frame per reader pass: wipeClose covers the page in 75 frames
    // from now, then the article is loaded and wipeOpen uncovers it in 75 more.
    void wipeClose(int article);
    bool wiping() const { return wipe_ != Wipe::kNone; }
    // This pass's black columns over the scene.
    void drawWipe() const;
    // After a wipe frame: the next one, loading the article once the page is covered. True
    // when the page change has ended.
    bool advanceWipe();

    // View tables, [row 0..5000][column 0..80].
    uint8_t viewChar(int row, int column) const { return chars_[cell(row, column)]; }
    int viewColour(int row, int column) const { return colours_[cell(row, column)]; }
    int viewFont(int row, int column) const { return fonts_[cell(row, column)]; }
    std::string_view viewMarker(int row) const { return markers_[row]; }

private:
    static int cell(int row, int column) { return row * kViewColumns + column; }
    int maxTopLine() const { return reader_.lineCount - kVisibleRows; }
    void wipeOpen();

    enum class Wipe { kNone, kClosing, kOpening };

    ReaderState& reader_;
    DriverState& driver_;
    const ContentStore& content_;
    FrameBuffer& frame_;
    const Font& font_;

    std::unique_ptr<uint8_t[]> chars_;
    std::unique_ptr<uint8_t[]> colours_;
    std::unique_ptr<uint8_t[]> fonts_;
    std::unique_ptr<std::string_view[]> markers_;  // views into the content store
    int article_ = 0;
    bool shownOnce_ = false;  // the loaded page has been through a reading frame
    Wipe wipe_ = Wipe::kNone;
    int wipeOff_ = 0;
    int wipeArticle_ = 0;
    mutable RainbowColours rainbow_;  // a cache of the rule colours, not state
};

}  // namespace quarnex
