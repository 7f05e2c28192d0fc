// modgen: writes the magazine's four modules, module1.xm .. module4.xm, into a folder.
// The output depends on nothing but this source, so a rerun reproduces the files byte for byte.
#include "tools/modgen/compose.h"

#include <cstdio>
#include <string>

using namespace quarnex::modgen;

namespace {

// Fields a case doesn't set keep the defaults of Style: module 1 uses the default progressions,
// and module 3 alone turns on half-time drums. Any number outside 1 to 3 gets the fourth style.
Style moduleStyle(int n)
{
    Style s;
    switch (n) {
    case 1:
        s.songName = "Harbour Lights";
        // Cell note 1 is a C, so (keyNote - 1) % 12 gives the tonic's semitone above C: 58 gives
        // 9, an A. A row lasts tempo * 2.5 / bpm seconds, here 0.12, so a 64-row pattern takes
        // 7.68 seconds.
        s.linear = true; s.tempo = 6; s.bpm = 125; s.keyNote = 58; s.minor = true;  // A minor
        s.lead = Wave::Square; s.chords = Wave::Saw; s.bass = Wave::Sine;
        s.leadName = "lighthouse square"; s.chordName = "drift saw"; s.bassName = "deep sine";
        s.seed = 1001;
        break;
    case 2:
        s.songName = "Copper Bars Forever";
        s.linear = false; s.tempo = 5; s.bpm = 140; s.keyNote = 51; s.minor = false;  // D major
        // Degrees count from 0, so 0, 4, 5, 3 are the first, fifth, sixth and fourth chords of the
        // scale.
        s.progressionA[0] = 0; s.progressionA[1] = 4; s.progressionA[2] = 5; s.progressionA[3] = 3;
        s.progressionB[0] = 3; s.progressionB[1] = 0; s.progressionB[2] = 4; s.progressionB[3] = 4;
        s.lead = Wave::Saw; s.chords = Wave::Pulse25; s.bass = Wave::Triangle;
        s.leadName = "copper saw"; s.chordName = "raster pulse"; s.bassName = "tri bass";
        s.seed = 2002;
        break;
    case 3:
        s.songName = "Slow Scroller";
        s.linear = true; s.tempo = 6; s.bpm = 100; s.keyNote = 54; s.minor = false;  // F major
        s.progressionA[0] = 0; s.progressionA[1] = 2; s.progressionA[2] = 3; s.progressionA[3] = 4;
        s.progressionB[0] = 5; s.progressionB[1] = 3; s.progressionB[2] = 0; s.progressionB[3] = 4;
        s.lead = Wave::Triangle; s.chords = Wave::Square; s.bass = Wave::Sine;
        s.leadName = "soft flute"; s.chordName = "glass organ"; s.bassName = "round bass";
        s.halfTimeDrums = true;
        // The seed drives the melody and, with small offsets, the drum noise, so changing it
        // alters both.
        s.seed = 3003;
        break;
    default:
        s.songName = "Vector Rush";
        s.linear = false; s.tempo = 5; s.bpm = 165; s.keyNote = 53; s.minor = true;  // E minor
        s.progressionA[0] = 0; s.progressionA[1] = 6; s.progressionA[2] = 5; s.progressionA[3] = 6;
        s.progressionB[0] = 5; s.progressionB[1] = 2; s.progressionB[2] = 6; s.progressionB[3] = 4;
        s.lead = Wave::Pulse12; s.chords = Wave::Triangle; s.bass = Wave::Saw;
        s.leadName = "needle pulse"; s.chordName = "neon triangle"; s.bassName = "grit saw";
        s.seed = 4004;
        break;
    }
    return s;
}

}  // namespace

// Exits with 0 on success, 1 if a file can't be written and 2 on wrong usage. The first failure
// ends the run, leaving the modules already written in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTPUT-FOLDER\n");
        return 2;
    }
    for (int n = 1; n <= 4; ++n) {
        const std::vector<uint8_t> image = writeXm(compose(moduleStyle(n)));
        const std::string path = std::string(argv[1]) + "/module" + std::to_string(n) + ".xm";
        // Binary mode keeps the bytes exact on platforms that translate line ends in text mode.
        // fopen doesn't create folders, so the output folder must exist.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(image.data(), 1, image.size(), file) != image.size()) {
            std::fprintf(stderr, "modgen: cannot write %s\n", path.c_str());
            if (file)
                std::fclose(file);
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
