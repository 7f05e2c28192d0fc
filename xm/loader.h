// Reads an XM image from memory into a read-only XmModule.
#pragma once

#include "xm/module.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quarnex {

// Parses the image into a new module that keeps no reference to it; null when the image is
// not a readable XM module.
std::unique_ptr<const XmModule> loadModule(std::span<const uint8_t> image);
// The same, with why the image is refused ("it ends inside a pattern") when it is.
std::unique_ptr<const XmModule> loadModule(std::span<const uint8_t> image, std::string& problem);

}  // namespace quarnex
