/*
 * Turns inotify events on a folder into a list of finished reports. An event only puts a path into
 * the pending map; wait() then measures each pending file, decides whether it is complete, returns
 * it and keeps its stamp, so that an unchanged file is not returned twice. Pending files and
 * stamps are keyed by the path as events spell it, and paths given from outside are brought to
 * that spelling first. When events are lost or a folder appears, the files are listed anew
 * instead. No lock guards this state, so one thread at a time may use an object.
 */
#include "FolderWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "batch/BatchJob.h"
#include "io/BoundedRead.h"
#include "io/ErrnoText.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// IN_CREATE and IN_MOVED_TO also announce new subfolders, which readEvents() needs for a recursive
// watch; IN_MODIFY restarts the settle time while a file is still being written.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE;
constexpr std::string_view kEnd = "End of iteration.";

// Case matters here, and a file named just ".txt" is no report.
bool isReportName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

// Compares whole path components, so "/data/ab" is not inside "/data/a" although the text begins
// alike. Nothing is resolved here, so both paths must already be canonical.
bool inside(const fs::path& path, const fs::path& root) {
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

}  // namespace

FolderWatch::FolderWatch(const std::string& folder, bool recursive,
                         std::chrono::milliseconds settle)
    : recursive_(recursive), settle_(settle) {
    std::error_code ec;
    root_ = fs::canonical(folder, ec).string();
    if (ec) throw BatchError("Cannot watch \"" + printable(folder) + "\": " + io::errorText(ec));
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        throw BatchError("Cannot watch \"" + printable(folder) +
                         "\": " + io::errorText(std::error_code(errno, std::generic_category())));
    }
    const int wd = ::inotify_add_watch(fd_, root_.c_str(), kFileEvents | IN_ONLYDIR);
    if (wd < 0) {
        // close() may overwrite errno, so it is kept first. The destructor does not run for a
        // constructor that throws, hence the descriptor is closed by hand.
        const int error = errno;
        ::close(fd_);
        throw BatchError("Cannot watch \"" + printable(folder) +
                         "\": " + io::errorText(std::error_code(error, std::generic_category())));
    }
    watches_[wd] = {root_, {}};
    if (!recursive_) return;
    // The top folder is watched before this walk starts, so a subfolder made in it meanwhile still
    // raises an event. An error ends the walk but keeps the watches set so far.
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statEc;
        if (!it->is_directory(statEc)) continue;
        // is_directory() follows links, so a link to a folder passes the test above and has to be
        // singled out here; it gets no watch.
        if (it->is_symlink(statEc)) {
            it.disable_recursion_pending();
            continue;
        }
        addFolder(it->path().string(), fs::relative(it->path(), root_, statEc).string());
    }
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
}

// A subfolder that is gone, leads out of the root or cannot be watched is passed over silently, so
// that it does not end the whole watch.
void FolderWatch::addFolder(const std::string& path, const std::string& relative) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec || !inside(real, root_)) return;
    const int wd =
        ::inotify_add_watch(fd_, path.c_str(), kFileEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (wd < 0 || watches_.count(wd) != 0) return;
    watches_[wd] = {path, relative};
}

// A size of -1 tells wait() that the file is gone. The inode is part of the stamp so that a file
// replaced by another of equal size and time still counts as changed.
FolderWatch::Stamp FolderWatch::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return Stamp{static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 static_cast<unsigned long long>(st.st_ino)};
}

bool FolderWatch::endsComplete(const std::string& path) {
    // Through the bounded reader: a pipe named like a report is refused, never waited on.
    const io::BoundedFile file(path, io::kMaxReportBytes);
    if (!file.isOpen()) return false;
    std::string tail(64, '\0');
    // Only the last 64 bytes are read: a file of 100 bytes is read from offset 36, one of 40 bytes
    // from 0.
    const off_t from = file.size() > 64 ? static_cast<off_t>(file.size() - 64) : 0;
    const ssize_t got = ::pread(file.fd(), tail.data(), tail.size(), from);
    if (got <= 0) return false;
    tail.resize(static_cast<std::size_t>(got));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ' ||
                             tail.back() == '\t' || tail.back() == '\0')) {
        tail.pop_back();
    }
    // The end line has to begin the remaining tail or follow a newline, so a last line such as "No
    // End of iteration." does not count.
    return tail.size() >= kEnd.size() &&
           tail.compare(tail.size() - kEnd.size(), kEnd.size(), kEnd) == 0 &&
           (tail.size() == kEnd.size() || tail[tail.size() - kEnd.size() - 1] == '\n');
}

void FolderWatch::splitComplete(std::vector<ReportInput> reports, std::chrono::milliseconds settle,
                                std::vector<ReportInput>& complete,
                                std::vector<ReportInput>& writing) {
    // Taken from the file clock, since last_write_time() answers in it. A file whose time cannot
    // be read is never settled and depends on its end line alone.
    const auto settledBefore = std::filesystem::file_time_type::clock::now() - settle;
    for (ReportInput& r : reports) {
        std::error_code ec;
        const auto modified = fs::last_write_time(r.path, ec);
        const bool settled = !ec && modified < settledBefore;
        (settled || endsComplete(r.path) ? complete : writing).push_back(std::move(r));
    }
}

namespace {

// The path as the watch's events name it, so that a report given by another spelling of its
// folder (relative, through a link) is the same report.
std::string eventPath(const std::string& path) {
    std::error_code ec;
    // Only the folder is resolved. The file name stays as given, because an event for a linked
    // report carries the name of the link, not of its target.
    const fs::path parent = fs::canonical(
        fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path(), ec);
    if (ec) return path;
    return (parent / fs::path(path).filename()).string();
}

}  // namespace

void FolderWatch::track(const std::vector<ReportInput>& reports) {
    for (const ReportInput& r : reports) note(eventPath(r.path), r.folder);
}

void FolderWatch::seen(const std::string& path) {
    const std::string key = eventPath(path);
    seen_[key] = stampOf(key);
    // Events noted earlier for this state would otherwise stay pending; a later event adds the
    // path again, and wait() compares it with the stamp.
    pending_.erase(key);
}

void FolderWatch::note(const std::string& path, const std::string& folder) {
    Pending& p = pending_[path];
    p.folder = folder;
    // No real size equals -1, so the next pass of wait() sees a change and each event starts the
    // settle time afresh.
    p.size = -1;  // measured by the next wait
    p.changed = Clock::now();
}

void FolderWatch::rescan() {
    try {
        for (const ReportInput& r : collectReports({root_}, recursive_).reports) {
            note(r.path, r.folder);
        }
    } catch (const BatchError&) {
        // The folder cannot be listed now; the next events may tell more.
    }
}

void FolderWatch::folderAppeared(const std::string& path, const std::string& relative) {
    // The watch comes before the listing: a file written between the two steps is then caught by
    // one of them, while the reverse order could miss it.
    addFolder(path, relative);
    // Reports moved in with their folder, or written before its watch began.
    try {
        for (const ReportInput& r : collectReports({path}, true).reports) {
            // The listing is relative to the new folder, so its place is put in front: "a" and "b"
            // give "a/b".
            note(r.path, r.folder.empty() ? relative : relative + "/" + r.folder);
        }
    } catch (const BatchError&) {
        // Gone again, or not readable: nothing to take from it.
    }
}

void FolderWatch::readEvents() {
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // The descriptor does not block, so read() fails once the queue is empty and ends the
        // loop.
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            // Advanced before any continue below, or a skipped event would be read forever. The
            // kernel returns whole events only, and len includes the padding after the name.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
            if ((e->mask & IN_Q_OVERFLOW) != 0) {
                // Events were lost: every report of the folder is looked at again (those seen
                // as they are now are passed over by wait()).
                rescan();
                continue;
            }
            const auto found = watches_.find(e->wd);
            if (found == watches_.end() || e->len == 0) continue;
            const std::string name = e->name;
            // These refer into watches_, to which folderAppeared() may add; a std::map keeps
            // references valid on insertion.
            const auto& [folderPath, relative] = found->second;
            const std::string path = (fs::path(folderPath) / name).string();
            if ((e->mask & IN_ISDIR) != 0) {
                if (!recursive_ || (e->mask & (IN_CREATE | IN_MOVED_TO)) == 0) continue;
                folderAppeared(path, relative.empty() ? name : relative + "/" + name);
                continue;
            }
            if (isReportName(name)) note(path, relative);
        }
    }
}

std::vector<ReportInput> FolderWatch::wait(std::chrono::milliseconds timeout) {
    const Clock::time_point until = Clock::now() + timeout;
    std::vector<ReportInput> ready;
    for (;;) {
        const Clock::time_point now = Clock::now();
        for (auto it = pending_.begin(); it != pending_.end();) {
            const std::string& path = it->first;
            Pending& p = it->second;
            const Stamp stamp = stampOf(path);
            if (stamp.size < 0) {  // gone
                it = pending_.erase(it);
                continue;
            }
            const auto seenAt = seen_.find(path);
            if (seenAt != seen_.end() && seenAt->second == stamp) {
                it = pending_.erase(it);
                continue;
            }
            // The first pass always lands here and starts the clock. With a settle time of 2000
            // ms, a file that stays at 500 bytes without events is ready 2000 ms later.
            if (stamp.size != p.size) {
                p.size = stamp.size;
                p.changed = now;
            }
            if (stamp.size == 0) {  // made, not yet written
                ++it;
                continue;
            }
            if (endsComplete(path) || now - p.changed >= settle_) {
                // path and p live in the map node, so they are used up before the erase.
                ready.push_back({path, p.folder});
                seen_[path] = stamp;
                it = pending_.erase(it);
                continue;
            }
            ++it;
        }
        // Tested after a full pass, so even a timeout of zero looks at each pending file once.
        if (!ready.empty() || now >= until) break;
        // Wake for the next event, the next settle check or the end of the wait.
        auto next = until - now;
        // A settle time runs out without any event, so pending files are looked at again at least
        // every 50 ms.
        if (!pending_.empty())
            next = std::min<Clock::duration>(next, std::chrono::milliseconds(50));
        struct pollfd pfd {
            fd_, POLLIN, 0
        };
        // The cast rounds down, so 0.4 ms left would give a poll of 0 and a busy loop; the added 1
        // makes it sleep past the moment.
        const int rc = ::poll(
            &pfd, 1,
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next).count()) +
                1);
        if (rc < 0 && errno == EINTR) break;
        if (rc > 0) readEvents();
    }
    std::sort(ready.begin(), ready.end(), [](const ReportInput& a, const ReportInput& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.path < b.path;
    });
    return ready;
}

}  // namespace orvane
