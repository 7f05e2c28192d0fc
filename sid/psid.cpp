// PSID loading and the frame loop: one play call per 882-sample frame.
#include "sid/sid.h"

#include <algorithm>
#include <cstring>

namespace quarnex {

void SidEmulator::resetEmulator(uint32_t rate)
{
    a = x = y = p = 0;
    s = 0xFF;
    pc = 0;
    std::memset(memory, 0, sizeof memory);
    sidReset(rate);
    tune = SidTune{};
}

// The header is read as far as the image reaches; missing bytes count as 0, and program
// bytes are taken only from inside the image.
void SidEmulator::loadPsid(const uint8_t* image, size_t size)
{
    auto byteAt = [&](size_t offset) -> unsigned { return offset < size ? image[offset] : 0; };
    auto bigEndian = [&](size_t offset) { return uint16_t(byteAt(offset) << 8 | byteAt(offset + 1)); };

    tune.initAddress = bigEndian(0x0A);
    tune.playAddress = bigEndian(0x0C);
    const size_t dataOffset = byteAt(0x07);
    const uint16_t headerLoad = bigEndian(0x08);
    size_t programStart = dataOffset;
    tune.loadAddress = headerLoad;
    if (headerLoad == 0) {
        tune.loadAddress = uint16_t(byteAt(dataOffset) | byteAt(dataOffset + 1) << 8);
        programStart = dataOffset + 2;
    }

    std::memset(memory, 0, sizeof memory);
    if (programStart < size) {
        const size_t room = size_t(0x10000) - tune.loadAddress;
        const size_t count = std::min(size - programStart, room);
        std::memcpy(memory + tune.loadAddress, image + programStart, count);
    }

    if (tune.playAddress == 0) {
        callRoutine(tune.initAddress, 0);
        tune.playAddress = uint16_t(memory[0x0314] | memory[0x0315] << 8);
    }
}

void SidEmulator::initTune(uint8_t song)
{
    callRoutine(tune.initAddress, song);
}

void SidEmulator::renderFrame(int16_t* out, int count)
{
    callRoutine(tune.playAddress, 0, kPlayInstructionLimit);
    sidRender(out, count);
}

}  // namespace quarnex
