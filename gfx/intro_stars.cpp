/*
 * Scatters the intro's stars once, then draws and moves them to the right on every call of
 * drawStars. initStars has to run first, since drawStars reads and advances the positions it
 * leaves in starX and starY. Each star is drawn where it stood before the move of that call.
 */
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <cmath>

namespace quarnex {

namespace {

struct StarLayer {
    uint32_t core;
    uint32_t ring;
    double speed;  // times introStep per frame
};

// Stars 1..100, 101..200 and 201..300: dim and slow to bright and fast.
constexpr StarLayer kStarLayers[3] = {
    {0x222222, 0x111111, 0.6},
    {0x444444, 0x222222, 1.2},
    {0x999999, 0x444444, 1.8},
};

}  // namespace

void IntroScreen::initStars()
{
    for (int i = 1; i <= kIntroStars; ++i) {
        starX[i] = random_.rnd() * 800;
        // The height never changes afterwards; for rnd from 0 to 1 it lies in 22..492, which
        // leaves room for the ring above and below.
        starY[i] = random_.rnd() * 470 + 22;
    }
}

void IntroScreen::drawStars(double introStep)
{
    for (int i = 1; i <= kIntroStars; ++i) {
        const StarLayer& layer = kStarLayers[(i - 1) / 100];
        const double px = std::floor(starX[i]);
        const double py = std::floor(starY[i]);
        starX[i] += layer.speed * introStep;
        // The ring reaches from x - 1 to x + 2, so the drawn range 5..795 touches only columns
        // 4..797.
        if (px > 4 && px < 796) {
            const int x = static_cast<int>(px);
            const int y = static_cast<int>(py);
            // A 2 x 2 core with a ring of eight pixels; the corners stay untouched.
            frame_.at(x, y) = layer.core;
            frame_.at(x + 1, y) = layer.core;
            frame_.at(x, y + 1) = layer.core;
            frame_.at(x + 1, y + 1) = layer.core;
            frame_.at(x + 2, y) = layer.ring;
            frame_.at(x + 2, y + 1) = layer.ring;
            frame_.at(x - 1, y) = layer.ring;
            frame_.at(x - 1, y + 1) = layer.ring;
            frame_.at(x, y - 1) = layer.ring;
            frame_.at(x + 1, y - 1) = layer.ring;
            frame_.at(x, y + 2) = layer.ring;
            frame_.at(x + 1, y + 2) = layer.ring;
        }
        // Subtracting the width keeps the overshoot: 800.7 becomes 0.7, so the star's pace stays
        // even.
        if (starX[i] > 800)
            starX[i] -= 800;
    }
}

}  // namespace quarnex
