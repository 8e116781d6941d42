// A fault for tests, loaded with LD_PRELOAD: close() of a file below the folder named by
// ORVANE_FAIL_CLOSE_IN closes the file and then fails with EIO, as a network or faulty file
// system reports a write-back it could not make. Everything else is closed as usual.

#include <dlfcn.h>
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

}  // namespace

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const Close real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    const char* folder = std::getenv("ORVANE_FAIL_CLOSE_IN");
    const bool fail = folder != nullptr && *folder != '\0' && below(fd, folder);
    const int result = real(fd);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}
