// Writes an XM image from a small in-memory description: 64-row patterns, one 8-bit
// sample per instrument, no envelopes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::modgen {

struct Cell {
    uint8_t note = 0;        // 0 none, 1..96, 97 key off
    uint8_t instrument = 0;  // 0 none, 1..
    uint8_t volume = 0;      // volume-column byte
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row-major
};

struct Instrument {
    std::string name;
    std::vector<int8_t> sample;
    bool loop = false;
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct Song {
    std::string name;
    int channels = 4;
    bool linear = true;
    int tempo = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<uint8_t> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<uint8_t> writeXm(const Song& song);

}  // namespace quarnex::modgen
