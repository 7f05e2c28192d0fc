// Start-up, the phases of a run and the passes that make their frames, the changes between
// them, and shutdown. Every pass reads its input, updates, draws, then presents once.
#include "app/magazine.h"

#include "app/content_store.h"
#include "app/frame_overlay.h"
#include "app/intro_input.h"
#include "app/menus.h"
#include "app/menus_layout.h"
#include "app/music.h"
#include "app/page_view.h"
#include "issue/skin_geometry.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

// The program's name, then its makers' greeting; UTF-8.
constexpr std::string_view kDisplayTitle = "QUARNEX \xE2\x80\x94 CODED BY BRISKEL :-)";
constexpr std::string_view kDisplayQuestion = "QUARNEX PREVIEW\rFULL SCREEN?";
constexpr int kFirstModule = 1;
constexpr double kFadeSeconds = 0.5;

}  // namespace

Magazine::Magazine(MagazineServices services, const IssueBundle& issue)
    : services_(services),
      issue_(&issue),
      frame_(std::make_unique<FrameBuffer>()),
      skins_(std::make_unique<Skins>()),
      font_(std::make_unique<Font>()),
      content_(std::make_unique<ContentStore>())
{
    page_ = std::make_unique<PageView>(reader_, driver_, *content_, *frame_, *font_);
    music_ = std::make_unique<MusicGlue>(services_.sid, services_.xm, *issue_, reader_, *frame_, *font_);
    panel_ = std::make_unique<ControlPanel>(reader_, driver_, *content_, *frame_, *font_);
    intro_ = std::make_unique<IntroScreen>(*frame_, random_);
}

// Defined here because the header only declares the types held by the unique_ptr members, and
// deleting them needs their full definitions.
Magazine::~Magazine() = default;

int Magazine::run()
{
    startUp();
    if (!openDisplay())
        return -1;
    intro_->loadBigFont(issue_->bigFont);
    phase_ = Phase::kReleaseWait;
    while (phase_ != Phase::kEnd)
        runPass();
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

void Magazine::runPass()
{
    switch (phase_) {
    case Phase::kReleaseWait:
        return releaseWaitPass();
    case Phase::kFades:
        return fadePass();
    case Phase::kIntro:
        return introPass();
    case Phase::kReader:
        return readerPass();
    case Phase::kStart:
    case Phase::kEnd:
        phase_ = Phase::kEnd;
        return;
    }
}

// The frame as drawn, under any overlay, goes to the display; then the frame hook, the 1 ms
// sleep of a pass and the booking of the phase's clocks. The release wait neither sleeps nor
// books.
void Magazine::presentFrame()
{
    Clock& clock = services_.clock;
    services_.display.presentFrame(overlay_ ? overlay_->over(*frame_, *font_) : frame_->data());
    if (frameHook_)
        frameHook_();
    if (phase_ == Phase::kReleaseWait)
        return;
    clock.sleepMs(1);
    if (phase_ == Phase::kIntro) {
        driver_.introStep = (clock.timerSeconds() - driver_.introFrameStart) * 250;
        driver_.introPhase += (clock.timerSeconds() - driver_.introFrameStart) * 50;
    } else if (phase_ == Phase::kReader) {
        driver_.readerPhase += (clock.timerSeconds() - driver_.readerFrameStart) * 250;
    }
}

// The screen stays black while Escape or the left button is still held from before start,
// and for one frame more.
void Magazine::releaseWaitPass()
{
    DisplayWindow& display = services_.display;
    const bool holding = (held(services_.keys.keyState(kKeyEscape)) || display.mouseLeft() == 1) &&
                         !display.closeRequested();
    clearFrame(*frame_);
    presentFrame();
    if (holding)
        return;
    // Closing the window (in window mode) ends the magazine from whichever phase it is in.
    if (display.closeRequested()) {
        phase_ = Phase::kEnd;
    } else if (skipIntro_) {
        if (startArticle_ != 0) {
            showArticle(startArticle_, 0, reader_.skin);
            panel_->lightButtonOf(startArticle_);
        }
        if (const int menu = menuOfArticle(startArticle_); menu != 0)
            reader_.menu = menu;
        enterReader();
    } else {
        startIntro();
    }
}

void Magazine::startFades(std::initializer_list<Fade> fades, Phase then)
{
    std::copy(fades.begin(), fades.end(), fades_.begin());
    fadeCount_ = static_cast<int>(fades.size());
    fadeNext_ = 1;
    fadeNow_ = fades_[0];
    fadeEnd_ = services_.clock.timerSeconds() + kFadeSeconds;
    afterFades_ = then;
    phase_ = Phase::kFades;
}

// Each fade fills frames with random bands for half a second; no input is read meanwhile.
void Magazine::fadePass()
{
    Clock& clock = services_.clock;
    while (clock.timerSeconds() >= fadeEnd_) {
        if (fadeNext_ == fadeCount_) {
            fadesDone();
            return;
        }
        fadeNow_ = fades_[size_t(fadeNext_++)];
        fadeEnd_ = clock.timerSeconds() + kFadeSeconds;
    }
    if (fadeNow_ == Fade::kCoarse)
        intro_->noiseFadeCoarse();
    else
        intro_->noiseFadeFine();
    intro_->drawNoise();
    presentFrame();
}

void Magazine::fadesDone()
{
    Clock& clock = services_.clock;
    if (afterFades_ == Phase::kIntro) {
        random_.seedRandom(clock.timerSeconds());
        driver_.scrollerPauseUntil = clock.timerSeconds();
        driver_.sidTuneNumber = std::clamp(int(std::floor(random_.rnd() * kTuneCount)) + 1, 1, kTuneCount);
        music_->selectSidTune(driver_.sidTuneNumber);
        introShown_ = false;
        phase_ = Phase::kIntro;
        return;
    }
    clock.sleepMs(10);
    enterReader();
}

void Magazine::startIntro()
{
    intro_->initStars();
    services_.clock.sleepMs(150);
    startFades({Fade::kCoarse, Fade::kCoarse, Fade::kFine}, Phase::kIntro);
}

void Magazine::introPass()
{
    Clock& clock = services_.clock;
    const IntroInput input = readIntroInput(services_.keys, services_.display);
    if (input.leave) {
        if (input.close)
            phase_ = Phase::kEnd;
        else
            changeToReader();
        return;
    }
    driver_.introFrameStart = clock.timerSeconds();
    // Several new presses switch in turn.
    for (int n = 1; n <= kTuneCount; ++n) {
        if (input.tuneKey[size_t(n)] && driver_.sidTuneNumber != n) {
            music_->selectSidTune(n);
            driver_.sidTuneNumber = n;
        }
    }
    intro_->updateWaveTables(driver_.introPhase);
    intro_->moveStars(driver_.introStep);
    intro_->updateScroller(content_->introScrollText, driver_.introStep, clock.timerSeconds(),
                           driver_.scrollerPauseUntil);
    drawIntroFrame(introShown_);
    introShown_ = true;
    presentFrame();
}

// The first intro frame is drawn over the last opening fade; every later one over the
// intro's own background.
void Magazine::drawIntroFrame(bool clearBackground) const
{
    if (clearBackground)
        intro_->clearIntroBackground();
    intro_->drawSineBands(driver_.introPhase);
    intro_->drawStars();
    intro_->drawIntroLines(std::span<const std::string_view, kIntroLines + 1>(content_->introLines));
    intro_->drawScroller(content_->introScrollText);
}

void Magazine::changeToReader()
{
    services_.sid.sidStop();
    startFades({Fade::kCoarse, Fade::kCoarse, Fade::kFine, Fade::kCoarse, Fade::kFine, Fade::kFine},
               Phase::kReader);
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

// A reader pass is a reading frame, a wipe frame of a page change, or the frame that ends a
// page change. Only a reading frame reads input; it ends the reader on Escape or the quit
// button.
void Magazine::readerPass()
{
    DisplayWindow& display = services_.display;
    const bool reading = !page_->wiping() && !finishPageChange_;
    if (reading && (newlyPressed(services_.keys.keyState(kKeyEscape)) || driver_.exitRequested != 0 ||
                    display.closeRequested())) {
        phase_ = Phase::kEnd;
        return;
    }
    driver_.readerFrameStart = services_.clock.timerSeconds();
    if (reading) {
        readingUpdate();
    } else if (finishPageChange_) {
        finishPageChange_ = false;
        panel_->pageOpened();
    }
    if (page_->wiping()) {
        wipeFrame();
        return;
    }
    updateReaderFrame();
    drawReaderFrame();
    presentFrame();
    samplePointerAndPaging(input_, services_.keys, display);
}

// The input of a reading frame, in the order the reader takes it; a click that opens a page
// starts the page change, and the rest of the pass waits for its end.
void Magazine::readingUpdate()
{
    readPassKeys(input_, services_.keys, services_.display);
    page_->pollInput(input_);
    page_->scrollByKeys(input_);
    page_->scrollByWheel(input_);
    if (carryOut(panel_->updateButtons(input_)))
        return;
    carryOut(panel_->handleMenuClick());
}

// True when the request begins a page change.
bool Magazine::carryOut(const PanelRequest& request)
{
    switch (request.kind) {
    case PanelRequest::Kind::kOpenArticle:
        page_->wipeClose(request.n);
        return true;
    case PanelRequest::Kind::kPlayModule:
        music_->playXmTune(request.n);
        break;
    case PanelRequest::Kind::kStopMusic:
        services_.xm.xmStop();
        break;
    case PanelRequest::Kind::kStartMusic:
        services_.xm.xmPlay();
        break;
    case PanelRequest::Kind::kNone:
        break;
    }
    return false;
}

bool Magazine::reading() const
{
    return phase_ == Phase::kReader && !page_->wiping();
}

void Magazine::wipeFrame()
{
    updateReaderScene();
    drawReaderScene();
    page_->drawWipe();
    presentFrame();
    finishPageChange_ = page_->advanceWipe();
}

// What moves in every reader frame, wipes included.
void Magazine::updateReaderScene()
{
    panel_->updateButtonGlow();
    panel_->updateMenuHover();
    if (panel_->buttonState(kMusicButton) == 0)
        music_->updateNoteBars();
    music_->updateTicker(content_->tickerText[reader_.tickerIndex]);
}

void Magazine::updateReaderFrame()
{
    updateReaderScene();
    if (reader_.lineCount > 32)
        page_->dragScrollBar();
    else
        page_->settleShortPage();
}

void Magazine::drawReaderScene() const
{
    copySkinBackground(*frame_, *skins_, reader_.skin);
    panel_->drawButtons();
    panel_->drawMenus();
    page_->drawLineRules(reader_.topLine);
    page_->drawPage(reader_.topLine);
    if (panel_->buttonState(kMusicButton) == 0)
        music_->drawNoteBars();
    music_->drawTicker(content_->tickerText[reader_.tickerIndex]);
}

void Magazine::drawReaderFrame() const
{
    drawReaderScene();
    if (reader_.lineCount > 32)
        page_->drawScrollBar();
    panel_->drawPointer(reader_.pointerX, reader_.pointerY);
}

void Magazine::stepReaderFrame()
{
    updateReaderFrame();
    drawReaderFrame();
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
