// Writes a standard XM image (version 1.04, as trackers save it) from a score and the
// synthesised samples of its instruments.
#pragma once

#include "tools/xmscore/score.h"
#include "tools/xmscore/synth.h"

#include <cstdint>
#include <vector>

namespace quarnex::xmscore {

// samples[i] belongs to score.instruments[i].
std::vector<uint8_t> writeXm(const Score& score, const std::vector<SampleData>& samples);

}  // namespace quarnex::xmscore
