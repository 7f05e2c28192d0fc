// Turns a parsed score into the music routine's data, written as ca65 source that includes
// the routine itself.
#pragma once

#include "tools/sidsong/score.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::sidsong {

struct CompiledSong {
    int rows = 0;          // rows before the order lists go round
    int frames = 0;        // play calls before the order lists go round
};

struct CompiledTune {
    std::string assembly;
    std::vector<CompiledSong> songs;
};

// Problems are errors in diagnostics; the result means nothing once diagnostics has an error.
CompiledTune compileScore(const Score& score, issue::Diagnostics& diagnostics);

// The 4-bit sample a sample definition describes, as stored for the sample channel: a
// silent byte, the nibbles low first, and a silent byte the end address points at.
std::vector<uint8_t> renderSample(const Sample& sample);

// C64 clock cycles per nibble for a sample rate.
int samplePeriod(int rate);

// The routine's frequency word for notes 0..95 (C0..B7, PAL clock, A4 = 440 Hz).
uint16_t noteFrequency(int note);

}  // namespace quarnex::sidsong
