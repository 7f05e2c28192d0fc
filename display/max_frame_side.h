// The bound on a frame's size.
#pragma once

namespace quarnex {

// The largest frame side a display or a PNG of a frame takes.
constexpr int kMaxFrameSide = 16384;

}  // namespace quarnex
