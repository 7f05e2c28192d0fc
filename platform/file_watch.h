// Tells when any of a set of files has been written, created, removed or renamed: at once
// where the system gives notices (inotify on Linux), and by comparing modification times
// once a second in any case (that also notices a file appearing in a folder that did not
// exist).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace quarnex {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches these files from now on, in place of the ones before.
    void watch(const std::vector<std::filesystem::path>& files, double now);
    // True when a watched file changed since the last call; now is the caller's clock in
    // seconds.
    bool changed(double now);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quarnex
