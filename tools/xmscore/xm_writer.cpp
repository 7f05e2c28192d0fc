/*
 * Serialises a score and its samples into one byte vector, strictly front to back: header, order
 * table, patterns, then the instruments, each one with a sample followed at once by its
 * delta-coded data. A size must be known before the bytes it describes, so each pattern is packed
 * into its own buffer first. Values are narrowed to their field width unchecked, so the score must
 * already be within the format's ranges.
 */
#include "tools/xmscore/xm_writer.h"

#include <algorithm>
#include <string>

namespace quarnex::xmscore {
namespace {

// Trackers name themselves here; players read it to pick their compatibility rules.
constexpr const char* kTrackerName = "FastTracker v2.00";
// Counted from the size field itself: 4 bytes, eight 16-bit fields and 256 order entries, 4 + 16 +
// 256.
constexpr uint32_t kHeaderSize = 276;
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kEmptyInstrumentHeaderSize = 29;
constexpr uint32_t kSampleHeaderSize = 40;

class ByteWriter {
public:
    void u8(uint32_t v) { bytes.push_back(uint8_t(v & 0xFF)); }
    void u16(uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::string& s, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<uint8_t> bytes;
};

// A mask byte has its top bit set and names the nonzero fields that follow: note 49 with
// instrument 1 alone becomes 0x83, 49, 1, and an empty cell is the single byte 0x80.
void writePattern(ByteWriter& out, const Pattern& pattern, int channels)
{
    ByteWriter packed;
    for (int i = 0; i < pattern.rows * channels; ++i) {
        const Cell& c = pattern.cells[size_t(i)];
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
        uint32_t mask = 0x80;
        for (uint32_t f = 0; f < 5; ++f)
            if (fields[f])
                mask |= 1u << f;
        // With all five fields set the mask is left out to save a byte; a reader can tell, because
        // a note of at most 97 has its top bit clear.
        if (mask == 0x9F) {
            for (uint8_t f : fields)
                packed.u8(f);
            continue;
        }
        packed.u8(mask);
        for (uint8_t f : fields)
            if (f)
                packed.u8(f);
    }
    out.u32(9);
    out.u8(0);
    out.u16(uint32_t(pattern.rows));
    out.u16(uint32_t(packed.bytes.size()));
    out.bytes.insert(out.bytes.end(), packed.bytes.begin(), packed.bytes.end());
}

void writeEmptyInstrument(ByteWriter& out, const std::string& name)
{
    out.u32(kEmptyInstrumentHeaderSize);
    out.text(name, 22);
    out.u8(0);
    out.u16(0);
}

void writeInstrument(ByteWriter& out, const Instrument& in, const SampleData& sample)
{
    const size_t start = out.bytes.size();
    out.u32(kInstrumentHeaderSize);
    out.text(in.name, 22);
    out.u8(0);
    out.u16(1);
    out.u32(kSampleHeaderSize);
    out.zeros(96);  // every note plays sample 0
    // The table has 12 slots whatever the envelope's size, so an envelope must hold at most 12
    // points to agree with the count written after it.
    for (size_t i = 0; i < 12; ++i) {
        const EnvelopePoint p = i < in.envelope.size() ? in.envelope[i] : EnvelopePoint{};
        out.u16(uint32_t(p.ticks));
        out.u16(uint32_t(p.level));
    }
    out.zeros(48);  // no panning envelope
    out.u8(uint32_t(in.envelope.size()));
    out.u8(0);
    out.u8(uint32_t(std::max(in.sustainPoint, 0)));
    out.zeros(5);  // volume loop points; panning sustain and loop points
    const bool on = !in.envelope.empty();
    // Bit 0 enables the envelope and bit 1 its sustain point; without bit 1 the index 0 written
    // for a sustainPoint of -1 is not used.
    out.u8((on ? 1u : 0u) | (on && in.sustainPoint >= 0 ? 2u : 0u));
    out.zeros(5);  // panning type, auto-vibrato
    out.u16(uint32_t(in.fadeout));
    // 241 bytes are written by now, so 22 remain; the fields must not outgrow the constant, or
    // this unsigned subtraction would wrap.
    out.zeros(start + kInstrumentHeaderSize - out.bytes.size());

    out.u32(uint32_t(sample.data.size()));
    out.u32(sample.loop ? sample.loopStart : 0);
    out.u32(sample.loop ? sample.loopLength : 0);
    out.u8(uint32_t(in.volume));
    out.u8(uint8_t(sample.finetune));
    out.u8(sample.loop ? 1 : 0);
    out.u8(uint32_t(in.panning));
    out.u8(uint8_t(sample.relativeNote));
    out.u8(0);
    out.text(in.name, 22);
}

// Differences are kept modulo 256, which a running sum undoes: 100 then -100 is stored as 100 and
// 56, and 156 is -100 as a signed byte.
void writeSampleData(ByteWriter& out, const SampleData& sample)
{
    int previous = 0;
    for (int8_t s : sample.data) {
        out.u8(uint32_t(s - previous));
        previous = s;
    }
}

}  // namespace

std::vector<uint8_t> writeXm(const Score& score, const std::vector<SampleData>& samples)
{
    const int highest = score.instruments.empty() ? 0 : score.instruments.back().number;
    ByteWriter out;
    out.text("Extended Module: ", 17);
    out.text(score.title, 20);
    out.u8(0x1A);
    out.text(kTrackerName, 20);
    out.u16(0x0104);
    out.u32(kHeaderSize);
    out.u16(uint32_t(score.order.size()));
    out.u16(uint32_t(score.restart));
    out.u16(uint32_t(score.channels));
    out.u16(uint32_t(score.patterns.size()));
    out.u16(uint32_t(highest) + uint32_t(score.texts.size()));
    out.u16(score.linear ? 1 : 0);
    out.u16(uint32_t(score.speed));
    out.u16(uint32_t(score.bpm));
    for (size_t i = 0; i < 256; ++i)
        out.u8(i < score.order.size() ? uint32_t(score.order[i]) : 0);
    for (const Pattern& p : score.patterns)
        writePattern(out, p, score.channels);
    size_t next = 0;
    // Instruments are stored by position, so gaps in the numbering need empty ones: numbers 1 and
    // 3 give an empty instrument 2. This relies on rising, unique numbers from 1 up, since next
    // advances only on a match.
    for (int number = 1; number <= highest; ++number) {
        if (score.instruments[next].number != number) {
            writeEmptyInstrument(out, "");
            continue;
        }
        writeInstrument(out, score.instruments[next], samples[next]);
        writeSampleData(out, samples[next]);
        ++next;
    }
    for (const std::string& text : score.texts)
        writeEmptyInstrument(out, text);
    return out.bytes;
}

}  // namespace quarnex::xmscore
