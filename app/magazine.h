// The magazine: start-up, the intro and reader phases, and the reader's shared state.
// One Magazine owns every table of the program; each reader concern lives in its own
// source file (driver, content store, article loader, page view, menus, music glue).
#pragma once

#include "app/reader_input.h"
#include "app/state.h"
#include "display/display_window.h"
#include "gfx/gfx.h"
#include "issue/bundle.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace quarnex {

class SidPlayer;
class XmPlayer;
class PageView;
class ControlPanel;
class MusicGlue;
class IntroScreen;
class FrameOverlay;
struct ContentStore;
struct Font;
struct PanelRequest;

// The services a run needs: real ones for the program, headless ones for tests and tools.
struct MagazineServices {
    Clock& clock;
    KeyStates& keys;
    DisplayWindow& display;
    SidPlayer& sid;
    XmPlayer& xm;
};

// The whole program: owns every table and runs the phases, one pass a frame: the pass's
// input, then the update, then a draw that changes nothing but the frame, then the one
// present, which alone books the phase clocks and runs the frame hook.
class Magazine {
public:
    Magazine(MagazineServices services, const IssueBundle& issue);
    ~Magazine();

    // The whole run: start-up, intro, reader, shutdown. Returns the exit status (0, or -1
    // when the display cannot be opened).
    int run();

    // Builds every table from the issue; the first step of run().
    void startUp();
    // What the reader needs once the intro has gone: module 1 playing, both skin backgrounds.
    void enterReader();
    // The reader frame's drawing up to the ticker; the page wipes draw it too.
    void drawReaderScene() const;
    // A whole reader frame: the scene, the scroll bar and the pointer.
    void drawReaderFrame() const;
    // A reading frame without input: its update, then its drawing; tools render pages this way.
    void stepReaderFrame();
    // Puts the reader on article n from line top in the given skin, as a reader who opened it
    // there would see it; tools render pages this way.
    void showArticle(int n, int top, int skin);

    // Shows next in place of the current issue, between two frames: texts, skins and fonts at
    // once; the open article stays open at its line, clamped to its new length; the intro
    // tune or the module playing starts again when its file changed. Both issues must live
    // until the call returns, next as long as the magazine shows it.
    void replaceIssue(const IssueBundle& next);
    // From the release wait on, the magazine skips the intro and opens the reader at article
    // n (0: the reader's own first). Called before the release wait ends.
    void skipIntro(int article)
    {
        skipIntro_ = true;
        startArticle_ = article;
    }
    // Called after every frame the magazine presents; a live preview reloads there.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    // From the next present on, the display gets the picture overlay gives for the frame
    // (null: the frame itself); the frame buffer stays the magazine's own.
    void setOverlay(FrameOverlay* overlay) { overlay_ = overlay; }

    const DriverState& driverState() const { return driver_; }
    const ReaderState& readerState() const { return reader_; }
    const FrameBuffer& frame() const { return *frame_; }
    const ContentStore& content() const { return *content_; }
    const ControlPanel& controlPanel() const { return *panel_; }
    const PageView& pageView() const { return *page_; }
    const MusicGlue& music() const { return *music_; }
    // Whether the intro's passes are running.
    bool introRunning() const { return phase_ == Phase::kIntro; }
    // Whether the reader shows a page to read (not the intro, a fade or a page wipe).
    bool reading() const;

private:
    enum class Phase { kStart, kReleaseWait, kFades, kIntro, kReader, kEnd };
    enum class Fade { kCoarse, kFine };

    bool openDisplay();
    void runPass();
    void releaseWaitPass();
    void startFades(std::initializer_list<Fade> fades, Phase then);
    void fadePass();
    void fadesDone();
    void startIntro();
    void introPass();
    void drawIntroFrame(bool clearBackground) const;
    void changeToReader();
    void readerPass();
    void readingUpdate();
    bool carryOut(const PanelRequest& request);
    void updateReaderScene();
    void updateReaderFrame();
    void wipeFrame();
    void presentFrame();
    void shutDown();

    MagazineServices services_;
    const IssueBundle* issue_;
    Phase phase_ = Phase::kStart;
    std::function<void()> frameHook_;
    FrameOverlay* overlay_ = nullptr;
    DriverState driver_;
    ReaderState reader_;
    Random random_;
    std::unique_ptr<FrameBuffer> frame_;
    std::unique_ptr<Skins> skins_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<ContentStore> content_;
    std::unique_ptr<PageView> page_;
    std::unique_ptr<MusicGlue> music_;
    std::unique_ptr<ControlPanel> panel_;
    std::unique_ptr<IntroScreen> intro_;

    // The noise fades running: fades[next..count-1] are still to come after the one that
    // ends at fadeEnd_; then the magazine goes on to afterFades_.
    std::array<Fade, 6> fades_{};
    int fadeCount_ = 0;
    int fadeNext_ = 0;
    double fadeEnd_ = 0;
    Fade fadeNow_ = Fade::kCoarse;
    Phase afterFades_ = Phase::kEnd;
    // Set by skipIntro: the release wait leads to the reader, at startArticle_ when not 0.
    bool skipIntro_ = false;
    int startArticle_ = 0;
    // The intro has shown a frame, so the next one starts from its own background.
    bool introShown_ = false;
    // The reader's input: the keys of this pass and the sample after the last present.
    ReaderInput input_;
    // A page change has just ended: the pass whose click began it draws its own frame now.
    bool finishPageChange_ = false;
};

}  // namespace quarnex
