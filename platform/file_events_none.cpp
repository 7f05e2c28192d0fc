// Systems without file notices here: FileWatch's once-a-second check sees every change.
#include "platform/file_events.h"

namespace quarnex {

std::unique_ptr<FileEvents> createFileEvents()
{
    return nullptr;
}

}  // namespace quarnex
