// Synthesised 8-bit instruments. A looping tone holds one 32-sample cycle, so it sounds
// at 8363 / 32 Hz (about C-4) when played at note C-4.
#pragma once

#include "tools/modgen/xm_writer.h"

namespace quarnex::modgen {

enum class Wave { Square, Pulse25, Pulse12, Saw, Triangle, Sine };

Instrument toneInstrument(const std::string& name, Wave wave, uint8_t volume);
Instrument kickInstrument(uint32_t seed);
Instrument snareInstrument(uint32_t seed);
Instrument hatInstrument(uint32_t seed);

}  // namespace quarnex::modgen
