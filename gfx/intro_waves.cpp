#include "gfx/gfx.h"

#include <cmath>

namespace quarnex {

namespace {

// Nearest integer, halves to even (the default floating-point rounding mode).
int nearest(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void IntroScreen::drawSineBands(double introPhase)
{
    for (int i = 1; i <= 7; ++i) {
        const double s = std::sin((4 * i + introPhase) * 3.14 / 90);
        drawRampBand(frame_, 2 * i, nearest(s * 100 + 375));
        drawRampBand(frame_, i, nearest(s * -80 + 595));
    }
}

void IntroScreen::updateWaveTables(double introPhase)
{
    const double p = introPhase;
    constexpr double k = 0.00873055555555556;
    // Columns 2j - 1 and 2j share wave sample j, so the wave moves in steps of two columns.
    for (int x = 0; x < kWaveColumns; ++x) {
        const int j = (x + 1) / 2;
        if (x > 0 && (x & 1) == 0) {
            waveTopY[x] = waveTopY[x - 1];
            waveMirrorY[x] = waveMirrorY[x - 1];
            continue;
        }
        const double a = std::sin((j - 2.5 * p) * k * 1.5);
        const double b = std::sin((j - 4 * p) * k);
        waveTopY[x] = nearest(a * 100 + b * 73 + 310);
        waveMirrorY[x] = nearest(592 - (a * 30 + b * 48));
    }

    constexpr double k2 = 0.104766666666667;
    auto q = [](double n) { return std::sin(n * k2 * 0.25); };
    double fade = 1.0;
    for (int r = 0; r < kIntroColourRows; ++r) {
        rainbowRows[r] = packColour(nearest(q(r + p) * 90 + 125), nearest(q(r + 20 + p) * 90 + 125),
                                    nearest(q(r + 40 + p) * 90 + 125));
        gradientRows[r] = packColour(nearest(q(r) * 100 + 150), nearest(q(r + 50) * 100 + 150),
                                     nearest(q(r + 100) * 100 + 150));
        mirrorRows[r] = packColour(static_cast<int>(std::floor((q(-10 - r) * 50 + 100) * fade)),
                                   static_cast<int>(std::floor((q(-90 - r) * 50 + 100) * fade)),
                                   static_cast<int>(std::floor((q(-170 - r) * 50 + 100) * fade)));
        // Below row 520 the mirror fades out, black from row 588 on.
        if (r > 520) {
            fade -= 0.015;
            if (fade < 0)
                fade = 0;
        }
    }
}

}  // namespace quarnex
