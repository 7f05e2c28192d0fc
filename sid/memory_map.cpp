// The SID window of the memory map: its 32 registers repeat across $D400-$D7FF, and the
// sample channel's registers sit at full addresses above MODE/VOL.
#include "sid/memory_map.h"

#include <algorithm>
#include <cstring>

namespace quarnex {
namespace {

constexpr uint16_t kRegisterMask = sid::kRegisterCount - 1;    // which of the 32 registers
constexpr uint16_t kLastChipAddress = 0xD400 + sid::kModeVol;  // above it: the sample channel

}  // namespace

void MemoryMap::clear()
{
    std::memset(ram_, 0, sizeof ram_);
}

void MemoryMap::load(uint16_t address, std::span<const uint8_t> bytes)
{
    const size_t count = std::min(bytes.size(), kSize - address);
    if (count > 0)
        std::memcpy(ram_ + address, bytes.data(), count);
}

void MemoryMap::writeSidWindow(uint16_t address, uint8_t value)
{
    chip_.sidWrite(address & kRegisterMask, value);
    if (address > kLastChipAddress)
        chip_.digiWrite(address, value);
}

}  // namespace quarnex
