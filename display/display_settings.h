// How the real window shows the frame: the user's choices of the desktop.
#pragma once

namespace quarnex {

// How the frame fills a screen larger or smaller than itself. Every mode keeps the 4:3
// aspect and centres the frame, with black bars where the screen's shape differs.
enum class ScaleMode {
    kSharp,    // nearest neighbour by the largest whole factor that fits (at least 2 when
               // enlarging), then a smooth step for the rest: every frame pixel the same size
               // to within one screen pixel, and at most one blended pixel at an edge
    kInteger,  // whole factors only, black border around
    kNearest,  // nearest neighbour straight to the fitted size
    kSmooth,   // linear filtering straight to the fitted size
};

// How the real window shows the frame; chosen on the command line, never changing what the
// frame holds.
struct DisplaySettings {
    bool fullScreen = true;
    ScaleMode scale = ScaleMode::kSharp;
};

}  // namespace quarnex
