// The test issue's music: a tiny PSID tune and a tiny XM module of our own, just enough of
// each format for the players to load and sound.
#pragma once

#include <cstdint>
#include <vector>

namespace quarnex::art {

// PSID v2: init sets up voice 1 as a pulse wave, play sweeps its pitch each frame.
std::vector<uint8_t> makeFixtureTune();

// XM: two channels, one 16-row pattern playing four notes of a looped square-wave sample.
std::vector<uint8_t> makeFixtureModule();

}  // namespace quarnex::art
