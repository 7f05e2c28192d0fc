/*
 * Paints two kinds of full frame for the intro, random colour noise and a background with a short
 * ramp at its top, after the constructor has built the colour tables that never change. The noise
 * fades present their own frames and hold the caller for about half a second; the background is
 * only written to the frame.
 */
#include "display/display.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

IntroScreen::IntroScreen(FrameBuffer& frame, Random& random)
    : frame_(frame), random_(random)
{
    buildFixedColourTables();
}

void IntroScreen::noiseFadeCoarse(DisplayWindow& display, Clock& clock)
{
    noiseFade(display, clock, 10);
}

void IntroScreen::noiseFadeFine(DisplayWindow& display, Clock& clock)
{
    noiseFade(display, clock, 2);
}

void IntroScreen::noiseFade(DisplayWindow& display, Clock& clock, int bandHeight)
{
    // A random channel is rnd * 255 to the nearest, halves to even.
    auto channel = [this] { return nearest(random_.rnd() * 255); };
    const double end = clock.timerSeconds() + 0.5;
    while (clock.timerSeconds() < end) {
        // Each band is filled whole, so bandHeight must divide kFrameHeight or the last fill would
        // run past the frame.
        for (int y = 0; y < kFrameHeight; y += bandHeight) {
            const int red = channel();
            const int green = channel();
            const int blue = channel();
            std::fill_n(&frame_.at(0, y), bandHeight * kFrameWidth, packColour(red, green, blue));
        }
        display.presentFrame(frame_.data());
        clock.sleepMs(1);
    }
}

void IntroScreen::clearIntroBackground()
{
    std::fill_n(&frame_.at(0, 0), kFrameWidth, 0u);
    // The ramp falls by 3 a row, from 150 at row 1 to 3 at row 50.
    for (int row = 1; row <= 50; ++row)
        std::fill_n(&frame_.at(0, row), kFrameWidth, static_cast<uint32_t>(150 - 3 * (row - 1)));
    std::fill_n(&frame_.at(0, 51), (kFrameHeight - 51) * kFrameWidth, 0u);
}

}  // namespace quarnex
