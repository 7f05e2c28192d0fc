// Plays a PSID tune call by call the way renderFrame does, but steps the processor itself so
// that each play call's instruction count and its writes to MODE/VOL can be checked.
#pragma once

#include "sid/sid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarnex {

class TuneRun {
public:
    struct Call {
        long instructions = 0;
        int modeVolumeWrites = 0;
        bool returned = false;
    };

    TuneRun(const std::vector<uint8_t>& image, int song) : emulator_(std::make_unique<SidEmulator>())
    {
        emulator_->resetEmulator(SidEmulator::kSampleRate);
        emulator_->loadPsid(image.data(), image.size());
        emulator_->initTune(uint8_t(song));
    }

    // One play call: registers and return address as callRoutine sets them. Before each
    // instruction MODE/VOL holds a value with the voice-3-off bit, which our routine never
    // writes, so every write of the routine shows.
    Call play()
    {
        SidEmulator& e = *emulator_;
        e.a = e.x = e.y = e.p = 0;
        e.memory[0x01FF] = 0;
        e.memory[0x01FE] = 0;
        e.s = 0xFD;
        e.pc = e.tune.playAddress;
        Call call;
        uint8_t modeVolume = e.registers[24];
        constexpr uint8_t kUnwritten = 0x80;
        while (e.pc > 1 && call.instructions < SidEmulator::kPlayInstructionLimit) {
            e.registers[24] = kUnwritten;
            e.cpuStep();
            ++call.instructions;
            if (e.registers[24] != kUnwritten) {
                ++call.modeVolumeWrites;
                modeVolume = e.registers[24];
            }
        }
        e.registers[24] = modeVolume;
        call.returned = e.pc <= 1;
        return call;
    }

    void render(int16_t* out) { emulator_->sidRender(out, SidEmulator::kFrameSamples); }

    // The routine's own song state: its first byte counts how often the order lists went round.
    uint8_t orderListRounds() const
    {
        const SidEmulator& e = *emulator_;
        const uint16_t load = e.tune.loadAddress;
        const uint16_t state = uint16_t(e.memory[uint16_t(load + 6)] | e.memory[uint16_t(load + 7)] << 8);
        return e.memory[state];
    }

    SidEmulator& emulator() { return *emulator_; }

private:
    std::unique_ptr<SidEmulator> emulator_;
};

}  // namespace quarnex
