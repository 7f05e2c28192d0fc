#include "platform/file_watch.h"

#include "platform/file_events.h"

namespace quarnex {
namespace {

namespace fs = std::filesystem;

constexpr double kScanInterval = 1.0;

// What a file looks like from outside: whether it is there, its size and its time.
struct Stamp {
    bool exists = false;
    uintmax_t size = 0;
    fs::file_time_type time{};
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const fs::path& file)
{
    std::error_code ec;
    Stamp stamp;
    stamp.time = fs::last_write_time(file, ec);
    if (ec)
        return {};
    stamp.exists = true;
    stamp.size = fs::file_size(file, ec);
    return stamp;
}

}  // namespace

struct FileWatch::State {
    std::unique_ptr<FileEvents> events = createFileEvents();
    std::vector<std::pair<fs::path, Stamp>> stamps;
    double nextScan = 0;
};

FileWatch::FileWatch() : state_(std::make_unique<State>()) {}

FileWatch::~FileWatch() = default;

void FileWatch::watch(const std::vector<fs::path>& files, double now)
{
    State& s = *state_;
    if (s.events)
        s.events->watch(files);
    s.stamps.clear();
    for (const fs::path& file : files)
        s.stamps.emplace_back(file, stampOf(file));
    s.nextScan = now + kScanInterval;
}

bool FileWatch::changed(double now)
{
    State& s = *state_;
    bool hit = s.events && s.events->pending();
    // A change the notices reported is stamped at once, so that the next scan does not
    // report it a second time and put its reload off again.
    const bool scan = now >= s.nextScan;
    if (scan)
        s.nextScan = now + kScanInterval;
    if (scan || hit) {
        for (auto& [file, stamp] : s.stamps) {
            const Stamp current = stampOf(file);
            hit = hit || !(current == stamp);
            stamp = current;
        }
    }
    return hit;
}

}  // namespace quarnex
