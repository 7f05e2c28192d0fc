// Notices from the system that watched files changed, where the system gives them; the
// once-a-second check of FileWatch covers the rest.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace quarnex {

class FileEvents {
public:
    virtual ~FileEvents() = default;
    // Watches these files from now on, in place of the ones before.
    virtual void watch(const std::vector<std::filesystem::path>& files) = 0;
    // True when a notice about a watched file arrived since the last call.
    virtual bool pending() = 0;
};

// Null where the system gives no notices.
std::unique_ptr<FileEvents> createFileEvents();

}  // namespace quarnex
