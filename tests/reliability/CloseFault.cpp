// Faults for tests, loaded with LD_PRELOAD, each on the files below the folder an environment
// variable names, as a network or faulty file system reports them:
//   ORVANE_FAIL_CLOSE_IN  close() closes the file and then fails with EIO (a write-back it
//                         could not make);
//   ORVANE_FAIL_WRITE_IN  write() and pwrite() fail with EIO;
//   ORVANE_FAIL_FSYNC_IN  fsync() and fdatasync() fail with EIO;
//   ORVANE_FAIL_READ_IN   read() and pread() fail with EIO;
//   ORVANE_FAIL_THREADS   (any value) pthread_create() fails with EAGAIN, as under a process
//                         limit the machine has reached.
// Every other file, and every call without its variable, goes through as usual.

// This file defines read() and pread() itself, which the C library's fortified inline wrappers
// of them would clash with.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool below(int fd, const char* folder) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const std::size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 && path[length] == '/';
}

// Whether the call on `fd` fails: its variable names a folder that holds the file.
bool faulty(int fd, const char* variable) {
    const char* folder = std::getenv(variable);
    return folder != nullptr && *folder != '\0' && below(fd, folder);
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    const bool fail = faulty(fd, "ORVANE_FAIL_CLOSE_IN");
    const int result = real(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (faulty(fd, "ORVANE_FAIL_WRITE_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (faulty(fd, "ORVANE_FAIL_WRITE_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n, at);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    if (faulty(fd, "ORVANE_FAIL_WRITE_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n, at);
}

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    if (faulty(fd, "ORVANE_FAIL_FSYNC_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    if (faulty(fd, "ORVANE_FAIL_FSYNC_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" ssize_t read(int fd, void* buffer, size_t n) {
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (faulty(fd, "ORVANE_FAIL_READ_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (faulty(fd, "ORVANE_FAIL_READ_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n, at);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (faulty(fd, "ORVANE_FAIL_READ_IN")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n, at);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    static const auto real =
        next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    if (std::getenv("ORVANE_FAIL_THREADS") != nullptr) return EAGAIN;
    return real(thread, attr, start, arg);
}
