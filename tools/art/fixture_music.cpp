#include "tools/art/fixture_music.h"

#include <string_view>

namespace quarnex::art {
namespace {

void put16be(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, std::string_view text, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

}  // namespace

std::vector<uint8_t> makeFixtureTune()
{
    constexpr unsigned kLoad = 0x1000, kInit = 0x1000, kPlay = 0x1015;
    std::vector<uint8_t> out;
    putText(out, "PSID", 4);
    put16be(out, 2);        // version
    put16be(out, 0x7C);     // data offset
    put16be(out, 0);        // load address: first two data bytes
    put16be(out, kInit);
    put16be(out, kPlay);
    put16be(out, 1);        // songs
    put16be(out, 1);        // start song
    out.insert(out.end(), 4, 0);  // speed: vertical blank for every song
    putText(out, "Fixture Sweep", 32);
    putText(out, "Quarnex Test Crew", 32);
    putText(out, "2026 Quarnex", 32);
    put16be(out, 0x0014);   // flags: PAL, 6581
    out.insert(out.end(), 4, 0);  // start page, page length, reserved
    put16(out, kLoad);
    const uint8_t code[] = {
        // init: volume 15, attack/decay 0, sustain 15, pulse width 50 %
        0xA9, 0x0F, 0x8D, 0x18, 0xD4,
        0xA9, 0x00, 0x8D, 0x05, 0xD4,
        0xA9, 0xF0, 0x8D, 0x06, 0xD4,
        0xA9, 0x08, 0x8D, 0x03, 0xD4,
        0x60,
        // play: step a counter at $10F0, set the pitch from it, gate the pulse wave
        0xEE, 0xF0, 0x10,
        0xAD, 0xF0, 0x10,
        0x29, 0x1F,
        0x09, 0x10,
        0x8D, 0x01, 0xD4,
        0xA9, 0x41,
        0x8D, 0x04, 0xD4,
        0x60,
    };
    out.insert(out.end(), std::begin(code), std::end(code));
    return out;
}

std::vector<uint8_t> makeFixtureModule()
{
    std::vector<uint8_t> out;
    putText(out, "Extended Module: ", 17);
    putText(out, "fixture square", 20);
    out.push_back(0x1A);
    putText(out, "quarnex fixturegen", 20);
    put16(out, 0x0104);
    put32(out, 276);        // header size from this field
    put16(out, 1);          // song length
    put16(out, 0);          // restart position
    put16(out, 2);          // channels
    put16(out, 1);          // patterns
    put16(out, 1);          // instruments
    put16(out, 1);          // linear frequency table
    put16(out, 6);          // tempo
    put16(out, 125);        // BPM
    out.insert(out.end(), 256, 0);  // order table: pattern 0

    std::vector<uint8_t> rows;
    const uint8_t notes[] = {49, 53, 56, 61};  // C-4 E-4 G-4 C-5
    for (int row = 0; row < 16; ++row) {
        if (row % 4 == 0) {
            rows.insert(rows.end(), {0x83, notes[row / 4], 1});
        } else {
            rows.push_back(0x80);
        }
        rows.push_back(0x80);
    }
    put32(out, 9);          // pattern header length
    out.push_back(0);       // packing type
    put16(out, 16);         // rows
    put16(out, unsigned(rows.size()));
    out.insert(out.end(), rows.begin(), rows.end());

    constexpr int kSampleLength = 32;
    put32(out, 263);        // instrument header size
    putText(out, "square", 22);
    out.push_back(0);       // type
    put16(out, 1);          // samples
    put32(out, 40);         // sample header size
    out.insert(out.end(), 96, 0);         // every note plays sample 0
    out.insert(out.end(), 48 + 48, 0);    // envelopes
    out.insert(out.end(), 10, 0);         // envelope points, sustain and loop points, types
    out.insert(out.end(), 4, 0);          // vibrato
    put16(out, 0);          // fadeout
    out.insert(out.end(), 263 - 241, 0);  // reserved up to the header size
    put32(out, kSampleLength);
    put32(out, 0);          // loop start
    put32(out, kSampleLength);
    out.push_back(48);      // volume
    out.push_back(0);       // finetune
    out.push_back(1);       // forward loop, 8-bit
    out.push_back(128);     // panning
    out.push_back(0);       // relative note
    out.push_back(0);       // reserved
    putText(out, "square 32", 22);
    int previous = 0;
    for (int i = 0; i < kSampleLength; ++i) {
        const int value = i < kSampleLength / 2 ? 64 : -64;
        out.push_back(uint8_t(value - previous));
        previous = value;
    }
    return out;
}

}  // namespace quarnex::art
