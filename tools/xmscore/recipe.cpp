/*
 * Reads the lines of an instrument block into an Instrument and checks the result.
 * readInstrumentLine picks the reader by the first token, and its false result tells the parser
 * that the line belongs to someone else. Ranges are checked value by value as they are read, while
 * rules that join several options wait until the layer is complete (checkLayer) or the block is
 * closed (checkInstrument), since options and lines may come in any order. In many of these fields
 * zero or an empty list means "not given", and the checks depend on that.
 */
#include "tools/xmscore/recipe.h"

#include "tools/xmscore/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace quarnex::xmscore {
namespace {

// Upper limit for the times given in seconds, from delays and decays to the loop start and the
// length.
constexpr double kMaxSeconds = 30.0;

// Runs after the last option of a layer has been read, so a rule holds whichever option came
// first. The rules are tested independently, and one layer can break several.
void checkLayer(issue::FileDiagnostics& d, int line, const Layer& layer)
{
    const bool noise = layer.wave == Wave::Noise;
    if (layer.wave == Wave::Additive && layer.partials.empty())
        d.error(line, "an additive layer needs 'partials' with the level of each harmonic");
    if (layer.wave != Wave::Additive && !layer.partials.empty())
        d.error(line, "'partials' belongs to an additive layer");
    // A chord of one interval and a unison of one voice count as no chord and no unison.
    if (noise && (layer.fmIndex > 0 || layer.sweepTo > 0 || layer.chord.size() != 1 || layer.unison != 1))
        d.error(line, "a noise layer takes no fm, sweep, chord or unison");
    if (!noise && (layer.bandpass > 0 || layer.noiseRate > 0))
        d.error(line, "'bandpass' and 'rate' belong to a noise layer");
    // The reader accepts 'chord' with no numbers after it, and the empty list is caught here. The
    // limit works both ways: -48 and 48 pass, 49 does not.
    if (layer.chord.empty() || layer.chord.size() > 8 ||
        std::any_of(layer.chord.begin(), layer.chord.end(), [](double s) { return std::fabs(s) > 48; }))
        d.error(line, "a chord has 1 to 8 intervals, each within 48 semitones");
    if (layer.lowpassTo > 0 && layer.lowpass == 0)
        d.error(line, "'lowpass-to' needs a starting 'lowpass'");
    if ((layer.fmDecay > 0 || layer.fmSustain > 0) && layer.fmIndex == 0)
        d.error(line, "'fmdecay' and 'fmsustain' need 'fm RATIO INDEX'");
}

void readFilter(issue::FileDiagnostics& d, int line, const std::vector<std::string_view>& t, Instrument& in)
{
    if (t.size() < 3 || t.size() > 4) {
        d.error(line, "filter takes a kind (lowpass, highpass, bandpass), a frequency in Hz and an optional Q");
        return;
    }
    if (t[1] == "lowpass")
        in.filter = FilterKind::Lowpass;
    else if (t[1] == "highpass")
        in.filter = FilterKind::Highpass;
    else if (t[1] == "bandpass")
        in.filter = FilterKind::Bandpass;
    else
        d.error(line, "filter kind " + quote(t[1]) + " must be lowpass, highpass or bandpass");
    // Read even after an unknown kind, so a bad frequency or Q on the same line is reported too.
    in.filterFrequency = number(d, line, t[2], 10, 40000, "filter frequency");
    if (t.size() == 4)
        in.filterQ = number(d, line, t[3], 0.1, 30, "filter Q");
}

void readLayer(issue::FileDiagnostics& d, int line, const std::vector<std::string_view>& t, Instrument& in)
{
    Layer layer;
    layer.line = line;
    static const std::map<std::string_view, Wave> kWaves = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},     {"square", Wave::Square},
        {"pulse", Wave::Pulse}, {"additive", Wave::Additive}, {"noise", Wave::Noise},
    };
    // The wave must be known before anything else is read. Returning here leaves the instrument
    // without this layer.
    if (t.size() < 2 || !kWaves.count(t[1])) {
        d.error(line, "layer needs a wave: sine, triangle, saw, square, pulse, additive or noise");
        return;
    }
    layer.wave = kWaves.at(t[1]);
    // From here on i is the next unread token.
    size_t i = 2;
    // The frequency is optional but has to stand right after the wave, before the options. It is
    // stepped over even when bad, so that it is not taken for an option.
    if (i < t.size() && isFrequencyToken(t[i])) {
        const auto f = parseFrequency(t[i]);
        if (!f)
            d.error(line, "frequency " + quote(t[i]) + " must be like x1, x0.5 or 220hz");
        else
            layer.frequency = f->value, layer.absolute = f->absolute;
        ++i;
    }
    // Options and how many values follow each; chord and partials take every number that follows.
    static const std::map<std::string_view, size_t> kArity = {
        {"amp", 1},     {"delay", 1},   {"attack", 1},   {"decay", 1},      {"sustain", 1},
        {"sweep", 2},   {"fm", 2},      {"fmdecay", 1},  {"fmsustain", 1},  {"lowpass", 1},
        {"lowpass-to", 2}, {"highpass", 1}, {"bandpass", 1}, {"q", 1},      {"duty", 1},
        {"rate", 1},    {"partials", 0}, {"chord", 0},   {"unison", 2},
    };
    // Takes numbers up to the first token that is not one and leaves i there: "chord 0 4 7 amp 1"
    // gives 0, 4 and 7, and 'amp' is the next option.
    const auto numbers = [&]() {
        std::vector<double> values;
        while (i < t.size() && parseNumber(t[i]))
            values.push_back(*parseNumber(t[i++]));
        return values;
    };
    while (i < t.size()) {
        const std::string_view option = t[i++];
        const auto arity = kArity.find(option);
        if (arity == kArity.end()) {
            // Reading stops here because there is no telling how many values belong to an unknown
            // option.
            d.error(line, "unknown layer option " + quote(option));
            return;
        }
        // Guards the t[i] and t[i + 1] below. For "fm 2" at the end of the line one token is left
        // where two are needed, so the error comes before any access past the end.
        if (i + arity->second > t.size()) {
            d.error(line, "layer option " + quote(option) + " needs " + std::to_string(arity->second) +
                               (arity->second > 1 ? " values" : " value"));
            return;
        }
        if (option == "amp") {
            layer.amp = number(d, line, t[i++], 0, 4, "amp");
        } else if (option == "delay") {
            layer.delay = number(d, line, t[i++], 0, kMaxSeconds, "delay");
        } else if (option == "attack") {
            layer.attack = number(d, line, t[i++], 0, kMaxSeconds, "attack");
        } else if (option == "decay") {
            layer.decay = number(d, line, t[i++], 0, kMaxSeconds, "decay");
        } else if (option == "sustain") {
            layer.sustain = number(d, line, t[i++], 0, 1, "sustain");
        } else if (option == "sweep") {
            // The layer's own unit is already known, since its frequency comes before the options.
            // A layer at 220hz takes "sweep 45hz 0.1", one at x1 takes "sweep x0.5 0.1".
            const auto f = parseFrequency(t[i]);
            if (!f || f->absolute != layer.absolute)
                d.error(line, "sweep target " + quote(t[i]) + " must be in the layer's unit (" +
                                   (layer.absolute ? "Hz, like 45hz" : "a multiple, like x0.5") + ")");
            else
                layer.sweepTo = f->value;
            // The time is read even when the target is bad, so both mistakes show, and i moves
            // past the two values either way.
            layer.sweepTime = number(d, line, t[i + 1], 0.001, kMaxSeconds, "sweep time");
            i += 2;
        } else if (option == "fm") {
            layer.fmRatio = number(d, line, t[i], 0.01, 64, "fm ratio");
            layer.fmIndex = number(d, line, t[i + 1], 0, 50, "fm index");
            i += 2;
        } else if (option == "fmdecay") {
            layer.fmDecay = number(d, line, t[i++], 0.001, kMaxSeconds, "fmdecay");
        } else if (option == "fmsustain") {
            layer.fmSustain = number(d, line, t[i++], 0, 1, "fmsustain");
        } else if (option == "lowpass") {
            layer.lowpass = number(d, line, t[i++], 10, 40000, "lowpass");
        } else if (option == "lowpass-to") {
            layer.lowpassTo = number(d, line, t[i], 10, 40000, "lowpass-to frequency");
            layer.lowpassTime = number(d, line, t[i + 1], 0.001, kMaxSeconds, "lowpass-to time");
            i += 2;
        } else if (option == "highpass") {
            layer.highpass = number(d, line, t[i++], 10, 40000, "highpass");
        } else if (option == "bandpass") {
            layer.bandpass = number(d, line, t[i++], 10, 40000, "bandpass");
        } else if (option == "q") {
            layer.q = number(d, line, t[i++], 0.1, 30, "q");
        } else if (option == "duty") {
            layer.duty = number(d, line, t[i++], 0.01, 0.99, "duty");
        } else if (option == "rate") {
            layer.noiseRate = number(d, line, t[i++], 10, 100000, "rate");
        } else if (option == "partials") {
            layer.partials = numbers();
        } else if (option == "chord") {
            layer.chord = numbers();
        } else {
            // The last branch stands for 'unison'. A new option needs its own branch as well as an
            // entry in kArity, or it would be read as unison.
            layer.unison = int(number(d, line, t[i], 1, 8, "unison voices"));
            layer.unisonCents = number(d, line, t[i + 1], 0, 100, "unison cents");
            i += 2;
        }
    }
    checkLayer(d, line, layer);
    // Added even when it had bad values, so that checkInstrument does not also complain of a
    // missing layer.
    in.layers.push_back(layer);
}

// "envelope 0:0 2:64 24:40 sustain 2": up to 12 TICKS:LEVEL points from tick 0 on, and the
// point the level holds at until a key off.
void readEnvelope(issue::FileDiagnostics& d, int line, const std::vector<std::string_view>& t, Instrument& in)
{
    // A second envelope line replaces the first, and -1 stands for no sustain point.
    in.envelope.clear();
    in.sustainPoint = -1;
    size_t i = 1;
    for (; i < t.size() && t[i] != "sustain"; ++i) {
        const size_t colon = t[i].find(':');
        if (colon == std::string_view::npos) {
            d.error(line, "envelope point '" + std::string(t[i]) + "' is not TICKS:LEVEL");
            return;
        }
        EnvelopePoint p;
        p.ticks = int(number(d, line, t[i].substr(0, colon), 0, 65535, "envelope ticks"));
        p.level = int(number(d, line, t[i].substr(colon + 1), 0, 64, "envelope level"));
        // The first point must be at tick 0 and each later one strictly after the one before, so
        // "0:0 0:64" is refused.
        if (in.envelope.empty() ? p.ticks != 0 : p.ticks <= in.envelope.back().ticks) {
            d.error(line, "envelope points start at tick 0 and go forward in time");
            return;
        }
        in.envelope.push_back(p);
    }
    // Also needed by the sustain range below, which would run from 0 to a wrapped-around size if
    // the list were empty.
    if (in.envelope.size() < 2 || in.envelope.size() > 12) {
        d.error(line, "an envelope has 2 to 12 points");
        return;
    }
    if (i < t.size()) {
        // Here i is at the word 'sustain', and exactly one token must follow. In the example above
        // i is 4 of 6 tokens, and with 3 points the highest number allowed is 2.
        if (i + 2 != t.size()) {
            d.error(line, "sustain takes the number of one point, counted from 0");
            return;
        }
        in.sustainPoint = int(number(d, line, t[i + 1], 0, double(in.envelope.size() - 1), "sustain point"));
    }
}

}  // namespace

// Returns true as soon as the keyword is one of an instrument, even when its value was reported as
// bad. On false nothing has been changed or reported, so the parser may read the line as a
// top-level keyword.
bool readInstrumentLine(issue::FileDiagnostics& d, int line, std::string_view s,
                        const std::vector<std::string_view>& t, Instrument& in)
{
    const std::string_view key = t[0];
    // Gives the single value after the keyword. On a wrong count it reports that and returns "0"
    // in its place, so that number still has a token to read.
    const auto one = [&](const char* what) {
        if (t.size() != 2) {
            d.error(line, std::string(what) + " takes one value");
            return std::string_view("0");
        }
        return t[1];
    };
    if (key == "name") {
        // Uses the raw line rather than the tokens, so blanks inside the name are kept.
        in.name = textValue(d, line, s.substr(key.size()), 22, "name");
    } else if (key == "volume") {
        in.volume = int(number(d, line, one("volume"), 0, 64, "volume"));
    } else if (key == "panning") {
        in.panning = int(number(d, line, one("panning"), 0, 255, "panning"));
    } else if (key == "cycle") {
        in.cycle = int(number(d, line, one("cycle"), 8, 1024, "cycle"));
    } else if (key == "length") {
        in.length = number(d, line, one("length"), 0.001, kMaxSeconds, "length");
    } else if (key == "gain") {
        in.gain = number(d, line, one("gain"), 0.01, 1, "gain");
    } else if (key == "drive") {
        in.drive = number(d, line, one("drive"), 0, 50, "drive");
    } else if (key == "seed") {
        // Read as a double, which holds whole numbers up to 1e9 exactly; they also fit into 32
        // bits.
        in.seed = uint32_t(number(d, line, one("seed"), 0, 1e9, "seed"));
    } else if (key == "loop") {
        if (t.size() != 3) {
            d.error(line, "loop takes a start in seconds and a length in cycles of C-4: loop 0.25 64");
        } else {
            // Set even if a value below is out of range, so the instrument is still checked as a
            // looped one.
            in.loop = true;
            in.loopStart = number(d, line, t[1], 0, kMaxSeconds, "loop start");
            in.loopCycles = int(number(d, line, t[2], 1, 65536, "loop cycles"));
        }
    } else if (key == "filter") {
        readFilter(d, line, t, in);
    } else if (key == "envelope") {
        readEnvelope(d, line, t, in);
    } else if (key == "fadeout") {
        in.fadeout = int(number(d, line, one("fadeout"), 0, 4095, "fadeout"));
    } else if (key == "layer") {
        readLayer(d, line, t, in);
    } else {
        return false;
    }
    return true;
}

// Called when the block closes, because its lines may come in any order and a later one can
// complete or contradict an earlier one.
void checkInstrument(issue::FileDiagnostics& d, const Instrument& in)
{
    // A 'name' line is already cut to 22 characters; this catches a label from the 'instrument'
    // line that serves as the name.
    if (in.name.size() > 22)
        d.error(in.line, "the name " + quote(in.name) + " is longer than 22 characters; give a shorter 'name'");
    if (in.layers.empty()) {
        d.error(in.line, "instrument " + std::to_string(in.number) + " has no layer");
        // The checks below would add little for an instrument without layers, so the missing layer
        // is the last thing reported.
        return;
    }
    // A given length is at least 0.001, so 0 means that no 'length' line was read.
    if (in.loop && in.length > 0)
        d.error(in.line, "an instrument has either 'loop' or 'length', not both");
    if (in.fadeout > 0 && in.envelope.empty())
        d.error(in.line, "a fadeout acts only with an 'envelope'");
    if (in.loop && in.filter != FilterKind::None)
        d.error(in.line, "a looped instrument takes no 'filter' (use a layer's lowpass or highpass)");
    if (in.loop) {
        for (const Layer& layer : in.layers) {
            // The changes run side by side after the delay, so the longest one counts. With no
            // delay, attack 0.01, decay 0.2 and a sweep of 0.05 the layer settles at 0.21 s: a
            // loop start of 0.25 passes, one of 0.2 does not.
            const double settled = layer.delay + std::max({layer.attack + layer.decay, layer.sweepTime,
                                                           layer.fmDecay, layer.lowpassTime});
            // The small margin absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3 in a
            // double and must still pass for a loop start of 0.3.
            if (settled > in.loopStart + 1e-9) {
                char message[160];
                std::snprintf(message, sizeof message,
                              "the layer still changes until %.3f s, after the loop start at %.3f s", settled,
                              in.loopStart);
                d.error(layer.line, message);
            }
        }
    } else if (in.length == 0) {
        // With neither 'loop' nor 'length', each layer has to bring its own decay; those without
        // one are reported at their own lines.
        for (const Layer& layer : in.layers)
            if (layer.decay == 0)
                d.error(layer.line, "a layer without 'decay' needs the instrument's 'length' or 'loop'");
    }
}

}  // namespace quarnex::xmscore
