// Loads any bytes as an XM module, renders a few seconds of it, and renders its start again:
// a restart must sound as the first play did, since playing leaves the module as loaded. A
// module the loader refuses comes with the reason, as validation reports it.
#include "platform/clock.h"
#include "platform/headless_wave_out.h"
#include "xm/loader.h"
#include "xm/xm.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quarnex;
    constexpr int kBlocks = 150;
    constexpr int kReplayedBlocks = 25;
    static VirtualClock clock;
    static const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock);
    static XmPlayer player(*device);
    static std::vector<int16_t> first(2 * kXmBlockFrames * kReplayedBlocks);
    static std::vector<int16_t> block(2 * kXmBlockFrames);
    std::string problem;
    const bool readable = loadModule({data, size}, problem) != nullptr;
    if (readable != problem.empty())
        std::abort();
    if (player.xmLoad(data, size) != (readable ? 1 : 0))
        std::abort();
    if (!readable)
        return 0;
    player.startRender();
    for (int b = 0; b < kBlocks; ++b)
        player.renderBlock(b < kReplayedBlocks ? first.data() + b * block.size() : block.data());
    for (int c = 0; c < player.xmChannels(); ++c)
        player.xmCell(c);
    player.startRender();
    for (int b = 0; b < kReplayedBlocks; ++b) {
        player.renderBlock(block.data());
        if (!std::equal(block.begin(), block.end(), first.begin() + b * block.size()))
            std::abort();
    }
    player.xmUnload();
    return 0;
}
