// Something shown over the magazine's picture without being drawn into its frame buffer: the
// presenting code hands the display what over() returns instead of the frame itself.
#pragma once

#include <cstdint>

namespace quarnex {

struct FrameBuffer;
struct Font;

class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    // The picture to present for frame: frame's own pixels, or a copy of them with the
    // overlay drawn over it in font. frame itself is never written.
    virtual const uint32_t* over(const FrameBuffer& frame, const Font& font) = 0;
};

}  // namespace quarnex
