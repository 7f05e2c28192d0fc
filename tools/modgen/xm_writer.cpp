/*
 * Serialises a Song into the bytes of an XM module: the file header with its order table, then the
 * patterns, then each instrument followed by its sample. All parts append to one ByteWriter, so
 * the order of the calls is the file layout and the sizes written must match the bytes that
 * follow.
 */
#include "tools/modgen/xm_writer.h"

#include <algorithm>

namespace quarnex::modgen {
namespace {

class ByteWriter {
public:
    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    // Multi-byte numbers are written low byte first, as XM requires.
    void u16(uint32_t v) { u8(v); u8(v >> 8); }
    void u32(uint32_t v) { u16(v); u16(v >> 16); }
    void text(const std::string& s, size_t width)
    {
        // Longer strings are cut at width and shorter ones padded with zeros, so fields after the
        // text keep their offsets.
        for (size_t i = 0; i < width; ++i)
            u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    std::vector<uint8_t> bytes;
};

void writePattern(ByteWriter& out, const Pattern& pattern, int channels)
{
    // Packed apart from out because the header in front of the data states its size.
    ByteWriter packed;
    for (int i = 0; i < pattern.rows * channels; ++i) {
        const Cell& c = pattern.cells[i];
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
        // Bit 7 marks a packed cell and bits 0 to 4 tell which fields follow. An empty cell is the
        // single byte 0x80; note 49 with instrument 4 becomes 0x83, 49, 4.
        uint8_t mask = 0x80;
        for (int f = 0; f < 5; ++f)
            if (fields[f])
                mask |= uint8_t(1 << f);
        // A full cell is stored as five plain bytes, one less than with a mask. A reader can tell,
        // because notes go up to 97 and leave bit 7 clear.
        if (mask == 0x9F) {
            for (uint8_t f : fields)
                packed.u8(f);
            continue;
        }
        packed.u8(mask);
        for (int f = 0; f < 5; ++f)
            if (fields[f])
                packed.u8(fields[f]);
    }
    out.u32(9);
    out.u8(0);
    out.u16(pattern.rows);
    out.u16(uint32_t(packed.bytes.size()));
    out.bytes.insert(out.bytes.end(), packed.bytes.begin(), packed.bytes.end());
}

void writeInstrument(ByteWriter& out, const Instrument& in)
{
    constexpr uint32_t kHeaderSize = 263;
    const size_t start = out.bytes.size();
    out.u32(kHeaderSize);
    out.text(in.name, 22);
    out.u8(0);
    out.u16(1);
    out.u32(40);
    // The note map: all 96 notes play sample 0.
    for (int i = 0; i < 96; ++i)
        out.u8(0);
    for (int i = 0; i < 48; ++i)
        out.u16(0);  // both envelopes unused
    for (int i = 0; i < 14; ++i)
        out.u8(0);
    out.u16(0);  // fadeout
    // The fields so far take 241 bytes; zeros fill the rest of the declared header size.
    while (out.bytes.size() < start + kHeaderSize)
        out.u8(0);

    out.u32(uint32_t(in.sample.size()));
    out.u32(in.loop ? in.loopStart : 0);
    out.u32(in.loop ? in.loopLength : 0);
    out.u8(in.volume);
    out.u8(uint8_t(in.finetune));
    out.u8(in.loop ? 1 : 0);
    out.u8(in.panning);
    out.u8(uint8_t(in.relativeNote));
    out.u8(0);
    out.text(in.name, 22);

    int8_t previous = 0;
    for (int8_t s : in.sample) {
        // Samples are stored as differences that wrap at 8 bits. From 102 to -102 is -204, stored
        // as 52; the reader's addition wraps back to -102.
        out.u8(uint8_t(s - previous));
        previous = s;
    }
}

}  // namespace

std::vector<uint8_t> writeXm(const Song& song)
{
    ByteWriter out;
    out.text("Extended Module: ", 17);
    out.text(song.name, 20);
    out.u8(0x1A);
    out.text("quarnex modgen", 20);
    out.u16(0x0104);
    // The header size counts from this field on: 4 bytes, eight 16-bit numbers and the 256-byte
    // order table.
    out.u32(276);
    out.u16(uint32_t(song.orders.size()));
    out.u16(song.restart);
    out.u16(song.channels);
    out.u16(uint32_t(song.patterns.size()));
    out.u16(uint32_t(song.instruments.size()));
    out.u16(song.linear ? 1 : 0);
    out.u16(song.tempo);
    out.u16(song.bpm);
    for (int i = 0; i < 256; ++i)
        out.u8(i < int(song.orders.size()) ? song.orders[i] : 0);
    for (const Pattern& p : song.patterns)
        writePattern(out, p, song.channels);
    for (const Instrument& in : song.instruments)
        writeInstrument(out, in);
    return out.bytes;
}

}  // namespace quarnex::modgen
