// Plays a PSID tune call by call the way renderFrame does, but steps the processor itself so
// that each play call's instruction count and its writes to MODE/VOL can be checked.
#pragma once

#include "sid/sid_emulator.h"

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
        emulator_->resetEmulator(kAudioRate);
        emulator_->loadPsid(image.data(), image.size());
        emulator_->initTune(uint8_t(song));
    }

    // One play call, entered as callRoutine enters it. Before each instruction MODE/VOL holds
    // a value with the voice-3-off bit, which our routine never writes, so every write of
    // the routine shows.
    Call play()
    {
        Cpu6502& cpu = emulator_->cpu();
        SidChip& chip = emulator_->chip();
        cpu.enterRoutine(emulator_->tune().playAddress, 0);
        Call call;
        uint8_t modeVolume = chip.registerValue(sid::kModeVol);
        constexpr uint8_t kUnwritten = sid::kVoice3Off;
        while (cpu.inRoutine() && call.instructions < SidEmulator::kPlayInstructionLimit) {
            chip.sidWrite(sid::kModeVol, kUnwritten);
            cpu.cpuStep();
            ++call.instructions;
            if (chip.registerValue(sid::kModeVol) != kUnwritten) {
                ++call.modeVolumeWrites;
                modeVolume = chip.registerValue(sid::kModeVol);
            }
        }
        chip.sidWrite(sid::kModeVol, modeVolume);
        call.returned = !cpu.inRoutine();
        return call;
    }

    void render(int16_t* out) { emulator_->chip().sidRender(out, SidEmulator::kFrameSamples, emulator_->memory()); }

    // The routine's own song state: its first byte counts how often the order lists went round.
    uint8_t orderListRounds() const
    {
        const MemoryMap& memory = emulator_->memory();
        const uint16_t load = emulator_->tune().loadAddress;
        const uint16_t state = uint16_t(memory.readByte(uint16_t(load + 6)) | memory.readByte(uint16_t(load + 7)) << 8);
        return memory.readByte(state);
    }

    SidEmulator& emulator() { return *emulator_; }

private:
    std::unique_ptr<SidEmulator> emulator_;
};

}  // namespace quarnex
