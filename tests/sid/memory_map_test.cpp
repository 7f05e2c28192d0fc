// The memory map: which writes reach the SID chip and which are stored.
#include "sid/memory_map.h"
#include "sid/sid_chip.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

struct Machine {
    SidChip chip;
    MemoryMap memory{chip};
};

// The 32 registers repeat every 32 bytes from $D400 to $D7FF; on both sides of the window
// and under it, memory is plain RAM.
TEST(MemoryMap, TheSidWindowAndItsEdges)
{
    struct Case {
        uint16_t address;
        int reachedRegister;  // -1: the write is stored in memory
    };
    const Case cases[] = {
        {0xD3FF, -1},
        {0xD400, sid::kFreqLo},
        {0xD418, sid::kModeVol},
        {0xD5F8, sid::kModeVol},
        {0xD7F6, sid::kFcHi},
        {0xD7FF, 31},
        {0xD800, -1},
        {0x0000, -1},
        {0xFFFF, -1},
    };
    for (const Case& c : cases) {
        auto machine = std::make_unique<Machine>();
        machine->memory.writeByte(c.address, 0x5A);
        const bool stored = machine->memory.readByte(c.address) == 0x5A;
        EXPECT_EQ(stored, c.reachedRegister < 0) << std::hex << c.address;
        for (int r = 0; r < sid::kRegisterCount; ++r) {
            const int expected = r == c.reachedRegister && r <= sid::kModeVol ? 0x5A : 0;
            EXPECT_EQ(machine->chip.registerValue(r), expected) << std::hex << c.address << " register " << r;
        }
    }
}

// A program loaded under the window is plain memory that the tune reads back.
TEST(MemoryMap, LoadingStoresUnderTheWindowAndStopsAtFFFF)
{
    auto machine = std::make_unique<Machine>();
    const uint8_t bytes[] = {1, 2, 3};
    machine->memory.load(0xD418, bytes);
    EXPECT_EQ(machine->memory.readByte(0xD418), 1);
    EXPECT_EQ(machine->chip.registerValue(sid::kModeVol), 0);
    machine->memory.load(0xFFFE, bytes);
    EXPECT_EQ(machine->memory.readByte(0xFFFF), 2);
    EXPECT_EQ(machine->memory.readByte(0x0000), 0);
}

}  // namespace
}  // namespace quarnex
