/*
 * Joins the platform's file reading and writing to the palette PNG codec, so a caller passes a
 * path and gets back either success or one error text.
 */
#include "tools/art/files.h"

#include "platform/files.h"

#include <vector>

namespace quarnex::art {

bool readPng(const std::string& path, issue::PaletteImage& image, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readFile(path, kMaxPictureBytes, bytes, error))
        return false;
    std::string problem;
    if (!issue::decodePalettePng(bytes, image, problem)) {
        error = path + ": " + problem;
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const issue::PaletteImage& image, std::string& error)
{
    const std::vector<uint8_t> bytes = issue::encodePalettePng(image);
    // An empty result counts as an encoding failure, and writeFile is then not called.
    if (bytes.empty()) {
        error = "cannot encode '" + path + "' as PNG";
        return false;
    }
    return writeFile(path, bytes, error);
}

}  // namespace quarnex::art
