/*
 * Runs small 6502 programs, and single instructions read from a vector file, on a whole
 * SidEmulator and compares registers, memory and chip state with expected values. The bytes are
 * put in place through the memory map's load, which stores under the SID window too. A test then
 * either sets the registers and steps once, or enters through callRoutine, which reports whether
 * the routine ended within its instruction limit. The emulator is reset before the bytes of a case
 * are stored, because the checks count on unset memory reading 0.
 */
#include "sid/sid_emulator.h"
#include "tests/testdata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace quarnex {
namespace {

std::unique_ptr<SidEmulator> freshEmulator()
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    return emulator;
}

void store(SidEmulator& emulator, uint16_t address, std::span<const uint8_t> bytes)
{
    emulator.memory().load(address, bytes);
}

void store(SidEmulator& emulator, uint16_t address, uint8_t value)
{
    emulator.memory().load(address, std::span<const uint8_t>(&value, 1));
}

// False means the instruction limit cut the routine off. The limit is the one for init routines,
// so even the endless case ends.
bool call(SidEmulator& emulator, uint16_t address, uint8_t accumulator)
{
    return emulator.cpu().callRoutine(address, accumulator, SidEmulator::kInitInstructionLimit);
}

// The mask keeps the top six address bits, so the window is $D400 to $D7FF: 0xD7FF & 0xFC00 is
// 0xD400, while 0xD800 stays 0xD800 and falls outside.
bool inSidWindow(unsigned address) { return (address & 0xFC00) == 0xD400; }

struct MemoryCell {
    unsigned address;
    unsigned value;
};

struct Registers {
    unsigned a, x, y, s, p, pc;
};

// Reads blank-separated address=value pairs in hex: "d400=1f 0010=02" gives two cells. An empty
// field gives no cells; text that is not a hex number makes stoul throw.
std::vector<MemoryCell> parseCells(const std::string& field)
{
    std::vector<MemoryCell> cells;
    std::istringstream in(field);
    std::string cell;
    while (in >> cell) {
        const size_t equals = cell.find('=');
        cells.push_back({unsigned(std::stoul(cell.substr(0, equals), nullptr, 16)),
                         unsigned(std::stoul(cell.substr(equals + 1), nullptr, 16))});
    }
    return cells;
}

// The registers stand in hex in the order A, X, Y, S, P, PC, and std::hex stays in force for the
// mask after them. When the field ends before a mask, the caller's value is left as it was.
Registers parseRegisters(const std::string& field, unsigned* mask)
{
    std::istringstream in(field);
    Registers r{};
    in >> std::hex >> r.a >> r.x >> r.y >> r.s >> r.p >> r.pc;
    if (mask)
        in >> *mask;
    return r;
}

// Unlike split in the text toolbox, getline yields no empty part after a final bar, so a line that
// ends in "|" comes out one field short and fails the count of five.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

// One instruction per case from the independent vectors. Writes into the SID window are
// not stored in memory here, so for those addresses memory must keep its initial value.
TEST(Cpu6502, IndependentTestVectors)
{
    const std::filesystem::path path = test::testData("cpu6502_cases.txt");
    QUARNEX_SKIP_WITHOUT(path);
    std::ifstream file(path);
    ASSERT_TRUE(file) << "cannot read " << path;

    auto emulator = std::make_unique<SidEmulator>();
    int cases = 0;
    std::vector<std::string> failures;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = splitFields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        ++cases;
        // One emulator serves all cases, so this reset must clear the cells left by the case
        // before.
        emulator->resetEmulator(kAudioRate);
        const Registers before = parseRegisters(fields[1], nullptr);
        const std::vector<MemoryCell> initial = parseCells(fields[2]);
        for (const MemoryCell& cell : initial)
            store(*emulator, uint16_t(cell.address), uint8_t(cell.value));
        Cpu6502& cpu = emulator->cpu();
        cpu.setRegisters({uint8_t(before.a), uint8_t(before.x), uint8_t(before.y), uint8_t(before.s),
                          uint8_t(before.p), uint16_t(before.pc)});

        cpu.cpuStep();

        // Flag bits outside the mask are not compared; without a mask in the line all eight bits
        // count.
        unsigned mask = 0xFF;
        const Registers after = parseRegisters(fields[3], &mask);
        const Cpu6502::Registers& r = cpu.registers();
        std::ostringstream problems;
        if (r.a != after.a || r.x != after.x || r.y != after.y || r.s != after.s || r.pc != after.pc ||
            (r.p & mask) != (after.p & mask))
            problems << " registers";
        for (const MemoryCell& cell : parseCells(fields[4])) {
            unsigned expected = cell.value;
            if (inSidWindow(cell.address)) {
                // A window cell that the case did not set keeps the 0 from the reset.
                expected = 0;
                for (const MemoryCell& start : initial)
                    if (start.address == cell.address)
                        expected = start.value;
            }
            if (emulator->memory().readByte(uint16_t(cell.address)) != expected)
                problems << " memory " << std::hex << cell.address;
        }
        // The line starts with two opcode digits, a blank and a name that one blank parts from the
        // first bar. With the bar at index 7 the name has 7 - 4 = 3 characters from index 3.
        if (!problems.str().empty())
            failures.push_back("opcode " + line.substr(0, 2) + " (" +
                               line.substr(3, line.find('|') - 4) + "):" + problems.str());
    }
    // Guards against a truncated vector file, which would otherwise pass with few cases or none.
    EXPECT_GT(cases, 5000);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

struct ProgramCase {
    const char* name;
    std::vector<uint8_t> program;  // at $1000, run by callRoutine with the given A
    uint8_t accumulator;
    uint8_t expectA;
    uint8_t expectP;  // compared under mask 0xC3 (N V Z C)
};

TEST(Cpu6502, ArithmeticAndShiftEdgeCases)
{
    const uint8_t kC = 0x01, kZ = 0x02, kV = 0x40, kN = 0x80;
    // CLC (0x18) or SEC (0x38) comes first because the carry takes part in the sum. $50+$50 is
    // $A0: two positive numbers give a negative one, so N and V are set. $50-$B0 also leaves $A0,
    // with a borrow that clears C. Decimal mode would turn 09+05 into 14, but 0E is expected.
    const ProgramCase cases[] = {
        {"ASL $80", {0x0A, 0x60}, 0x80, 0x00, kC | kZ},
        {"ADC $50+$50", {0x18, 0x69, 0x50, 0x60}, 0x50, 0xA0, kN | kV},
        {"ADC $FF+$01", {0x18, 0x69, 0x01, 0x60}, 0xFF, 0x00, kC | kZ},
        {"SBC $50-$B0", {0x38, 0xE9, 0xB0, 0x60}, 0x50, 0xA0, kN | kV},
        {"SBC $50-$10", {0x38, 0xE9, 0x10, 0x60}, 0x50, 0x40, kC},
        {"SED then ADC is binary", {0xF8, 0x18, 0x69, 0x05, 0x60}, 0x09, 0x0E, 0},
        {"undefined $80 is one byte", {0x80, 0xA9, 0x05, 0x60}, 0x00, 0x05, 0},
        {"undefined $3F then CMP #$20", {0x3F, 0xC9, 0x20, 0x60}, 0x20, 0x20, kC | kZ},
        {"RTI returns like RTS", {0xA9, 0x07, 0x40}, 0x00, 0x07, 0},
    };
    for (const ProgramCase& c : cases) {
        auto emulator = freshEmulator();
        store(*emulator, 0x1000, c.program);
        EXPECT_TRUE(call(*emulator, 0x1000, c.accumulator)) << c.name;
        EXPECT_EQ(emulator->cpu().registers().a, c.expectA) << c.name;
        EXPECT_EQ(emulator->cpu().registers().p & 0xC3, c.expectP) << c.name;
    }
}

// The pointer at $10FF spans two pages: low byte $34 from $10FF, high byte $12 from $1100.
// Wrapping within the page would fetch the high byte from $1000, the opcode 0x6C, and jump to
// $6C34.
TEST(Cpu6502, JumpIndirectTakesHighByteFromNextPage)
{
    auto emulator = freshEmulator();
    const uint8_t program[] = {0x6C, 0xFF, 0x10};
    store(*emulator, 0x1000, program);
    store(*emulator, 0x10FF, 0x34);
    store(*emulator, 0x1100, 0x12);
    Cpu6502& cpu = emulator->cpu();
    cpu.setRegisters({.pc = 0x1000});
    cpu.cpuStep();
    EXPECT_EQ(cpu.registers().pc, 0x1234);
}

// The stack pointer stops at both ends. A push at S=$00 writes $0100 and leaves S at $00; a pull
// at S=$FF reads $01FF and leaves S at $FF.
TEST(Cpu6502, StackNeverWraps)
{
    auto emulator = freshEmulator();
    Cpu6502& cpu = emulator->cpu();
    store(*emulator, 0x1000, 0x48);  // PHA
    cpu.setRegisters({.a = 0x5A, .s = 0x00, .pc = 0x1000});
    cpu.cpuStep();
    EXPECT_EQ(emulator->memory().readByte(0x0100), 0x5A);
    EXPECT_EQ(cpu.registers().s, 0x00);

    store(*emulator, 0x1001, 0x68);  // PLA
    store(*emulator, 0x01FF, 0xA5);
    cpu.setRegisters({.s = 0xFF, .pc = 0x1001});
    cpu.cpuStep();
    EXPECT_EQ(cpu.registers().a, 0xA5);
    EXPECT_EQ(cpu.registers().s, 0xFF);
}

TEST(Cpu6502, SidWindowWritesReachTheChipNotMemory)
{
    auto emulator = freshEmulator();
    // A value other than the $42 written later tells the two stores apart: the LDA from $D420 must
    // bring back $77, which then lands in $D020.
    store(*emulator, 0xD420, 0x77);
    // LDA #$42; STA $D420; LDA $D420; STA $D020 (plain memory); RTS
    const uint8_t program[] = {0xA9, 0x42, 0x8D, 0x20, 0xD4, 0xAD, 0x20, 0xD4, 0x8D, 0x20, 0xD0, 0x60};
    store(*emulator, 0x1000, program);
    ASSERT_TRUE(call(*emulator, 0x1000, 0));
    EXPECT_EQ(emulator->chip().registerValue(sid::kFreqLo), 0x42) << "$D420 mirrors FREQ LO of voice 1";
    EXPECT_EQ(emulator->memory().readByte(0xD420), 0x77) << "memory under the window is untouched";
    EXPECT_EQ(emulator->memory().readByte(0xD020), 0x77) << "reads of the window are plain memory reads";
}

TEST(Cpu6502, CallsEndOnReturnBrkOrZeroAndAreBounded)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> program;
        bool completes;
    };
    const Case cases[] = {
        {"RTS", {0x60}, true},
        {"BRK", {0xA9, 0x01, 0x00, 0xA9, 0x02, 0x60}, true},
        {"JSR into zeros runs BRK", {0x20, 0x00, 0x30, 0x60}, true},
        {"JMP $0001", {0x4C, 0x01, 0x00}, true},
        {"endless loop", {0x4C, 0x00, 0x10}, false},
    };
    for (const Case& c : cases) {
        auto emulator = freshEmulator();
        store(*emulator, 0x1000, c.program);
        EXPECT_EQ(call(*emulator, 0x1000, 0), c.completes) << c.name;
        // The top stack byte stays 0 even in the case with a JSR, so neither the call itself nor
        // the routine's pushes may write there.
        EXPECT_EQ(emulator->memory().readByte(0x01FF), 0x00) << c.name;
    }
    auto emulator = freshEmulator();
    store(*emulator, 0x0000, 0xA9);  // would be LDA, but a routine at $0000 never runs
    // The call counts as completed although nothing ran, and A still holds the value passed in.
    EXPECT_TRUE(call(*emulator, 0x0000, 0x33));
    EXPECT_EQ(emulator->cpu().registers().a, 0x33);
}

}  // namespace
}  // namespace quarnex
