// Synthesises an instrument's 8-bit sample from its recipe. The sample is tuned so that the
// note C-4 plays middle C (261.63 Hz): its C-4 rate is 261.63 Hz times the instrument's
// cycle, reached through the relative note and finetune.
#pragma once

#include "tools/xmscore/score.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarnex::xmscore {

constexpr double kMiddleC = 261.6255653005986;

struct SampleData {
    std::vector<int8_t> data;
    bool loop = false;
    uint32_t loopStart = 0;   // in samples
    uint32_t loopLength = 0;  // in samples
    int8_t relativeNote = 0;
    int8_t finetune = 0;
};

// Sample frames per second at which C-4 sounds middle C.
double sampleRate(const Instrument& instrument);

// Frames of the sample the recipe describes.
size_t sampleFrames(const Instrument& instrument);

// Deterministic: the same recipe gives the same bytes.
SampleData synthesize(const Instrument& instrument);

}  // namespace quarnex::xmscore
