// Builds small XM images byte by byte for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::test {

// All zeros is an empty cell. The fields stand in the order in which a pattern stores them, and
// tests fill them by position, so do not reorder them.
struct TestCell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct TestSample {
    std::vector<uint8_t> data;  // raw bytes as stored (delta-coded)
    uint32_t loopStart = 0, loopLength = 0;
    uint8_t volume = 64, type = 0, panning = 128;
    int8_t finetune = 0, relativeNote = 0;
    uint32_t declaredLength = UINT32_MAX;  // header length in bytes; default data.size()
};

// Each point is a tick and a value. Give at most 12: the table holds no more, while the count byte
// is written from the full size. Type 0 leaves the envelope off.
struct TestEnvelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0, type = 0;
};

// Only appends, so call header first, then the patterns, then the instruments, in file order. The
// counts given to header are not compared with what follows, which lets tests build mismatched
// files.
class XmImage {
public:
    std::vector<uint8_t> bytes;

    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    // Little-endian, as XM stores numbers: 0x0104 becomes 04 01.
    void u16(uint32_t v) { u8(v); u8(v >> 8); }
    void u32(uint32_t v) { u16(v); u16(v >> 16); }
    void fill(size_t n, uint8_t v = 0) { bytes.insert(bytes.end(), n, v); }

    // Header up to and including the 256-byte order table; the first pattern follows at
    // 60 + headerSize (the gap, if any, is zero-filled; a smaller size overlaps the table).
    void header(int songLength, int restart, int channels, int patterns, int instruments, int flags,
                int tempo, int bpm, const std::vector<uint8_t>& orders, uint32_t headerSize = 276)
    {
        // This id is 17 bytes; with the name, the 0x1A, the tracker name and the version it makes
        // 17 + 20 + 1 + 20 + 2 = 60, the offset from which headerSize counts.
        const std::string id = "Extended Module: ";
        bytes.insert(bytes.end(), id.begin(), id.end());
        fill(20, 'x');
        u8(0x1A);
        fill(20, ' ');
        u16(0x0104);
        u32(headerSize);
        u16(songLength);
        u16(restart);
        u16(channels);
        u16(patterns);
        u16(instruments);
        u16(flags);
        u16(tempo);
        u16(bpm);
        for (int i = 0; i < 256; ++i)
            u8(i < int(orders.size()) ? orders[i] : 0);
        // The size field, eight 16-bit fields and the table take 4 + 16 + 256 = 276 bytes, so the
        // default changes nothing here. The resize is absolute and relies on the header starting
        // at byte 0.
        bytes.resize(60 + headerSize);
    }

    void patternRaw(int rows, const std::vector<uint8_t>& packed)
    {
        // The pattern header counts itself: 4 + 1 + 2 + 2 = 9 bytes.
        u32(9);
        u8(0);
        u16(rows);
        u16(uint32_t(packed.size()));
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }

    // rows * channels cells, row-major, each written unpacked.
    void pattern(int rows, const std::vector<TestCell>& cells)
    {
        std::vector<uint8_t> packed;
        for (const TestCell& c : cells) {
            // The top bit marks a packed cell, and the five low bits say that all five fields
            // follow. A cell thus takes 6 bytes, and the 16-bit size allows at most 10922 cells
            // per pattern.
            packed.push_back(0x9F);
            packed.insert(packed.end(), {c.note, c.instrument, c.volume, c.effect, c.parameter});
        }
        patternRaw(rows, packed);
    }

    void instrumentWithoutSamples(uint32_t size)
    {
        const size_t start = bytes.size();
        u32(size);
        fill(22, 'i');
        u8(0);
        u16(0);
        // The fields take 29 bytes; a larger size pads with zeros and a smaller one cuts them off.
        bytes.resize(start + size);
    }

    void instrument(const std::vector<TestSample>& samples, const TestEnvelope& volume = {},
                    uint16_t fadeout = 0, const std::vector<uint8_t>& keymap = {})
    {
        const size_t start = bytes.size();
        u32(263);
        fill(22, 'i');
        u8(0);
        u16(uint32_t(samples.size()));
        u32(40);
        // Notes beyond the given keymap use sample 0, the first one.
        for (int n = 0; n < 96; ++n)
            u8(n < int(keymap.size()) ? keymap[n] : 0);
        for (int p = 0; p < 12; ++p) {
            u16(p < int(volume.points.size()) ? volume.points[p].first : 0);
            u16(p < int(volume.points.size()) ? volume.points[p].second : 0);
        }
        fill(48);
        u8(uint32_t(volume.points.size()));
        u8(0);
        u8(volume.sustain);
        u8(volume.loopStart);
        u8(volume.loopEnd);
        fill(3);
        u8(volume.type);
        fill(5);
        u16(fadeout);
        // The fields end at byte 241; the remaining 22 are zero.
        bytes.resize(start + 263);
        for (const TestSample& s : samples) {
            u32(s.declaredLength == UINT32_MAX ? uint32_t(s.data.size()) : s.declaredLength);
            u32(s.loopStart);
            u32(s.loopLength);
            u8(s.volume);
            u8(uint8_t(s.finetune));
            u8(s.type);
            u8(s.panning);
            u8(uint8_t(s.relativeNote));
            u8(0);
            fill(22, 's');
        }
        // The data follows only after all the sample headers, so the two loops cannot be merged.
        for (const TestSample& s : samples)
            bytes.insert(bytes.end(), s.data.begin(), s.data.end());
    }
};

// A looping 8-bit square of 32 samples stored delta-coded (values +-64 * 256).
inline TestSample squareSample()
{
    TestSample s;
    int8_t previous = 0;
    for (int i = 0; i < 32; ++i) {
        const int8_t v = i < 16 ? 64 : -64;
        // Stores differences: 64 first, then -64 - 64 = -128 at sample 16, which just fits in a
        // signed byte, and 0 elsewhere.
        s.data.push_back(uint8_t(int8_t(v - previous)));
        previous = v;
    }
    s.type = 1;
    s.loopStart = 0;
    s.loopLength = 32;
    return s;
}

// A module of 64-row patterns with the given cells (missing cells are empty), one
// instrument holding a looping square, linear frequencies.
inline std::vector<uint8_t> simpleModule(int channels, const std::vector<std::vector<TestCell>>& patterns,
                                         const std::vector<uint8_t>& orders, int tempo = 6, int bpm = 125,
                                         int restart = 0, int rows = 64)
{
    XmImage x;
    x.header(int(orders.size()), restart, channels, int(patterns.size()), 1, 1, tempo, bpm, orders);
    for (const auto& cells : patterns) {
        // Short cell lists are padded to full size and surplus cells are dropped, so the data
        // always matches rows * channels.
        std::vector<TestCell> all(size_t(rows) * channels);
        for (size_t i = 0; i < cells.size() && i < all.size(); ++i)
            all[i] = cells[i];
        x.pattern(rows, all);
    }
    x.instrument({squareSample()});
    return x.bytes;
}

}  // namespace quarnex::test
