// Any byte string as a PSID image: load, init and a few play frames must stay inside the
// image and the emulator's memory, and end.
#include "sid/psid.h"
#include "sid/sid_emulator.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto emulator = std::make_unique<quarnex::SidEmulator>();
    static int16_t frame[quarnex::SidEmulator::kFrameSamples];
    // The header reader hands out only bytes of the image, the program running to its end,
    // and passes only a whole header with a program after it.
    const quarnex::PsidImage psid = quarnex::readPsid({data, size});
    if (!psid.program.empty() && psid.program.data() + psid.program.size() != data + size)
        std::abort();
    if (psid.problem == quarnex::PsidProblem::None && (psid.program.empty() || size < quarnex::kPsidHeaderSize))
        std::abort();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(data, size);
    emulator->initTune(size > 0 ? data[0] : 0);
    for (int call = 0; call < 3; ++call)
        emulator->renderFrame(frame, quarnex::SidEmulator::kFrameSamples);
    return 0;
}
