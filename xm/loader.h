// Reads an XM image from memory into a read-only XmModule.
#pragma once

#include "xm/module.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quarnex {

// Parses the image into a new module that keeps no reference to it; null when the image is
// not a readable XM module.
std::unique_ptr<const XmModule> loadModule(std::span<const uint8_t> image);

}  // namespace quarnex
