/*
 * Answers, when polled, whether files of a given set may have changed. It draws on two sources:
 * inotify events from the folders holding the files, and a comparison of file stamps at most once
 * a second. watch() sets up both afresh; changed() first drains the events, then scans if the time
 * is due. Where inotify cannot be opened, the scan works alone. Both calls need times from the
 * same clock.
 */
#include "app/file_watch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

constexpr double kScanInterval = 1.0;
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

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
    // A file whose time cannot be read gets the stamp of a missing one, so vanishing and coming
    // back both count as changes.
    if (ec)
        return {};
    stamp.exists = true;
    stamp.size = fs::file_size(file, ec);
    return stamp;
}

}  // namespace

struct FileWatch::State {
    ~State() { closeNotify(); }

    // Closing the inotify descriptor ends its watches too, so the watch descriptors kept in
    // folders are void and go with it.
    void closeNotify()
    {
        if (notify >= 0)
            ::close(notify);
        notify = -1;
        folders.clear();
    }

    // Reads every pending event; true when one concerns a watched file or a watched folder
    // itself went away or the queue overflowed.
    bool drainNotify()
    {
        bool hit = false;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            // The descriptor is non-blocking: with nothing pending the read fails, which ends the
            // loop.
            const ssize_t length = ::read(notify, buffer, sizeof buffer);
            if (length <= 0)
                return hit;
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
                inotify_event event;
                std::copy_n(buffer + at, sizeof event, reinterpret_cast<char*>(&event));
                const char* name = buffer + at + sizeof event;
                // Steps on before the continue below can skip the rest. A 16-byte header with len
                // 16 puts the next event 32 bytes further.
                at += ssize_t(sizeof event) + ssize_t(event.len);
                if (event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    hit = true;
                    continue;
                }
                const auto folder = folders.find(event.wd);
                // The name is padded with nulls up to event.len, so strnlen finds its real end.
                if (folder != folders.end() && event.len > 0 && at <= length &&
                    folder->second.contains(std::string(name, ::strnlen(name, event.len))))
                    hit = true;
            }
        }
    }

    int notify = -1;
    std::map<int, std::set<std::string>> folders;  // watch descriptor -> watched names in it
    std::vector<std::pair<fs::path, Stamp>> stamps;
    double nextScan = 0;
};

FileWatch::FileWatch() : state_(std::make_unique<State>()) {}

FileWatch::~FileWatch() = default;

void FileWatch::watch(const std::vector<fs::path>& files, double now)
{
    State& s = *state_;
    s.closeNotify();
    s.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    s.stamps.clear();
    for (const fs::path& file : files) {
        s.stamps.emplace_back(file, stampOf(file));
        if (s.notify < 0)
            continue;
        // Watching the folder, not the file, also catches a file replaced by renaming another over
        // it.
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        // A folder already watched returns the same descriptor, so the names of its files gather
        // in one set.
        const int wd = ::inotify_add_watch(s.notify, folder.c_str(), kEvents | IN_ONLYDIR);
        if (wd >= 0)
            s.folders[wd].insert(file.filename().string());
    }
    s.nextScan = now + kScanInterval;
}

bool FileWatch::changed(double now)
{
    State& s = *state_;
    bool hit = s.notify >= 0 && s.drainNotify();
    if (now >= s.nextScan) {
        s.nextScan = now + kScanInterval;
        for (auto& [file, stamp] : s.stamps) {
            const Stamp current = stampOf(file);
            hit = hit || !(current == stamp);
            // Refreshed even after a hit, so each scan compares with the one before.
            stamp = current;
        }
    }
    return hit;
}

}  // namespace quarnex
