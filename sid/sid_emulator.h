// The machine a PSID tune runs on: the 6502, the SID chip and the memory map between them,
// the loaded tune's addresses, and the frame loop of one play call per 20 ms.
#pragma once

#include "platform/audio_rate.h"
#include "sid/cpu6502.h"
#include "sid/memory_map.h"
#include "sid/sid_chip.h"

#include <cstddef>
#include <cstdint>

namespace quarnex {

struct SidTune {
    uint16_t loadAddress = 0;
    uint16_t initAddress = 0;
    uint16_t playAddress = 0;
};

// Large (64 KB of memory): create it once, on the heap.
class SidEmulator {
public:
    // Samples per play call: 20 ms, the PAL frame that a C64 tune's play routine is timed by.
    static constexpr int kFrameSamples = kAudioRate / 50;
    // A routine still running after its bound is cut off, so a tune that never returns
    // cannot hang its caller (the audio thread). Init routines may decrunch or build tables
    // and get a generous bound. A play call has one frame's work: a C64 frame holds fewer
    // than 10,000 instructions, so ten times that still costs the audio thread under a
    // millisecond per frame when a tune loops forever.
    static constexpr long kInitInstructionLimit = 2'000'000;
    static constexpr long kPlayInstructionLimit = 100'000;

    SidEmulator() = default;
    SidEmulator(const SidEmulator&) = delete;
    SidEmulator& operator=(const SidEmulator&) = delete;

    // Clears memory, processor and chip (all but the sample channel's current value).
    void resetEmulator(uint32_t sampleRate);
    // Memory and tune from a PSID image of any bytes: nothing is validated.
    void loadPsid(const uint8_t* image, size_t size);
    void initTune(uint8_t song);
    // One play call, then `count` samples.
    void renderFrame(int16_t* out, int count);

    const SidTune& tune() const { return tune_; }
    Cpu6502& cpu() { return cpu_; }
    SidChip& chip() { return chip_; }
    MemoryMap& memory() { return memory_; }
    const MemoryMap& memory() const { return memory_; }

private:
    SidChip chip_;
    MemoryMap memory_{chip_};
    Cpu6502 cpu_{memory_};
    SidTune tune_;
};

}  // namespace quarnex
