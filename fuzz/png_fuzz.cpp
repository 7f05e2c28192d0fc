// Feeds any bytes to the palette PNG reader: it must decode or refuse, never misbehave, and a
// picture it decodes has the size its header declares, since pictures too large for their
// place are refused from the header alone.
#include "issue/png_io.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    quarnex::issue::PaletteImage image;
    std::string error;
    const bool ok = quarnex::issue::decodePalettePng(bytes, image, error);
    if (ok && image.pixels.size() != size_t(image.width) * size_t(image.height))
        std::abort();
    if (!ok && error.empty())
        std::abort();
    uint32_t width = 0, height = 0;
    if (ok && (!quarnex::issue::pngHeaderSize(bytes, width, height) || width != uint32_t(image.width) ||
               height != uint32_t(image.height)))
        std::abort();
    return 0;
}
