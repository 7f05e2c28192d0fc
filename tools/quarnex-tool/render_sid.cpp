// render-sid: renders a PSID tune through the magazine's SID player into a WAV file.
#include "sid/sid.h"
#include "tools/quarnex-tool/commands.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quarnex::tool {
namespace {

constexpr size_t kHeaderSize = 0x76;

int fail(const std::string& message)
{
    std::fprintf(stderr, "render-sid: %s\n", message.c_str());
    return 1;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void putLittleEndian(std::vector<char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(value >> (8 * i)));
}

std::vector<char> waveHeader(uint32_t sampleCount)
{
    const uint32_t dataBytes = sampleCount * 2;
    std::vector<char> header;
    auto text = [&](const char* four) { header.insert(header.end(), four, four + 4); };
    text("RIFF");
    putLittleEndian(header, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    putLittleEndian(header, 16, 4);
    putLittleEndian(header, 1, 2);       // PCM
    putLittleEndian(header, 1, 2);       // mono
    putLittleEndian(header, 44100, 4);
    putLittleEndian(header, 88200, 4);   // bytes per second
    putLittleEndian(header, 2, 2);       // block align
    putLittleEndian(header, 16, 2);      // bits per sample
    text("data");
    putLittleEndian(header, dataBytes, 4);
    return header;
}

}  // namespace

int renderSid(Arguments args)
{
    std::string input;
    std::string output;
    int song = 0;
    double seconds = 60.0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--song" && hasValue) {
            if (!parseNumber(args[++i], song) || song < 1)
                return fail("--song takes a song number from 1");
        } else if (arg == "--seconds" && hasValue) {
            if (!parseNumber(args[++i], seconds) || !(seconds > 0.0 && seconds <= 3600.0))
                return fail("--seconds takes a length above 0 and at most 3600");
        } else if (arg == "-o" && hasValue) {
            output = args[++i];
        } else if (!arg.starts_with("-") && input.empty()) {
            input = arg;
        } else {
            return fail("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (input.empty() || output.empty())
        return fail("usage: render-sid FILE.sid [--song N] [--seconds S] -o OUT.wav");

    std::ifstream file(input, std::ios::binary);
    if (!file)
        return fail("cannot read '" + input + "'");
    const std::vector<uint8_t> image(std::istreambuf_iterator<char>(file), {});
    if (image.size() < 4 || std::string(image.begin(), image.begin() + 4) != "PSID")
        return fail("'" + input + "' is not a PSID file");
    if (image.size() < kHeaderSize)
        return fail("'" + input + "' is cut short inside its PSID header");
    const size_t dataOffset = image[0x07];
    const bool loadInData = image[0x08] == 0 && image[0x09] == 0;
    if (dataOffset + (loadInData ? 2 : 0) >= image.size())
        return fail("'" + input + "' holds no program after its header");
    const int songs = image[0x0E] << 8 | image[0x0F];
    const int startSong = image[0x10] << 8 | image[0x11];
    if (song == 0)
        song = startSong >= 1 ? startSong : 1;
    if (songs >= 1 && song > songs)
        return fail("'" + input + "' has no song " + std::to_string(song) + " (songs 1 to " +
                    std::to_string(songs) + ")");

    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(SidEmulator::kSampleRate);
    emulator->loadPsid(image.data(), image.size());
    emulator->initTune(uint8_t(song - 1));

    const uint32_t sampleCount = uint32_t(seconds * SidEmulator::kSampleRate + 0.5);
    std::ofstream wav(output, std::ios::binary);
    if (!wav)
        return fail("cannot write '" + output + "'");
    const std::vector<char> header = waveHeader(sampleCount);
    wav.write(header.data(), std::streamsize(header.size()));
    int16_t frame[SidEmulator::kFrameSamples];
    char bytes[2 * SidEmulator::kFrameSamples];
    for (uint32_t done = 0; done < sampleCount; done += SidEmulator::kFrameSamples) {
        emulator->renderFrame(frame, SidEmulator::kFrameSamples);
        const uint32_t keep = std::min<uint32_t>(SidEmulator::kFrameSamples, sampleCount - done);
        for (uint32_t j = 0; j < keep; ++j) {
            bytes[2 * j] = char(uint16_t(frame[j]) & 0xFF);
            bytes[2 * j + 1] = char(uint16_t(frame[j]) >> 8);
        }
        wav.write(bytes, std::streamsize(2 * keep));
    }
    if (!wav.flush())
        return fail("cannot write '" + output + "'");
    return 0;
}

}  // namespace quarnex::tool
