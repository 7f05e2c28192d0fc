// Any byte string as a PSID image: load, init and a few play frames must stay inside the
// image and the emulator's memory, and end.
#include "sid/sid.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto emulator = std::make_unique<quarnex::SidEmulator>();
    static int16_t frame[quarnex::SidEmulator::kFrameSamples];
    emulator->resetEmulator(quarnex::SidEmulator::kSampleRate);
    emulator->loadPsid(data, size);
    emulator->initTune(size > 0 ? data[0] : 0);
    for (int call = 0; call < 3; ++call)
        emulator->renderFrame(frame, quarnex::SidEmulator::kFrameSamples);
    return 0;
}
