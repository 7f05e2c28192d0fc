// A skin picture assembled from its layers: the painted base picture (an 800 x 600 palette
// image that carries the skin's palette) and the button labels, set in the skin's own label
// faces from a text source. The page area and the menu panel come out in palette entry 0.
#pragma once

#include "issue/diagnostics.h"
#include "issue/png_io.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::art {

struct LabelPixel {
    int x = 0, y = 0;
    uint8_t index = 0;
};

// One button's label as it is stamped: ink pixels and the outline ring around them.
struct StampedLabel {
    int button = 0;
    std::vector<LabelPixel> ink;
    std::vector<LabelPixel> outline;
};

// The labels of a skin's buttons 1..10 from the label source, centred in the buttons of
// that skin.
std::vector<StampedLabel> layoutLabels(int skin, std::string_view labels, const std::string& file,
                                       issue::Diagnostics& diagnostics);

// The base picture with the labels stamped on and the page area and menu panel filled.
// Problems with the base (size, an entry 0 other than the skin's darkest colour) are reported
// against baseFile.
issue::PaletteImage assembleSkin(int skin, const issue::PaletteImage& base, const std::string& baseFile,
                                 std::string_view labels, const std::string& labelsFile,
                                 issue::Diagnostics& diagnostics);

}  // namespace quarnex::art
