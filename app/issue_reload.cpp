// Putting another issue in place of the one shown, between two frames of a running magazine.
#include "app/magazine.h"

#include "app/content_store.h"
#include "app/menus.h"
#include "app/music.h"
#include "app/page_view.h"

#include <algorithm>
#include <cstring>

namespace quarnex {
namespace {

bool sameBytes(const ByteAsset& a, const ByteAsset& b)
{
    return a.size == b.size && (a.data == b.data || a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
}

}  // namespace

void Magazine::replaceIssue(const IssueBundle& next)
{
    const IssueBundle& previous = *issue_;
    issue_ = &next;

    // The marked menu entries are the reader's, not the issue's.
    int selected[kMenuSlots + 1];
    std::copy(std::begin(content_->menuSelected), std::end(content_->menuSelected), selected);
    fillContent(*content_, next);
    std::copy(std::begin(selected), std::end(selected), content_->menuSelected);
    page_->reloadArticle();

    loadSkinImages(*skins_, next.skins[1], next.skins[2]);
    if (phase_ == Phase::kReader)
        composeSkinBackgrounds(*skins_, 0, 0, kFrameWidth - 1, kFrameHeight - 1, 0, 0);
    buildFont(*font_, next.glyphSheet);
    intro_->loadBigFont(next.bigFont);

    music_->setIssue(next);
    const int tune = driver_.sidTuneNumber;
    if (phase_ == Phase::kIntro && !sameBytes(previous.tunes[tune], next.tunes[tune]))
        music_->selectSidTune(tune);
    const int module = music_->xmTune();
    if (phase_ == Phase::kReader && module >= 1 && module <= kModuleCount &&
        !sameBytes(previous.modules[module], next.modules[module])) {
        // A module the listener stopped stays stopped; the music button starts the new one.
        if (panel_->buttonState(kMusicButton) == 0)
            music_->playXmTune(module);
        else
            music_->loadXmTune(module);
    }
}

}  // namespace quarnex
