/*
 * Looks a path up in the file system, with or without following a final symbolic link, keeps the
 * device and inode as its identity, and searches a list of protected files for that pair.
 */
#include "io/FileIdentity.h"

#include <sys/stat.h>

namespace orvane::io {

namespace {

FileIdentity fromStat(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    // Any failure gives nothing, so a caller cannot tell a missing file from one it may not look
    // at.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return fromStat(st);
}

std::optional<FileIdentity> entryIdentityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return fromStat(st);
}

const ProtectedFile* findProtected(const std::vector<ProtectedFile>& files,
                                   const FileIdentity& identity) {
    for (const ProtectedFile& f : files) {
        if (f.identity == identity) return &f;
    }
    return nullptr;
}

}  // namespace orvane::io
