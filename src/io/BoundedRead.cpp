#include "io/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/ErrnoText.h"
#include "io/FileDescriptor.h"
#include "io/OutputPolicy.h"

namespace orvane::io {

namespace {

std::string tooLong(const std::string& kind, std::size_t maxBytes) {
    return "it is longer than " + std::to_string(maxBytes) + " bytes, more than " + kind +
           " can be";
}

}  // namespace

BoundedText readBounded(const std::string& path, std::size_t maxBytes, const std::string& kind) {
    BoundedText result;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        result.error = errno == ENOENT ? "the file does not exist" : errnoText(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        result.error = errnoText(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode)
                           ? std::string("it is a folder")
                           : "it is " + nonRegularKind(st.st_mode) + ", not a regular file";
        return result;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.error = tooLong(kind, maxBytes);
        return result;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errnoText(errno);
            return result;
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.error = tooLong(kind, maxBytes);
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    result.text = std::move(text);
    return result;
}

}  // namespace orvane::io
