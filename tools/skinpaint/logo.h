#pragma once

namespace quarnex::skinpaint {

// The QUARNEX logo letters, drawn on the intro font's shapes: 218 x 26 pixels.
constexpr int kLogoWidth = 218;
constexpr int kLogoHeight = 26;

enum class LogoPixel { kNone, kInk, kBridge };

// What the logo has at (x, y): ink, a stencil bridge (ink where the letters are whole, a gap
// where they are cut as a stencil), or nothing.
LogoPixel logoPixel(int x, int y);

}  // namespace quarnex::skinpaint
