// The software scaler of the backends that draw the scaled frame themselves.
#pragma once

#include "display/frame_layout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarnex {

// Scales frames into a layout's rectangle in software, for backends that draw the scaled
// picture themselves. Gives scaleFrame's pixels: exactly without a smooth step, each channel
// within 1 with one. Separable: each frame row an output row needs is scaled across once
// (8.7 fixed point, weights in 1/32768 steps) and every output row is one of those rounded,
// or two of them blended; nearest-neighbour rows are sampled straight and copied where they
// repeat. Its tables are made again when the layout changes, so a frame costs only the
// sampling.
class FrameScaler {
public:
    // Writes layout.width x layout.height pixels to out, row after row.
    void scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout, uint32_t* out);
    // The same into rows rowPitch bytes apart (a multiple of 4, at least layout.width * 4).
    void scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout, uint32_t* out,
               size_t rowPitch);

    // The two frame pixels a screen pixel samples along one axis, and the weight of the
    // second; a weight of 0 samples only the first.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;  // 0..32767
    };

private:
    // A frame row scaled across, kept while neighbouring output rows need it.
    struct ScaledRow {
        int frameRow = -1;
        std::vector<int16_t> lanes;  // 8.7 fixed point, four lanes a pixel: B, G, R, 0
    };

    // The taps of one axis: extent screen pixels over frame pixels enlarged prescale times first.
    static std::vector<Tap> tapsOf(int extent, int frame, int prescale, bool smooth);
    void prepare(int frameWidth, int frameHeight, const FrameLayout& layout);
    const ScaledRow& scaledRow(const uint32_t* frame, int frameRow, int keep);
    void sampledRow(const uint32_t* frame, int frameRow, uint32_t* out) const;

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    FrameLayout layout_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<int16_t> expanded_;  // the frame row being scaled, as 8.7 lanes
    ScaledRow scaled_[2];
};

}  // namespace quarnex
