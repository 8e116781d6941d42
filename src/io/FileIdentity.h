#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::io {

// Which file a path names, by device and inode: two paths name the same file exactly when these
// agree, whatever links lie on the way.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file `path` names, following symbolic links; nothing when it does not exist or cannot be
// looked at.
std::optional<FileIdentity> identityOf(const std::string& path);
// The directory entry itself: a symbolic link is the link, not the file it points to.
std::optional<FileIdentity> entryIdentityOf(const std::string& path);

// A file that a save must never replace (the reports a run reads, the report that is open, what
// the run wrote before), with the name and what it is to tell the user.
struct ProtectedFile {
    FileIdentity identity;
    std::string name;
    std::string role = "the report";  // "the report", "the workbook", ...
};

// The protected file that `identity` is, if any.
const ProtectedFile* findProtected(const std::vector<ProtectedFile>& files,
                                   const FileIdentity& identity);

}  // namespace orvane::io
