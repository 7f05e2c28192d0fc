/*
 * Paints the intro's full-frame backdrops: a stack of randomly coloured bands, or a black frame
 * with a short gradient near the top. rollNoise picks and stores the band colours, and drawNoise
 * repaints that last roll until a new one replaces it.
 */
#include "gfx/gfx.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

IntroScreen::IntroScreen(FrameBuffer& frame, Random& random)
    : frame_(frame), random_(random)
{
    buildFixedColourTables();
}

void IntroScreen::noiseFadeCoarse()
{
    rollNoise(10);
}

void IntroScreen::noiseFadeFine()
{
    rollNoise(2);
}

void IntroScreen::rollNoise(int bandHeight)
{
    // A random channel is rnd * 255 to the nearest, halves to even.
    auto channel = [this] { return nearest(random_.rnd() * 255); };
    noiseBandHeight_ = bandHeight;
    for (int band = 0; band * bandHeight < kFrameHeight; ++band) {
        const int red = channel();
        const int green = channel();
        const int blue = channel();
        noiseBands_[size_t(band)] = packColour(red, green, blue);
    }
}

void IntroScreen::drawNoise() const
{
    // Whole bands are filled, so the band height must divide kFrameHeight; otherwise the last fill
    // would run past the frame.
    for (int y = 0, band = 0; y < kFrameHeight; y += noiseBandHeight_, ++band)
        std::fill_n(&frame_.at(0, y), noiseBandHeight_ * kFrameWidth, noiseBands_[size_t(band)]);
}

void IntroScreen::clearIntroBackground() const
{
    std::fill_n(&frame_.at(0, 0), kFrameWidth, 0u);
    for (int row = 1; row <= 50; ++row)
        std::fill_n(&frame_.at(0, row), kFrameWidth, static_cast<uint32_t>(150 - 3 * (row - 1)));
    std::fill_n(&frame_.at(0, 51), (kFrameHeight - 51) * kFrameWidth, 0u);
}

}  // namespace quarnex
