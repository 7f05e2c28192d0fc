// The C64 address space as a tune sees it: 64 KB of plain RAM, every read a plain read, and
// writes to the SID window $D400-$D7FF routed to the chip instead of memory.
#pragma once

#include "sid/sid_chip.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnex {

class MemoryMap {
public:
    static constexpr size_t kSize = 0x10000;

    explicit MemoryMap(SidChip& chip) : chip_(chip) {}
    MemoryMap(const MemoryMap&) = delete;
    MemoryMap& operator=(const MemoryMap&) = delete;

    uint8_t readByte(uint16_t address) const { return ram_[address]; }
    void writeByte(uint16_t address, uint8_t value)
    {
        if ((address & kSidWindowMask) == kSidWindow)
            writeSidWindow(address, value);
        else
            ram_[address] = value;
    }

    // Every byte to 0.
    void clear();
    // Stores bytes as plain RAM from `address` on, under the SID window too; bytes that
    // would lie past $FFFF are dropped.
    void load(uint16_t address, std::span<const uint8_t> bytes);

private:
    // An address is in the window when its top six bits are those of $D400.
    static constexpr uint16_t kSidWindowMask = 0xFC00;
    static constexpr uint16_t kSidWindow = 0xD400;

    void writeSidWindow(uint16_t address, uint8_t value);

    SidChip& chip_;
    uint8_t ram_[kSize] = {};
};

}  // namespace quarnex
