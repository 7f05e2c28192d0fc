// The 6502 that runs a tune's own code over the memory map: routines are called like
// subroutines and run until they return, with no cycle counts and no interrupts.
#pragma once

#include "sid/memory_map.h"

#include <cstdint>

namespace quarnex {

class Cpu6502 {
public:
    struct Registers {
        uint8_t a = 0, x = 0, y = 0;
        uint8_t s = 0xFF;  // the stack is $0100-$01FF and never wraps
        uint8_t p = 0;     // C 0x01, Z 0x02, I 0x04, D 0x08, V 0x40, N 0x80
        uint16_t pc = 0;
    };

    explicit Cpu6502(MemoryMap& memory) : memory_(memory) {}
    Cpu6502(const Cpu6502&) = delete;
    Cpu6502& operator=(const Cpu6502&) = delete;

    void reset() { registers_ = Registers{}; }
    // Runs the routine at `address` with A = accumulator until it returns; false when it was
    // cut off after `instructionLimit` instructions.
    bool callRoutine(uint16_t address, uint8_t accumulator, long instructionLimit);
    // The start of callRoutine: fresh registers and the return address $0000 on the stack.
    void enterRoutine(uint16_t address, uint8_t accumulator);
    // Until the routine's RTS pulls $0000, a BRK, or a jump to $0000 or $0001.
    bool inRoutine() const { return registers_.pc > 1; }
    // Executes one instruction.
    void cpuStep();

    const Registers& registers() const { return registers_; }
    void setRegisters(const Registers& registers) { registers_ = registers; }

private:
    void push(uint8_t value);
    uint8_t pull();

    MemoryMap& memory_;
    Registers registers_;
};

}  // namespace quarnex
