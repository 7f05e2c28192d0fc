// The interlaced wipe that hides a page change: black columns grow in from both edges of the
// page (wipeClose) and withdraw again (wipeOpen), 75 reader frames each.
#include "app/page_view.h"

#include "app/page_layout.h"

namespace quarnex {
namespace {

// Every other column from both edges, from the row above the page band to its bottom.
constexpr int kWipeTop = kPageTop - 1;
constexpr int kWipeLeft = 20;
constexpr int kWipeRight = 767;
// The black columns reach off columns in from each edge; off moves by 10 a frame.
constexpr int kWipeStep = 10;
constexpr int kWipeReach = 747;

}  // namespace

void PageView::wipeClose(int article)
{
    wipe_ = Wipe::kClosing;
    wipeOff_ = 0;
    wipeArticle_ = article;
}

void PageView::wipeOpen()
{
    loadArticle(wipeArticle_);
    wipe_ = Wipe::kOpening;
    wipeOff_ = kWipeReach;
}

void PageView::drawWipe() const
{
    const int lastRow = pageBottom(reader_.skin);
    for (int i = 0; i <= wipeOff_; i += 2)
        for (int row = kWipeTop; row <= lastRow; ++row) {
            frame_.at(kWipeLeft + i, row) = 0;
            frame_.at(kWipeRight - i, row) = 0;
        }
}

bool PageView::advanceWipe()
{
    if (wipe_ == Wipe::kClosing) {
        wipeOff_ += kWipeStep;
        if (wipeOff_ >= kWipeReach)
            wipeOpen();
        return false;
    }
    wipeOff_ -= kWipeStep;
    if (wipeOff_ > 0)
        return false;
    wipe_ = Wipe::kNone;
    return true;
}

}  // namespace quarnex
