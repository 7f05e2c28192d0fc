/*
 * Runs the intro's star field: initStars scatters the stars, moveStars shifts them to the right
 * and drawStars paints them. Positions are kept as fractions so that steps smaller than a pixel
 * add up. Drawing uses the whole-pixel copies that moveStars stores, so moveStars must run before
 * drawStars.
 */
#include "gfx/gfx.h"
#include "platform/random.h"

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
        starY[i] = random_.rnd() * 470 + 22;
    }
}

void IntroScreen::moveStars(double introStep)
{
    // The shown position is taken before the step, so a frame draws the star where it stood on
    // entry, and a wrap at 800 shows one call later.
    for (int i = 1; i <= kIntroStars; ++i) {
        starShownX_[i] = static_cast<int>(std::floor(starX[i]));
        starShownY_[i] = static_cast<int>(std::floor(starY[i]));
        starX[i] += kStarLayers[(i - 1) / 100].speed * introStep;
        if (starX[i] > 800)
            starX[i] -= 800;
    }
}

void IntroScreen::drawStars() const
{
    for (int i = 1; i <= kIntroStars; ++i) {
        const StarLayer& layer = kStarLayers[(i - 1) / 100];
        const int x = starShownX_[i];
        const int y = starShownY_[i];
        // A star covers columns x - 1 to x + 2, so this margin keeps it inside its rows.
        if (x <= 4 || x >= 796)
            continue;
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
}

}  // namespace quarnex
