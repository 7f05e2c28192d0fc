// PSID loading and the frame loop: one play call per 20 ms frame of samples.
#include "sid/sid_emulator.h"

#include "sid/psid.h"

namespace quarnex {
namespace {

constexpr uint16_t kIrqVector = 0x0314;  // where a tune without play address installs it

}  // namespace

void SidEmulator::resetEmulator(uint32_t sampleRate)
{
    cpu_.reset();
    memory_.clear();
    chip_.sidReset(sampleRate);
    tune_ = SidTune{};
}

void SidEmulator::loadPsid(const uint8_t* image, size_t size)
{
    const PsidImage psid = readPsid({image, size});
    tune_ = {psid.loadAddress, psid.initAddress, psid.playAddress};
    memory_.clear();
    memory_.load(tune_.loadAddress, psid.program);
    if (tune_.playAddress == 0) {
        cpu_.callRoutine(tune_.initAddress, 0, kInitInstructionLimit);
        tune_.playAddress =
            uint16_t(memory_.readByte(kIrqVector) | memory_.readByte(kIrqVector + 1) << 8);
    }
}

void SidEmulator::initTune(uint8_t song)
{
    cpu_.callRoutine(tune_.initAddress, song, kInitInstructionLimit);
}

void SidEmulator::renderFrame(int16_t* out, int count)
{
    cpu_.callRoutine(tune_.playAddress, 0, kPlayInstructionLimit);
    chip_.sidRender(out, count, memory_);
}

}  // namespace quarnex
