// The 6502 interpreter: the documented NMOS instruction set over the memory map, binary
// arithmetic only, no interrupts, and a stack that never wraps.
#include "sid/cpu6502.h"

#include <array>

namespace quarnex {
namespace {

// None comes first and is the default of Decoded, so an opcode without a row in the table decodes
// to it. The other names are assembler mnemonics, each shared by all addressing modes of its
// instruction.
enum class Op : uint8_t {
    None, ADC, AND, ASL, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRK, BVC, BVS, CLC, CLD, CLI, CLV,
    CMP, CPX, CPY, DEC, DEX, DEY, EOR, INC, INX, INY, JMP, JSR, LDA, LDX, LDY, LSR, NOP, ORA,
    PHA, PHP, PLA, PLP, ROL, ROR, RTI, RTS, SBC, SEC, SED, SEI, STA, STX, STY, TAX, TAY, TSX,
    TXA, TXS, TYA,
};

// Accumulator is kept apart from Implied because shifts and rotates work either on A or on memory,
// and cpuStep chooses between the two by this value.
enum class Mode : uint8_t {
    Implied, Accumulator, Immediate, ZeroPage, ZeroPageX, ZeroPageY, Absolute, AbsoluteX,
    AbsoluteY, Indirect, IndirectX, IndirectY, Relative,
};

struct Decoded {
    Op op = Op::None;
    Mode mode = Mode::Implied;
};

// Each row carries its own opcode, so the rows can be grouped by instruction instead of standing
// in opcode order.
struct OpcodeEntry {
    uint8_t opcode;
    Op op;
    Mode mode;
};

// The documented NMOS opcode matrix.
constexpr OpcodeEntry kOpcodes[] = {
    {0x69, Op::ADC, Mode::Immediate}, {0x65, Op::ADC, Mode::ZeroPage}, {0x75, Op::ADC, Mode::ZeroPageX},
    {0x6D, Op::ADC, Mode::Absolute}, {0x7D, Op::ADC, Mode::AbsoluteX}, {0x79, Op::ADC, Mode::AbsoluteY},
    {0x61, Op::ADC, Mode::IndirectX}, {0x71, Op::ADC, Mode::IndirectY},
    {0x29, Op::AND, Mode::Immediate}, {0x25, Op::AND, Mode::ZeroPage}, {0x35, Op::AND, Mode::ZeroPageX},
    {0x2D, Op::AND, Mode::Absolute}, {0x3D, Op::AND, Mode::AbsoluteX}, {0x39, Op::AND, Mode::AbsoluteY},
    {0x21, Op::AND, Mode::IndirectX}, {0x31, Op::AND, Mode::IndirectY},
    {0x0A, Op::ASL, Mode::Accumulator}, {0x06, Op::ASL, Mode::ZeroPage}, {0x16, Op::ASL, Mode::ZeroPageX},
    {0x0E, Op::ASL, Mode::Absolute}, {0x1E, Op::ASL, Mode::AbsoluteX},
    {0x90, Op::BCC, Mode::Relative}, {0xB0, Op::BCS, Mode::Relative}, {0xF0, Op::BEQ, Mode::Relative},
    {0x30, Op::BMI, Mode::Relative}, {0xD0, Op::BNE, Mode::Relative}, {0x10, Op::BPL, Mode::Relative},
    {0x50, Op::BVC, Mode::Relative}, {0x70, Op::BVS, Mode::Relative},
    {0x24, Op::BIT, Mode::ZeroPage}, {0x2C, Op::BIT, Mode::Absolute},
    {0x00, Op::BRK, Mode::Implied},
    {0x18, Op::CLC, Mode::Implied}, {0xD8, Op::CLD, Mode::Implied}, {0x58, Op::CLI, Mode::Implied},
    {0xB8, Op::CLV, Mode::Implied},
    {0xC9, Op::CMP, Mode::Immediate}, {0xC5, Op::CMP, Mode::ZeroPage}, {0xD5, Op::CMP, Mode::ZeroPageX},
    {0xCD, Op::CMP, Mode::Absolute}, {0xDD, Op::CMP, Mode::AbsoluteX}, {0xD9, Op::CMP, Mode::AbsoluteY},
    {0xC1, Op::CMP, Mode::IndirectX}, {0xD1, Op::CMP, Mode::IndirectY},
    {0xE0, Op::CPX, Mode::Immediate}, {0xE4, Op::CPX, Mode::ZeroPage}, {0xEC, Op::CPX, Mode::Absolute},
    {0xC0, Op::CPY, Mode::Immediate}, {0xC4, Op::CPY, Mode::ZeroPage}, {0xCC, Op::CPY, Mode::Absolute},
    {0xC6, Op::DEC, Mode::ZeroPage}, {0xD6, Op::DEC, Mode::ZeroPageX}, {0xCE, Op::DEC, Mode::Absolute},
    {0xDE, Op::DEC, Mode::AbsoluteX},
    {0xCA, Op::DEX, Mode::Implied}, {0x88, Op::DEY, Mode::Implied},
    {0x49, Op::EOR, Mode::Immediate}, {0x45, Op::EOR, Mode::ZeroPage}, {0x55, Op::EOR, Mode::ZeroPageX},
    {0x4D, Op::EOR, Mode::Absolute}, {0x5D, Op::EOR, Mode::AbsoluteX}, {0x59, Op::EOR, Mode::AbsoluteY},
    {0x41, Op::EOR, Mode::IndirectX}, {0x51, Op::EOR, Mode::IndirectY},
    {0xE6, Op::INC, Mode::ZeroPage}, {0xF6, Op::INC, Mode::ZeroPageX}, {0xEE, Op::INC, Mode::Absolute},
    {0xFE, Op::INC, Mode::AbsoluteX},
    {0xE8, Op::INX, Mode::Implied}, {0xC8, Op::INY, Mode::Implied},
    {0x4C, Op::JMP, Mode::Absolute}, {0x6C, Op::JMP, Mode::Indirect},
    {0x20, Op::JSR, Mode::Absolute},
    {0xA9, Op::LDA, Mode::Immediate}, {0xA5, Op::LDA, Mode::ZeroPage}, {0xB5, Op::LDA, Mode::ZeroPageX},
    {0xAD, Op::LDA, Mode::Absolute}, {0xBD, Op::LDA, Mode::AbsoluteX}, {0xB9, Op::LDA, Mode::AbsoluteY},
    {0xA1, Op::LDA, Mode::IndirectX}, {0xB1, Op::LDA, Mode::IndirectY},
    {0xA2, Op::LDX, Mode::Immediate}, {0xA6, Op::LDX, Mode::ZeroPage}, {0xB6, Op::LDX, Mode::ZeroPageY},
    {0xAE, Op::LDX, Mode::Absolute}, {0xBE, Op::LDX, Mode::AbsoluteY},
    {0xA0, Op::LDY, Mode::Immediate}, {0xA4, Op::LDY, Mode::ZeroPage}, {0xB4, Op::LDY, Mode::ZeroPageX},
    {0xAC, Op::LDY, Mode::Absolute}, {0xBC, Op::LDY, Mode::AbsoluteX},
    {0x4A, Op::LSR, Mode::Accumulator}, {0x46, Op::LSR, Mode::ZeroPage}, {0x56, Op::LSR, Mode::ZeroPageX},
    {0x4E, Op::LSR, Mode::Absolute}, {0x5E, Op::LSR, Mode::AbsoluteX},
    {0xEA, Op::NOP, Mode::Implied},
    {0x09, Op::ORA, Mode::Immediate}, {0x05, Op::ORA, Mode::ZeroPage}, {0x15, Op::ORA, Mode::ZeroPageX},
    {0x0D, Op::ORA, Mode::Absolute}, {0x1D, Op::ORA, Mode::AbsoluteX}, {0x19, Op::ORA, Mode::AbsoluteY},
    {0x01, Op::ORA, Mode::IndirectX}, {0x11, Op::ORA, Mode::IndirectY},
    {0x48, Op::PHA, Mode::Implied}, {0x08, Op::PHP, Mode::Implied},
    {0x68, Op::PLA, Mode::Implied}, {0x28, Op::PLP, Mode::Implied},
    {0x2A, Op::ROL, Mode::Accumulator}, {0x26, Op::ROL, Mode::ZeroPage}, {0x36, Op::ROL, Mode::ZeroPageX},
    {0x2E, Op::ROL, Mode::Absolute}, {0x3E, Op::ROL, Mode::AbsoluteX},
    {0x6A, Op::ROR, Mode::Accumulator}, {0x66, Op::ROR, Mode::ZeroPage}, {0x76, Op::ROR, Mode::ZeroPageX},
    {0x6E, Op::ROR, Mode::Absolute}, {0x7E, Op::ROR, Mode::AbsoluteX},
    {0x40, Op::RTI, Mode::Implied}, {0x60, Op::RTS, Mode::Implied},
    {0xE9, Op::SBC, Mode::Immediate}, {0xE5, Op::SBC, Mode::ZeroPage}, {0xF5, Op::SBC, Mode::ZeroPageX},
    {0xED, Op::SBC, Mode::Absolute}, {0xFD, Op::SBC, Mode::AbsoluteX}, {0xF9, Op::SBC, Mode::AbsoluteY},
    {0xE1, Op::SBC, Mode::IndirectX}, {0xF1, Op::SBC, Mode::IndirectY},
    {0x38, Op::SEC, Mode::Implied}, {0xF8, Op::SED, Mode::Implied}, {0x78, Op::SEI, Mode::Implied},
    {0x85, Op::STA, Mode::ZeroPage}, {0x95, Op::STA, Mode::ZeroPageX}, {0x8D, Op::STA, Mode::Absolute},
    {0x9D, Op::STA, Mode::AbsoluteX}, {0x99, Op::STA, Mode::AbsoluteY}, {0x81, Op::STA, Mode::IndirectX},
    {0x91, Op::STA, Mode::IndirectY},
    {0x86, Op::STX, Mode::ZeroPage}, {0x96, Op::STX, Mode::ZeroPageY}, {0x8E, Op::STX, Mode::Absolute},
    {0x84, Op::STY, Mode::ZeroPage}, {0x94, Op::STY, Mode::ZeroPageX}, {0x8C, Op::STY, Mode::Absolute},
    {0xAA, Op::TAX, Mode::Implied}, {0xA8, Op::TAY, Mode::Implied}, {0xBA, Op::TSX, Mode::Implied},
    {0x8A, Op::TXA, Mode::Implied}, {0x9A, Op::TXS, Mode::Implied}, {0x98, Op::TYA, Mode::Implied},
};
// Stops the build when a row is lost or added. It does not notice a duplicated opcode; there the
// later row would win in makeDecodeTable.
static_assert(std::size(kOpcodes) == 151);

// Spreads the rows over all 256 opcode values at compile time, so that any fetched byte is a valid
// index. The 105 values without a row keep Op::None.
constexpr std::array<Decoded, 256> makeDecodeTable()
{
    std::array<Decoded, 256> table{};
    for (const OpcodeEntry& entry : kOpcodes)
        table[entry.opcode] = {entry.op, entry.mode};
    return table;
}

constexpr std::array<Decoded, 256> kDecode = makeDecodeTable();

// Status flags: carry, zero, interrupt disable, decimal, overflow, negative.
constexpr uint8_t kC = 0x01, kZ = 0x02, kI = 0x04, kD = 0x08, kV = 0x40, kN = 0x80;
constexpr uint16_t kStackPage = 0x0100;  // S indexes $0100-$01FF

// The byte at pc; pc moves past it.
uint8_t fetch(Cpu6502::Registers& r, const MemoryMap& memory)
{
    const uint8_t value = memory.readByte(r.pc);
    r.pc = uint16_t(r.pc + 1);
    return value;
}

uint16_t fetchWord(Cpu6502::Registers& r, const MemoryMap& memory)
{
    // The low byte needs its own statement: C++ leaves the order of the two operands of | open,
    // and two fetches in one expression could swap the bytes. The bytes $34 $12 give $1234.
    const uint8_t low = fetch(r, memory);
    return uint16_t(low | fetch(r, memory) << 8);
}

// The operand address of an addressing mode; its operand bytes are read at pc, and pc moves
// past them.
uint16_t operandAddress(Mode mode, Cpu6502::Registers& r, const MemoryMap& memory)
{
    // Both byte addresses are passed in, so each mode decides for itself how the address of the
    // second byte wraps.
    auto word = [&](uint16_t low, uint16_t high) {
        return uint16_t(memory.readByte(low) | memory.readByte(high) << 8);
    };
    switch (mode) {
    // No memory operand exists, so the 0 is a placeholder. Reading or writing through it would
    // touch address $0000, which is why the accumulator forms go through operand() and writeBack()
    // in cpuStep.
    case Mode::Implied:
    case Mode::Accumulator: return 0;
    // The operand is the byte in the instruction itself, so its own address is returned and
    // cpuStep can read it like any memory operand.
    case Mode::Immediate: {
        const uint16_t operand = r.pc;
        r.pc = uint16_t(r.pc + 1);
        return operand;
    }
    case Mode::ZeroPage: return fetch(r, memory);
    // The cast keeps the sum in the zero page: operand $F0 with X = $20 gives $10, not $0110.
    case Mode::ZeroPageX: return uint8_t(fetch(r, memory) + r.x);
    case Mode::ZeroPageY: return uint8_t(fetch(r, memory) + r.y);
    case Mode::Absolute: return fetchWord(r, memory);
    // The sum wraps at 16 bits, so $FFFF with X = 1 gives $0000.
    case Mode::AbsoluteX: return uint16_t(fetchWord(r, memory) + r.x);
    case Mode::AbsoluteY: return uint16_t(fetchWord(r, memory) + r.y);
    case Mode::Indirect: {
        const uint16_t pointer = fetchWord(r, memory);
        return word(pointer, uint16_t(pointer + 1));
    }
    // X is added before the pointer is read, and both pointer bytes stay in the zero page: operand
    // $FE with X = 1 takes the low byte from $FF and the high byte from $00.
    case Mode::IndirectX: {
        const uint8_t pointer = uint8_t(fetch(r, memory) + r.x);
        return word(pointer, uint8_t(pointer + 1));
    }
    // Here Y is added after the pointer is read, to the full 16-bit address, so the result may
    // cross into the next page.
    case Mode::IndirectY: {
        const uint8_t pointer = fetch(r, memory);
        return uint16_t(word(pointer, uint8_t(pointer + 1)) + r.y);
    }
    // The signed offset counts from the next instruction, since pc has already passed the operand.
    // A branch at $1000 with offset $FE (-2) gives $1002 - 2 = $1000, itself.
    case Mode::Relative: {
        const int8_t offset = int8_t(fetch(r, memory));
        return uint16_t(r.pc + offset);
    }
    }
    return 0;
}

}  // namespace

// Stores at S first and then moves S down, so S names the next free byte. At S = 0 the byte goes
// to $0100 and S stays, so a further push overwrites it.
void Cpu6502::push(uint8_t value)
{
    Registers& r = registers_;
    memory_.writeByte(uint16_t(kStackPage + r.s), value);
    if (r.s != 0)
        --r.s;
}

// Moves S up before reading, the reverse of push. At S = $FF it stays there and reads $01FF again.
uint8_t Cpu6502::pull()
{
    Registers& r = registers_;
    if (r.s != 0xFF)
        ++r.s;
    return memory_.readByte(uint16_t(kStackPage + r.s));
}

// Replaces the whole register set, so X, Y, S and the flags return to their defaults and nothing
// carries over from an earlier call; memory keeps its contents. The two zero bytes act as a return
// address: the routine's own RTS pulls $0000 and continues at $0001.
void Cpu6502::enterRoutine(uint16_t address, uint8_t accumulator)
{
    registers_ = Registers{.a = accumulator, .pc = address};
    push(0x00);
    push(0x00);
}

// Runs the routine to its end and returns true, or gives up with false after instructionLimit
// steps, which keeps a tune that loops forever from hanging the caller. After a false the
// registers stay where the routine was stopped.
bool Cpu6502::callRoutine(uint16_t address, uint8_t accumulator, long instructionLimit)
{
    enterRoutine(address, accumulator);
    for (long executed = 0; inRoutine(); ++executed) {
        // Tested after inRoutine(), so a routine that ends exactly on its last permitted step
        // still counts as finished. An undocumented opcode uses up a step too.
        if (executed == instructionLimit)
            return false;
        cpuStep();
    }
    return true;
}

// Executes one instruction: fetches and decodes the opcode, works out the operand address, then
// acts on registers and memory. By the time the switch runs, pc already points at the next
// instruction, which branches and JSR rely on.
void Cpu6502::cpuStep()
{
    Registers& r = registers_;
    const Decoded decoded = kDecode[fetch(r, memory_)];
    // Only the opcode byte is skipped; whatever follows it is taken as the next opcode.
    if (decoded.op == Op::None)
        return;

    // Must run exactly once per instruction, even when the address goes unused, because it moves
    // pc past the operand bytes.
    const uint16_t address = operandAddress(decoded.mode, r, memory_);

    // N is bit 7 of the status byte as well as the sign bit of the value, so the masked bit can be
    // copied over directly.
    auto setZN = [&r](uint8_t value) {
        r.p = uint8_t((r.p & ~(kZ | kN)) | (value == 0 ? kZ : 0) | (value & kN));
    };
    auto setFlag = [&r](uint8_t flag, bool on) { r.p = uint8_t(on ? r.p | flag : r.p & ~flag); };
    const bool accumulatorMode = decoded.mode == Mode::Accumulator;
    auto operand = [&] { return accumulatorMode ? r.a : memory_.readByte(address); };
    // Z and N follow the new value whether it goes to A or to memory.
    auto writeBack = [&](uint8_t value) {
        if (accumulatorMode)
            r.a = value;
        else
            memory_.writeByte(address, value);
        setZN(value);
    };
    // Adds m and the carry to A. V is set when both inputs have the same sign and the result has
    // the other: $50 + $50 with carry clear gives $A0, so V and N are set and C is clear.
    auto add = [&](uint8_t m) {
        // The old carry goes into the sum before setFlag replaces it; kC is bit 0, so the masked
        // flag is already 0 or 1. The sum is wider than a byte so that the carry out can be seen.
        const unsigned t = r.a + m + (r.p & kC);
        const uint8_t result = uint8_t(t);
        setFlag(kC, t > 0xFF);
        setFlag(kV, ((r.a ^ m) & 0x80) == 0 && ((r.a ^ result) & 0x80) != 0);
        r.a = result;
        setZN(r.a);
    };
    // Subtracts without storing the difference and leaves V alone. C means no borrow: $10 against
    // $20 clears C, and the difference $F0 sets N.
    auto compare = [&](uint8_t value) {
        const uint8_t m = memory_.readByte(address);
        setFlag(kC, value >= m);
        setZN(uint8_t(value - m));
    };
    auto branch = [&](bool taken) {
        if (taken)
            r.pc = address;
    };

    switch (decoded.op) {
    case Op::None: break;
    case Op::ADC: add(memory_.readByte(address)); break;
    // Subtracts by adding the complement, with C set meaning no borrow: $05 - $03 with C set is
    // $05 + $FC + 1 = $102, which leaves $02 and C set.
    case Op::SBC: add(uint8_t(memory_.readByte(address) ^ 0xFF)); break;
    case Op::AND: r.a &= memory_.readByte(address); setZN(r.a); break;
    case Op::ORA: r.a |= memory_.readByte(address); setZN(r.a); break;
    case Op::EOR: r.a ^= memory_.readByte(address); setZN(r.a); break;
    case Op::ASL: {
        const uint8_t m = operand();
        setFlag(kC, m & 0x80);
        writeBack(uint8_t(m << 1));
        break;
    }
    case Op::LSR: {
        const uint8_t m = operand();
        setFlag(kC, m & 0x01);
        writeBack(uint8_t(m >> 1));
        break;
    }
    case Op::ROL: {
        const uint8_t m = operand();
        // The old carry must be saved before setFlag overwrites it, as it becomes bit 0 of the
        // result: $81 with C clear gives $02 and sets C.
        const uint8_t carry = r.p & kC;
        setFlag(kC, m & 0x80);
        writeBack(uint8_t(m << 1 | carry));
        break;
    }
    case Op::ROR: {
        const uint8_t m = operand();
        // Saved for the same reason as in ROL, but it enters at bit 7: $01 with C set gives $80
        // and leaves C set.
        const uint8_t carry = r.p & kC;
        setFlag(kC, m & 0x01);
        writeBack(uint8_t(m >> 1 | carry << 7));
        break;
    }
    case Op::INC: writeBack(uint8_t(memory_.readByte(address) + 1)); break;
    case Op::DEC: writeBack(uint8_t(memory_.readByte(address) - 1)); break;
    case Op::INX: setZN(++r.x); break;
    case Op::INY: setZN(++r.y); break;
    case Op::DEX: setZN(--r.x); break;
    case Op::DEY: setZN(--r.y); break;
    // Only Z depends on A. N and V are copied from bits 7 and 6 of the memory byte, and A itself
    // is unchanged.
    case Op::BIT: {
        const uint8_t m = memory_.readByte(address);
        setFlag(kZ, (r.a & m) == 0);
        setFlag(kN, m & 0x80);
        setFlag(kV, m & 0x40);
        break;
    }
    case Op::CMP: compare(r.a); break;
    case Op::CPX: compare(r.x); break;
    case Op::CPY: compare(r.y); break;
    case Op::LDA: r.a = memory_.readByte(address); setZN(r.a); break;
    case Op::LDX: r.x = memory_.readByte(address); setZN(r.x); break;
    case Op::LDY: r.y = memory_.readByte(address); setZN(r.y); break;
    case Op::STA: memory_.writeByte(address, r.a); break;
    case Op::STX: memory_.writeByte(address, r.x); break;
    case Op::STY: memory_.writeByte(address, r.y); break;
    case Op::TAX: r.x = r.a; setZN(r.x); break;
    case Op::TAY: r.y = r.a; setZN(r.y); break;
    case Op::TXA: r.a = r.x; setZN(r.a); break;
    case Op::TYA: r.a = r.y; setZN(r.a); break;
    case Op::TSX: r.x = r.s; setZN(r.x); break;
    // Unlike the other transfers, this one leaves the flags alone.
    case Op::TXS: r.s = r.x; break;
    case Op::PHA: push(r.a); break;
    case Op::PHP: push(r.p); break;
    case Op::PLA: r.a = pull(); setZN(r.a); break;
    case Op::PLP: r.p = pull(); break;
    case Op::CLC: setFlag(kC, false); break;
    case Op::SEC: setFlag(kC, true); break;
    case Op::CLD: setFlag(kD, false); break;
    // The flag is only stored, where PHP can save it; add() never looks at it.
    case Op::SED: setFlag(kD, true); break;
    case Op::CLI: setFlag(kI, false); break;
    case Op::SEI: setFlag(kI, true); break;
    case Op::CLV: setFlag(kV, false); break;
    case Op::BCC: branch(!(r.p & kC)); break;
    case Op::BCS: branch(r.p & kC); break;
    case Op::BNE: branch(!(r.p & kZ)); break;
    case Op::BEQ: branch(r.p & kZ); break;
    case Op::BPL: branch(!(r.p & kN)); break;
    case Op::BMI: branch(r.p & kN); break;
    case Op::BVC: branch(!(r.p & kV)); break;
    case Op::BVS: branch(r.p & kV); break;
    case Op::JMP: r.pc = address; break;
    // Pushes the address of the instruction's last byte, high byte first, and RTS adds the missing
    // 1. A JSR at $1000 pushes $10 and $02, and the return goes to $1003.
    case Op::JSR: {
        const uint16_t last = uint16_t(r.pc - 1);
        push(uint8_t(last >> 8));
        push(uint8_t(last));
        r.pc = address;
        break;
    }
    case Op::RTS:
    case Op::RTI: {
        const uint8_t low = pull();
        const uint8_t high = pull();
        r.pc = uint16_t((high << 8 | low) + 1);
        break;
    }
    // Pushes nothing and jumps straight to address 0.
    case Op::BRK: r.pc = 0; break;
    case Op::NOP: break;
    }
}

}  // namespace quarnex
