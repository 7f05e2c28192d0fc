// Shared pieces of the intro tests: a display that records what it is shown, a frame hash,
// and a small run of the intro in the driver's order on a virtual clock.
#pragma once

#include "display/display_window.h"
#include "display/frame_output.h"
#include "gfx/gfx.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "tests/gfx/synthetic_big_font.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace quarnex::testing {

// FNV-1a over the pixels.
inline uint64_t hashPixels(const uint32_t* pixels)
{
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kFramePixels; ++i) {
        hash ^= pixels[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

inline uint64_t hashFrame(const FrameBuffer& frame)
{
    return hashPixels(frame.data());
}

// Counts the presented frames and keeps copies of the first and the last one; each present
// advances the clock like a display refreshing at a fixed rate.
class RecordingDisplay final : public DisplayWindow {
public:
    RecordingDisplay(VirtualClock& clock, double secondsPerPresent)
        : clock_(clock), secondsPerPresent_(secondsPerPresent)
    {
    }

    int openDisplay(std::string_view, int, int) override { return 1; }
    int presentFrame(const uint32_t* pixels) override
    {
        if (presented++ == 0)
            std::memcpy(first->pixels.data(), pixels, sizeof(first->pixels));
        std::memcpy(last->pixels.data(), pixels, sizeof(last->pixels));
        if (onPresent)
            onPresent(*last);
        clock_.advance(secondsPerPresent_);
        return 1;
    }
    void closeDisplay() override {}
    int mouseX() const override { return 0; }
    int mouseY() const override { return 0; }
    int mouseLeft() const override { return 0; }
    int mouseRight() const override { return 0; }
    int wheelCount() const override { return 0; }

    int presented = 0;
    std::unique_ptr<FrameBuffer> first = std::make_unique<FrameBuffer>();
    std::unique_ptr<FrameBuffer> last = std::make_unique<FrameBuffer>();
    std::function<void(const FrameBuffer&)> onPresent;

private:
    VirtualClock& clock_;
    double secondsPerPresent_;
};

inline constexpr std::string_view kTestIntroLines[kIntroLines + 1] = {
    "",
    "QUARNEX ISSUE 3",
    "",
    "THE DISKMAG OF THE",
    "lantern coast scene",
    "",
    "CODE: VELLOW",
    "MUSIC: ORBITAL KELP",
    "GRAPHICS: PIXELMOTH",
    "[PRESS ESCAPE]",
};

inline constexpr std::string_view kTestScrollText =
    "                            WELCOME TO QUARNEX 3!   aTHE MAGAZINE OF THE LANTERN COAST "
    "SCENE... GREETINGS TO NOCTILUCA, FERROGLYPH AND [THE] TIDEPOOL CREW!                ";

// The intro as the driver runs it: opening, then frames in the order bands, wave tables,
// stars, title lines, scroller, present, backdrop, 1 ms sleep, clock booking.
// A noise fade as the magazine runs it: frames of fresh noise, each presented and followed
// by a 1 ms sleep, until half a second has passed.
inline void runNoiseFade(IntroScreen& intro, const FrameBuffer& frame, DisplayWindow& display, Clock& clock, bool fine)
{
    const double end = clock.timerSeconds() + 0.5;
    while (clock.timerSeconds() < end) {
        if (fine)
            intro.noiseFadeFine();
        else
            intro.noiseFadeCoarse();
        intro.drawNoise();
        display.presentFrame(frame.data());
        clock.sleepMs(1);
    }
}

struct IntroRun {
    VirtualClock clock;
    Random random;
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    RecordingDisplay display{clock, 1.0 / 60};
    std::unique_ptr<IntroScreen> intro = std::make_unique<IntroScreen>(*frame, random);
    double introStep = 0;
    double introPhase = 0;
    double scrollerPauseUntil = 0;

    IntroRun()
    {
        const SyntheticBigFont font = makeSyntheticBigFont();
        intro->loadBigFont(font.image());
    }

    void open()
    {
        clearFrame(*frame);
        display.presentFrame(frame->data());
        intro->initStars();
        clock.sleepMs(150);
        runNoiseFade(*intro, *frame, display, clock, false);
        runNoiseFade(*intro, *frame, display, clock, false);
        runNoiseFade(*intro, *frame, display, clock, true);
        random.seedRandom(clock.timerSeconds());
        scrollerPauseUntil = clock.timerSeconds();
    }

    void runFrame()
    {
        const double frameStart = clock.timerSeconds();
        intro->drawSineBands(introPhase);
        intro->updateWaveTables(introPhase);
        intro->moveStars(introStep);
        intro->drawStars();
        intro->drawIntroLines(kTestIntroLines);
        intro->updateScroller(kTestScrollText, introStep, clock.timerSeconds(), scrollerPauseUntil);
        intro->drawScroller(kTestScrollText);
        display.presentFrame(frame->data());
        intro->clearIntroBackground();
        clock.sleepMs(1);
        introStep = (clock.timerSeconds() - frameStart) * 250;
        introPhase += (clock.timerSeconds() - frameStart) * 50;
    }
};

}  // namespace quarnex::testing
