// Start-up, the intro and reader loops, the change between them, and shutdown.
#include "app/magazine.h"

#include "app/content_store.h"
#include "app/menus.h"
#include "app/music.h"
#include "app/page_view.h"
#include "assets/skin_geometry.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

constexpr std::string_view kDisplayTitle = "CODED BY BRISKEL :-)";
constexpr std::string_view kDisplayQuestion = "QUARNEX PREVIEW\rFULL SCREEN?";
constexpr int kFirstModule = 1;

}  // namespace

// What a click on the control panel makes the reader do.
class Magazine::Actions final : public ReaderActions {
public:
    // Borrows all three objects; the Magazine that builds this owns or was given them.
    Actions(PageView& page, MusicGlue& music, XmPlayer& xm) : page_(page), music_(music), xm_(xm) {}

    // The wipes draw through drawReaderScene, which shows whatever article is loaded. Loading
    // between them lets the closing wipe work on the old page and the opening wipe on the new one.
    void openArticle(int n) override
    {
        page_.wipeClose();
        page_.loadArticle(n);
        page_.wipeOpen();
    }
    void playXmTune(int n) override { music_.playXmTune(n); }
    void stopMusic() override { xm_.xmStop(); }
    void startMusic() override { xm_.xmPlay(); }

private:
    PageView& page_;
    MusicGlue& music_;
    XmPlayer& xm_;
};

// The tables are made in the initializer list because the objects built in the body take
// references to them. In the body, page_ and music_ come before actions_, and actions_ before
// panel_, since each is dereferenced for the next.
Magazine::Magazine(MagazineServices services, const IssueBundle& issue)
    : services_(services),
      issue_(&issue),
      frame_(std::make_unique<FrameBuffer>()),
      skins_(std::make_unique<Skins>()),
      font_(std::make_unique<Font>()),
      content_(std::make_unique<ContentStore>())
{
    // The callback uses panel_ and music_, which are still null here, so it must not be called
    // until the constructor has finished.
    page_ = std::make_unique<PageView>(reader_, driver_, *content_, *frame_, *font_, services_.keys,
                                       services_.display, services_.clock, [this] { drawReaderScene(); });
    music_ = std::make_unique<MusicGlue>(services_.sid, services_.xm, *issue_, reader_, *frame_, *font_);
    actions_ = std::make_unique<Actions>(*page_, *music_, services_.xm);
    panel_ = std::make_unique<ControlPanel>(reader_, driver_, *content_, *frame_, *font_, services_.keys, *actions_);
    intro_ = std::make_unique<IntroScreen>(*frame_, random_);
}

// Defined here because the header only declares the types held by the unique_ptr members, and
// deleting them needs their full definitions.
Magazine::~Magazine() = default;

int Magazine::run()
{
    // Runs before the window opens, so the tables are filled by the time the first frame is shown.
    // If the display fails to open, the run ends with -1 and shutDown is skipped.
    startUp();
    if (!openDisplay())
        return -1;
    intro_->loadBigFont(issue_->bigFont);
    waitForRelease();
    // Closing the window (in window mode) ends the magazine from whichever phase it is in.
    if (!services_.display.closeRequested()) {
        startIntro();
        runIntro();
    }
    // Asked again because closing the window is also one of the ways out of runIntro.
    if (!services_.display.closeRequested()) {
        changeToReader();
        runReader();
    }
    shutDown();
    return 0;
}

void Magazine::startUp()
{
    // Must come first: loadArticle on the next line works from the content tables.
    fillContent(*content_, *issue_);
    page_->loadArticle(kFirstArticle);
    loadSkinImages(*skins_, issue_->skins[1], issue_->skins[2]);
    buildFont(*font_, issue_->glyphSheet);
    panel_->readPointerImages();
    reader_.wheelPrev = reader_.wheelNow = 0;
    panel_->readButtonTable();
    music_->resetNoteBars();
}

bool Magazine::openDisplay()
{
    DisplayWindow& display = services_.display;
    display.setCloseOnEscape(0);
    display.setDisplayOptions(0, kDisplayQuestion, 0, 1);
    // A result of 0 from the display means failure, which run turns into exit status -1.
    return display.openDisplay(kDisplayTitle, kFrameWidth, kFrameHeight) != 0;
}

void Magazine::presentFrame()
{
    // The hook runs after the frame is on screen and may call replaceIssue. Code that calls
    // presentFrame must therefore read content_ afresh afterwards and keep no views from before.
    services_.display.presentFrame(frame_->data());
    if (frameHook_)
        frameHook_();
}

// The screen stays black while Escape or the left button is still held from before start.
void Magazine::waitForRelease()
{
    // runIntro leaves on any nonzero mouseLeft, so a button still down from starting the program
    // would skip the intro at once.
    while ((held(services_.keys.keyState(kKeyEscape)) || services_.display.mouseLeft() == 1) &&
           !services_.display.closeRequested()) {
        clearFrame(*frame_);
        presentFrame();
    }
    clearFrame(*frame_);
    presentFrame();
}

void Magazine::startIntro()
{
    Clock& clock = services_.clock;
    phase_ = Phase::kIntro;
    intro_->initStars();
    clock.sleepMs(150);
    intro_->noiseFadeCoarse(services_.display, clock);
    intro_->noiseFadeCoarse(services_.display, clock);
    intro_->noiseFadeFine(services_.display, clock);
    // Seeds from the clock before the draw below, so the opening tune varies between runs.
    random_.seedRandom(clock.timerSeconds());
    // A pause that ends now means the scroller starts without waiting.
    driver_.scrollerPauseUntil = clock.timerSeconds();
    // Turns a fraction into a tune number from 1 to kTuneCount: 0 gives 1, and values just under 1
    // give kTuneCount. A draw of exactly 1 would give kTuneCount + 1, which the clamp brings back
    // into range.
    driver_.sidTuneNumber = std::clamp(int(std::floor(random_.rnd() * kTuneCount)) + 1, 1, kTuneCount);
    music_->selectSidTune(driver_.sidTuneNumber);
}

void Magazine::runIntro()
{
    Clock& clock = services_.clock;
    KeyStates& keys = services_.keys;
    for (;;) {
        const bool escape = newlyPressed(keys.keyState(kKeyEscape));
        if (escape || services_.display.mouseLeft() != 0 || services_.display.closeRequested())
            break;
        driver_.introFrameStart = clock.timerSeconds();
        for (int n = 1; n <= kTuneCount; ++n) {
            // Function key n picks tune n, so n = 3 tests the code two above F1. The key of the
            // tune already playing does nothing, which keeps it from starting over.
            if (newlyPressed(keys.keyState(kKeyF1 + n - 1)) && driver_.sidTuneNumber != n) {
                music_->selectSidTune(n);
                driver_.sidTuneNumber = n;
            }
        }
        intro_->drawSineBands(driver_.introPhase);
        intro_->updateWaveTables(driver_.introPhase);
        intro_->drawStars(driver_.introStep);
        intro_->drawIntroLines(std::span<const std::string_view, kIntroLines + 1>(content_->introLines));
        intro_->updateScroller(content_->introScrollText, driver_.introStep, clock.timerSeconds(),
                               driver_.scrollerPauseUntil);
        presentFrame();
        // Cleared only after the frame has been shown, so the next round draws on a fresh
        // background.
        intro_->clearIntroBackground();
        clock.sleepMs(1);
        // Scales movement by the time the frame took, so speed does not depend on the frame rate.
        // A frame of 0.02 seconds gives a step of 5 and moves the phase on by 1. The step is
        // replaced each frame and used in the next one, while the phase adds up.
        driver_.introStep = (clock.timerSeconds() - driver_.introFrameStart) * 250;
        driver_.introPhase += (clock.timerSeconds() - driver_.introFrameStart) * 50;
    }
}

void Magazine::changeToReader()
{
    Clock& clock = services_.clock;
    DisplayWindow& display = services_.display;
    // Stopped before the fades, so they run without the intro tune and it is gone when enterReader
    // starts the module.
    services_.sid.sidStop();
    intro_->noiseFadeCoarse(display, clock);
    intro_->noiseFadeCoarse(display, clock);
    intro_->noiseFadeFine(display, clock);
    intro_->noiseFadeCoarse(display, clock);
    intro_->noiseFadeFine(display, clock);
    intro_->noiseFadeFine(display, clock);
    clock.sleepMs(10);
    enterReader();
}

void Magazine::enterReader()
{
    // replaceIssue looks at the phase: from here on it recomposes the skin backgrounds and
    // restarts a changed module instead of a changed intro tune.
    phase_ = Phase::kReader;
    music_->playXmTune(kFirstModule);
    clearFrame(*frame_);
    composeSkinBackgrounds(*skins_, 0, 0, kSkinWidth - 1, kSkinHeight - 1, 0, 0);
}

void Magazine::runReader()
{
    Clock& clock = services_.clock;
    // Three ways out: Escape, an exit request recorded in the driver state, or a closed window.
    while (!newlyPressed(services_.keys.keyState(kKeyEscape)) && driver_.exitRequested == 0 &&
           !services_.display.closeRequested()) {
        driver_.readerFrameStart = clock.timerSeconds();
        // Scrolling and clicks are handled before drawing, so their effect shows in the same
        // frame.
        page_->scrollByKeys();
        page_->scrollByWheel();
        panel_->updateButtons();
        panel_->handleMenuClick();
        drawReaderFrame();
        presentFrame();
        page_->pollInput();
        clock.sleepMs(1);
        driver_.readerPhase += (clock.timerSeconds() - driver_.readerFrameStart) * 250;
    }
}

void Magazine::drawReaderFrame()
{
    drawReaderScene();
    // With 32 lines or fewer there is no bar to draw or drag, and the offset is set to a fixed 5.
    if (reader_.lineCount > 32) {
        page_->drawScrollBar();
        page_->dragScrollBar();
    } else {
        reader_.scrollOffset = 5;
    }
    // Drawn last so that it lies over the page and the scroll bar.
    panel_->drawPointer(reader_.pointerX, reader_.pointerY);
}

void Magazine::showArticle(int n, int top, int skin)
{
    page_->loadArticle(n);
    // Limits the start line by the new article's length, so the load has to come first. With 100
    // lines the highest top is 67; with 20 lines the limit would be -13, and the inner max raises
    // it to 0 to give clamp a valid range.
    reader_.topLine = std::clamp(top, 0, std::max(0, reader_.lineCount - 33));
    reader_.skin = skin;
    panel_->clearSelection();
    // Help and Rules are opened by buttons of their own, so no menu entry is marked for them.
    const bool inMenu = n != kRulesArticle && n != kHelpArticle;
    content_->menuSelected[n] = inMenu ? 1 : 0;
}

void Magazine::drawReaderScene()
{
    // Covers the previous frame, so everything else has to be drawn after it.
    copySkinBackground(*frame_, *skins_, reader_.skin);
    panel_->drawButtons();
    panel_->drawMenus();
    page_->drawLineRules(reader_.topLine);
    page_->drawPage(reader_.topLine);
    // Button state 0 means the music has not been stopped; otherwise the bars are left out.
    if (panel_->buttonState(kMusicButton) == 0)
        music_->drawNoteBars();
    music_->drawTicker(content_->tickerText[reader_.tickerIndex]);
}

void Magazine::shutDown()
{
    // Silences the intro tune when the window was closed during the intro.
    services_.sid.sidStop();
    // Stopped before unloading, so the player is not working from a module that is being released.
    services_.xm.xmStop();
    services_.xm.xmUnload();
    services_.display.closeDisplay();
}

}  // namespace quarnex
