// Unpacks the two built-in skin pictures into the skins' palettes and index images.
#include "gfx/gfx.h"

#include <algorithm>

namespace quarnex {
namespace {

void unpackSkin(SkinImage& image, const ImageAsset& picture)
{
    if (picture.palette)
        for (int i = 0; i < 256; ++i)
            image.palette[i] = packColour(picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]);

    const size_t size = size_t(std::max(0, image.width)) * size_t(std::max(0, image.height));
    image.indexImage.assign(size, 0);
    // A picture smaller than the skin fills only its own bytes; nothing is read past it.
    if (picture.pixels && picture.width > 0 && picture.height > 0) {
        const size_t pictureSize = size_t(picture.width) * size_t(picture.height);
        std::copy_n(picture.pixels, std::min(size, pictureSize), image.indexImage.begin());
    }
}

}  // namespace

void loadSkinImages(Skins& skins, const ImageAsset& skin1, const ImageAsset& skin2)
{
    unpackSkin(skins.image[1], skin1);
    unpackSkin(skins.image[2], skin2);
}

}  // namespace quarnex
