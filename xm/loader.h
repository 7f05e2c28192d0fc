// Reads an XM image into an XmModule through a byte source.
#pragma once

#include "xm/module.h"

namespace quarnex {

// The five operations the loader reads through; MemoryImage is the one implementation.
struct XmByteSource {
    void* (*open)(const void* context);
    void (*close)(void* handle);
    int32_t (*read)(void* destination, int32_t count, void* handle);
    void (*seek)(void* handle, int32_t offset, int origin);
    int32_t (*tell)(void* handle);
    const void* context;
};

// An image in memory: open allocates a cursor over base[0..size).
struct MemoryImage {
    const uint8_t* base;
    int32_t size;
    int32_t position;
};

// The five MemoryImage operations over the recorded image, which must outlive the load.
XmByteSource memoryImageSource(const MemoryImage& image);

// Installs all five operations when none is null, else clears them all.
void setByteSource(XmByteSource& installed, const XmByteSource& source);

// Allocates, parses and returns a module, or null on any failure (nothing stays allocated).
XmModule* createModule(const XmByteSource& source);
void freeModule(XmModule* module);

}  // namespace quarnex
