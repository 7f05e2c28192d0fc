// File notices on Linux: inotify on the folders of the watched files.
#include "platform/file_events.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace quarnex {
namespace {

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// watch() replaces the inotify instance and folders_ together; pending() drains the queue and
// matches event names against folders_. Watching folders instead of files also catches a file that
// is created later or replaced by a rename.
class InotifyEvents final : public FileEvents {
public:
    ~InotifyEvents() override { close(); }

    void watch(const std::vector<std::filesystem::path>& files) override
    {
        close();
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notify_ < 0)
            return;
        for (const std::filesystem::path& file : files) {
            // A bare file name has an empty parent path, which stands for the current folder.
            const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
            const int wd = ::inotify_add_watch(notify_, folder.c_str(), kEvents | IN_ONLYDIR);
            // Files in one folder get the same descriptor, so their names gather in one set. A
            // folder that cannot be watched is skipped.
            if (wd >= 0)
                folders_[wd].insert(file.filename().string());
        }
    }

    // Reads every queued event; true when one names a watched file, a watched folder itself
    // went away, or the queue overflowed.
    bool pending() override
    {
        bool hit = false;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            // The descriptor is non-blocking, so an empty queue makes read fail, which ends the
            // loop; having no inotify instance counts as an empty queue.
            const ssize_t length = notify_ < 0 ? 0 : ::read(notify_, buffer, sizeof buffer);
            if (length <= 0)
                return hit;
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
                inotify_event event;
                std::copy_n(buffer + at, sizeof event, reinterpret_cast<char*>(&event));
                const char* name = buffer + at + sizeof event;
                // Steps over the header and the padded name: a 16-byte header and a len of 16 move
                // at by 32.
                at += ssize_t(sizeof event) + ssize_t(event.len);
                // Tested before the lookup because these events carry no file name; after an
                // overflow, lost events may have concerned a watched file.
                if (event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    hit = true;
                    continue;
                }
                const auto folder = folders_.find(event.wd);
                // len counts the padding zeros too, so strnlen finds the real end of the name.
                if (folder != folders_.end() && event.len > 0 && at <= length &&
                    folder->second.contains(std::string(name, ::strnlen(name, event.len))))
                    hit = true;
            }
        }
    }

private:
    void close()
    {
        if (notify_ >= 0)
            ::close(notify_);
        notify_ = -1;
        folders_.clear();
    }

    int notify_ = -1;
    std::map<int, std::set<std::string>> folders_;  // watch descriptor -> watched names in it
};

}  // namespace

std::unique_ptr<FileEvents> createFileEvents()
{
    return std::make_unique<InotifyEvents>();
}

}  // namespace quarnex
