#include "io/Temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace orvane::io {

namespace {

// The registry is read by a signal handler: fixed slots with their own copy of the path, no
// allocation and no lock.
constexpr int kSlots = 256;
constexpr std::size_t kPathBytes = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};

Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

// Set by the first signal: no save names a file from then on.
std::atomic<bool> stopping{false};
// Saves inside a NamingStep.
std::atomic<int> naming{0};

void waitForNamingSteps() {
    // A step is a link or a rename: milliseconds at most. Bounded all the same, so that a file
    // system that hangs cannot keep the process from ending.
    constexpr int kWaits = 2000;
    const timespec pause{0, 1000000};  // 1 ms
    for (int i = 0; i < kWaits && naming.load() > 0; ++i) ::nanosleep(&pause, nullptr);
}

void removeAll() {
    for (Slot& slot : slots) {
        if (slot.state.load() == kHeld) ::unlink(slot.path);
    }
}

void onSignal(int sig) {
    stopping.store(true);
    waitForNamingSteps();
    removeAll();
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        if (kSignals[i] == sig) ::sigaction(sig, &previous[i], nullptr);
    }
    // Ends the process as the signal would have (or hands it to the handler that was there).
    ::raise(sig);
}

bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

constexpr std::size_t kSuffixLetters = 8;
constexpr std::size_t kNameKept = 200;  // AtomicFile keeps at most this much of the target name

}  // namespace

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        ::sigaction(kSignals[i], nullptr, &previous[i]);
        // A signal the caller ignores (nohup) stays ignored.
        if (previous[i].sa_handler == SIG_IGN) continue;
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

bool isTemporaryName(std::string_view name, std::string_view targetSuffix) {
    constexpr std::string_view kEnd = ".tmp";
    // "." + target name + "." + 8 letters + ".tmp"
    if (name.size() < 1 + 1 + 1 + kSuffixLetters + kEnd.size()) return false;
    if (name.front() != '.' || !name.ends_with(kEnd)) return false;
    name.remove_suffix(kEnd.size());
    const std::string_view letters = name.substr(name.size() - kSuffixLetters);
    for (char c : letters) {
        if (!isLowerAlnum(c)) return false;
    }
    name.remove_suffix(kSuffixLetters);
    if (name.back() != '.') return false;
    name.remove_suffix(1);
    name.remove_prefix(1);
    if (name.empty()) return false;
    return name.size() == kNameKept || name.ends_with(targetSuffix);
}

std::size_t sweepStaleTemporaries(const std::string& folder, std::time_t olderThan,
                                  std::string_view targetSuffix) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!isTemporaryName(name, targetSuffix)) continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_mtime >= olderThan) continue;
        const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A save that is still writing holds the lock: its file is not stale.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, name, 0) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

namespace detail {

int registerTemporary(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].state.store(kHeld);
            return i;
        }
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

NamingStep::NamingStep() {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : kSignals) sigaddset(&block, sig);
    ::pthread_sigmask(SIG_BLOCK, &block, &mask_);
    // Counted before the flag is read: a handler that sets the flag after this read waits for
    // the step, and a step that reads it set makes no name.
    naming.fetch_add(1);
    allowed_ = !stopping.load();
}

NamingStep::~NamingStep() {
    naming.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace detail

}  // namespace orvane::io
