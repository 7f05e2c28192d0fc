// Writes the compiled tune as ca65 source: the header values, an include of the routine,
// then every table under the label the routine reads it by.
#include "tools/sidsong/compile.h"
#include "tools/sidsong/tune_data.h"

#include <algorithm>
#include <sstream>

namespace quarnex::sidsong {
namespace {

// Looks at the low eight bits alone, since the two masks drop everything above them: 0x1A gives
// "$1A" and 0x123 gives "$23". emitBytes passes uint8_t values, so nothing is lost there.
std::string hexByte(int value)
{
    static const char* kDigits = "0123456789ABCDEF";
    return std::string("$") + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

// Splits the list into .byte lines of at most 16 values, so 20 bytes come out as a line of 16 and
// a line of 4. An empty list leaves just the label, which still resolves, to the address of
// whatever is written after it.
void emitBytes(std::ostringstream& out, const std::string& label, const std::vector<uint8_t>& bytes)
{
    out << label << ":\n";
    for (size_t i = 0; i < bytes.size(); i += 16) {
        out << "    .byte ";
        for (size_t j = i; j < std::min(bytes.size(), i + 16); ++j)
            out << (j > i ? ", " : "") << hexByte(bytes[j]);
        out << "\n";
    }
}

// Takes expressions as text and leaves the split into bytes to ca65, because the address behind a
// label such as "sample0" isn't known until the source is assembled. The list is written twice,
// first under loLabel and then under hiLabel, so one index picks both halves of a word.
void emitWords(std::ostringstream& out, const std::string& loLabel, const std::string& hiLabel,
               const std::vector<std::string>& expressions)
{
    for (int half = 0; half < 2; ++half) {
        out << (half == 0 ? loLabel : hiLabel) << ":";
        if (expressions.empty())
            out << "\n";
        // The first directive shares its line with the label, which is why the newline that starts
        // a row is left out for i == 0.
        for (size_t i = 0; i < expressions.size(); i += 8) {
            out << (i == 0 ? "" : "\n") << "    " << (half == 0 ? ".lobytes " : ".hibytes ");
            for (size_t j = i; j < std::min(expressions.size(), i + 8); ++j)
                out << (j > i ? ", " : "") << expressions[j];
        }
        if (!expressions.empty())
            out << "\n";
    }
}

// The pointer table and the order lists themselves both build their labels here, so the two can't
// drift apart. Song 0, track 2 gives "orders0_2".
std::string orderLabel(int song, int track)
{
    return "orders" + std::to_string(song) + "_" + std::to_string(track);
}

}  // namespace

// Expects data that was compiled from this same score: data.samples is indexed in step with
// score.samples, and hasTrack and orders must have an entry for each track below data.tracks.
std::string writeAssembly(const Score& score, const TuneData& data)
{
    std::ostringstream out;
    out << "; Made by sidsong from " << score.file << "; edit the score, not this file.\n";
    // ca65 applies a .define only to the text after it, so these lines have to stay ahead of the
    // include.
    out << ".define TITLE \"" << score.title << "\"\n";
    out << ".define AUTHOR \"" << score.author << "\"\n";
    out << ".define RELEASED \"" << score.released << "\"\n";
    out << "SONGS = " << data.songs.size() << "\n";
    out << "TRACKS = " << data.tracks << "\n";
    if (score.samples.empty())
        out << "PSID_FLAGS = $0024        ; PAL, 8580\n";
    else
        out << "PSID_FLAGS = $0026        ; PAL, 8580, PlaySID samples\n";
    out << ".include \"player.s\"\n\n";

    std::vector<uint8_t> speedA, speedB, volume;
    for (const SongData& song : data.songs) {
        speedA.push_back(uint8_t(song.speedA));
        speedB.push_back(uint8_t(song.speedB));
        volume.push_back(uint8_t(song.volume));
    }
    emitBytes(out, "songSpeedA", speedA);
    emitBytes(out, "songSpeedB", speedB);
    emitBytes(out, "songVolume", volume);
    std::vector<std::string> orderLabels;
    // Tracks are the outer loop, so the entry for a song sits at track * songs + song: with two
    // songs, track 1 of song 0 is entry 2. A track the song doesn't use still gets an entry,
    // pointing at idleOrders, or the later entries would shift.
    for (int t = 0; t < data.tracks; ++t)
        for (size_t s = 0; s < data.songs.size(); ++s)
            orderLabels.push_back(data.songs[s].hasTrack[size_t(t)] ? orderLabel(int(s), t) : "idleOrders");
    emitWords(out, "songOrderLo", "songOrderHi", orderLabels);

    std::vector<uint8_t> freqLo, freqHi;
    for (int note = 0; note < 96; ++note) {
        freqLo.push_back(uint8_t(noteFrequency(note) & 0xFF));
        freqHi.push_back(uint8_t(noteFrequency(note) >> 8));
    }
    emitBytes(out, "freqLo", freqLo);
    emitBytes(out, "freqHi", freqHi);

    // Turns the instrument list into one byte table per field. Each table walks data.instruments
    // in the same order, so one index reads the same instrument in all of them; pwMin and pwMax
    // don't fit a byte and take two tables each.
    auto column = [&](const char* label, auto member) {
        std::vector<uint8_t> bytes;
        for (const InstrumentColumns& c : data.instruments)
            bytes.push_back(member(c));
        emitBytes(out, label, bytes);
    };
    column("insAD", [](const InstrumentColumns& c) { return c.ad; });
    column("insSR", [](const InstrumentColumns& c) { return c.sr; });
    column("insWave", [](const InstrumentColumns& c) { return c.wave; });
    column("insPwLo", [](const InstrumentColumns& c) { return c.pwLo; });
    column("insPwHi", [](const InstrumentColumns& c) { return c.pwHi; });
    column("insPwStep", [](const InstrumentColumns& c) { return c.pwStep; });
    column("insPwMinLo", [](const InstrumentColumns& c) { return uint8_t(c.pwMin & 0xFF); });
    column("insPwMinHi", [](const InstrumentColumns& c) { return uint8_t(c.pwMin >> 8); });
    column("insPwMaxLo", [](const InstrumentColumns& c) { return uint8_t(c.pwMax & 0xFF); });
    column("insPwMaxHi", [](const InstrumentColumns& c) { return uint8_t(c.pwMax >> 8); });
    column("insVibSpeed", [](const InstrumentColumns& c) { return c.vibSpeed; });
    column("insVibDelay", [](const InstrumentColumns& c) { return c.vibDelay; });
    column("insVibDepth", [](const InstrumentColumns& c) { return c.vibDepth; });
    column("insArp", [](const InstrumentColumns& c) { return c.arp; });
    column("insFilter", [](const InstrumentColumns& c) { return c.filter; });
    column("insFlags", [](const InstrumentColumns& c) { return c.flags; });

    emitBytes(out, "waveCtl", data.waveControl);
    emitBytes(out, "waveNote", data.waveNote);
    // Entry 0 is a fixed pair that belongs to no arpeggio in the score, so the first real arpeggio
    // is entry 1. Both tables need this extra entry to stay in step.
    std::vector<uint8_t> arpStart = {0xFF}, arpSpeed = {1};
    arpStart.insert(arpStart.end(), data.arpStart.begin(), data.arpStart.end());
    arpSpeed.insert(arpSpeed.end(), data.arpSpeed.begin(), data.arpSpeed.end());
    emitBytes(out, "arpStartTab", arpStart);
    emitBytes(out, "arpSpeedTab", arpSpeed);
    emitBytes(out, "arpData", data.arpData);

    auto filterColumn = [&](const char* label, auto member) {
        // As with the arpeggios, entry 0 is reserved and the score's first filter program is entry
        // 1 in each flt table.
        std::vector<uint8_t> bytes = {0};
        for (const FilterProgram& f : score.filters)
            bytes.push_back(member(f));
        emitBytes(out, label, bytes);
    };
    // The SID keeps resonance in the high nibble of its register, so A becomes $A0. The parser
    // holds the value below 16, so the shift loses nothing.
    filterColumn("fltResTab", [](const FilterProgram& f) { return uint8_t(f.resonance << 4); });
    filterColumn("fltModeTab", [](const FilterProgram& f) { return f.mode; });
    filterColumn("fltCutTab", [](const FilterProgram& f) { return uint8_t(f.cutoff); });
    // A negative step is stored in two's complement, so -2 becomes $FE.
    filterColumn("fltStepTab", [](const FilterProgram& f) { return uint8_t(f.step & 0xFF); });
    filterColumn("fltMinTab", [](const FilterProgram& f) { return uint8_t(f.min); });
    filterColumn("fltMaxTab", [](const FilterProgram& f) { return uint8_t(f.max); });
    filterColumn("fltBounceTab", [](const FilterProgram& f) { return uint8_t(f.bounce ? 1 : 0); });

    std::vector<std::string> starts, ends, periods;
    for (size_t i = 0; i < score.samples.size(); ++i) {
        const std::string label = "sample" + std::to_string(i);
        starts.push_back(label);
        // The end address is that of the last byte, the closing silent one, so a sample of 100
        // bytes ends at its label + 99.
        ends.push_back(label + " + " + std::to_string(data.samples[i].size() - 1));
        periods.push_back(std::to_string(samplePeriod(score.samples[i].rate)));
    }
    emitWords(out, "smpStartLo", "smpStartHi", starts);
    emitWords(out, "smpEndLo", "smpEndHi", ends);
    emitWords(out, "smpPeriodLo", "smpPeriodHi", periods);

    std::vector<std::string> patternLabels;
    // Empty patterns keep their number and point at idlePattern, so the pattern numbers in the
    // order lists stay valid. One more idlePattern entry goes on the end, at index
    // data.patterns.size().
    for (size_t p = 0; p < data.patterns.size(); ++p)
        patternLabels.push_back(data.patterns[p] ? "pattern" + std::to_string(p) : "idlePattern");
    patternLabels.push_back("idlePattern");
    emitWords(out, "patLoTab", "patHiTab", patternLabels);
    for (size_t s = 0; s < data.songs.size(); ++s)
        for (int t = 0; t < data.tracks; ++t)
            if (data.songs[s].hasTrack[size_t(t)])
                emitBytes(out, orderLabel(int(s), t), data.songs[s].orders[size_t(t)]);
    // The first byte is the number of that extra last entry in the pattern table, so adding
    // entries after it would need a change here too.
    emitBytes(out, "idleOrders", {uint8_t(data.patterns.size()), kOrderJump, 0});
    for (size_t p = 0; p < data.patterns.size(); ++p)
        if (data.patterns[p])
            emitBytes(out, "pattern" + std::to_string(p), *data.patterns[p]);
    emitBytes(out, "idlePattern", {kLength, 255, kHold, kPatternEnd});
    for (size_t i = 0; i < data.samples.size(); ++i)
        emitBytes(out, "sample" + std::to_string(i), data.samples[i]);
    return out.str();
}

}  // namespace quarnex::sidsong
