// Loads any bytes as an XM module and renders a few seconds of it.
#include "xm/xm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quarnex;
    static VirtualClock clock;
    static HeadlessLoopingWaveOut device(clock);
    static XmPlayer player(device);
    static std::vector<int16_t> block(2 * kXmBlockFrames);
    if (!player.xmLoad(data, size))
        return 0;
    player.startRender();
    for (int b = 0; b < 150; ++b)
        player.renderBlock(block.data());
    for (int c = 0; c < player.xmChannels(); ++c)
        player.xmCell(c);
    player.xmUnload();
    return 0;
}
