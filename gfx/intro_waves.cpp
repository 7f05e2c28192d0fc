#include "gfx/gfx.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

// The slow sine of the colour tables, one period over about 240 rows.
double q(double n)
{
    constexpr double k2 = 0.104766666666667;
    return std::sin(n * k2 * 0.25);
}

}  // namespace

void IntroScreen::drawSineBands(double introPhase) const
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
    // Column x takes wave sample j = (x + 1) / 2: columns 2j - 1 and 2j share it, so the wave
    // moves in steps of two columns.
    for (int j = 0; j <= kWaveColumns / 2; ++j) {
        const double a = std::sin((j - 2.5 * p) * k * 1.5);
        const double b = std::sin((j - 4 * p) * k);
        const int top = nearest(a * 100 + b * 73 + 310);
        const int mirror = nearest(592 - (a * 30 + b * 48));
        for (int x = std::max(0, 2 * j - 1); x <= 2 * j; ++x) {
            waveTopY[x] = top;
            waveMirrorY[x] = mirror;
        }
    }

    // Green and blue of row r are the red of rows r + 20 and r + 40.
    std::array<double, kIntroColourRows + 40> shade;
    for (int n = 0; n < kIntroColourRows + 40; ++n)
        shade[n] = q(n + p);
    for (int r = 0; r < kIntroColourRows; ++r)
        rainbowRows[r] = packColour(nearest(shade[r] * 90 + 125), nearest(shade[r + 20] * 90 + 125),
                                    nearest(shade[r + 40] * 90 + 125));
}

// gradientRows and mirrorRows do not follow the phase: built once with the screen.
void IntroScreen::buildFixedColourTables()
{
    double fade = 1.0;
    for (int r = 0; r < kIntroColourRows; ++r) {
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
