// Composes one four-channel song from a style: drums, bass, arpeggiated chords and a lead.
#pragma once

#include "tools/modgen/instruments.h"
#include "tools/modgen/xm_writer.h"

namespace quarnex::modgen {

struct Style {
    std::string songName;
    bool linear = true;
    int tempo = 6;
    int bpm = 125;
    int keyNote = 58;                 // cell note of the tonic in the lead's octave
    bool minor = true;
    int progressionA[4] = {0, 5, 2, 6};  // scale degrees, one chord per 16-row bar
    int progressionB[4] = {3, 4, 0, 4};
    Wave lead = Wave::Square;
    Wave chords = Wave::Saw;
    Wave bass = Wave::Sine;
    std::string leadName, chordName, bassName;
    bool halfTimeDrums = false;
    uint32_t seed = 1;
};

Song compose(const Style& style);

}  // namespace quarnex::modgen
