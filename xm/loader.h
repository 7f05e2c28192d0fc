// Reads an XM image into an XmModule through a byte source.
#pragma once

#include "xm/module.h"

namespace quarnex {

// The five operations the loader reads through; MemoryImage is the one implementation.
struct XmByteSource {
    void* (*open)(const void* context) = nullptr;
    void (*close)(void* handle) = nullptr;
    int32_t (*read)(void* destination, int32_t count, void* handle) = nullptr;
    void (*seek)(void* handle, int32_t offset, int origin) = nullptr;
    int32_t (*tell)(void* handle) = nullptr;
    const void* context = nullptr;
};

// An image in memory: open allocates a cursor over base[0..size).
struct MemoryImage {
    const uint8_t* base = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};

// The five MemoryImage operations over the recorded image, which must outlive the load.
XmByteSource memoryImageSource(const MemoryImage& image);

// Installs all five operations when none is null, else clears them all.
void setByteSource(XmByteSource& installed, const XmByteSource& source);

// Parses the image into a new module, which the caller frees with freeModule; null on any
// failure (nothing stays allocated).
XmModule* createModule(const XmByteSource& source);
void freeModule(XmModule* module);

}  // namespace quarnex
