/*
 * Turns the errno of a failed save into a sentence for the user. The overload for an
 * AtomicFileError and writeFailureText both fall back on the plain errno table, so the same cause
 * reads the same everywhere.
 */
#include "io/SaveFailure.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "io/ErrnoText.h"

namespace orvane::io {

std::string saveFailureText(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return "no permission to write there";
        case ENOENT:
            return "no such folder";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full (no space left on the device)";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "the path is a folder";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case ENAMETOOLONG:
            return "the file name is too long";
        case EFBIG:
            return "the file would be larger than the file system or the file size limit allows";
        case EMFILE:
        case ENFILE:
            return "too many open files";
        case EIO:
            return "input/output error on the device";
        default:
            return errnoText(err);
    }
}

std::string saveFailureText(const AtomicFileError& e) {
    // Errno 0 names no cause, so the error's own text is the only explanation there is.
    if (e.worded() || e.error() == 0 || e.step() == AtomicFileError::Step::Refused) return e.what();
    return saveFailureText(e.error());
}

std::string writeFailureText(int err, const std::string& folder, const std::string& detail) {
    // These values already name the cause, so they are answered before the disk is looked at;
    // otherwise a permission error on a full disk would be reported as a full disk.
    if (err == ENOSPC || err == EDQUOT || err == EFBIG || err == EIO || err == EROFS ||
        err == EACCES || err == EPERM) {
        return saveFailureText(err);
    }
    struct statvfs vfs {};
    // f_bavail counts the blocks open to unprivileged users, so a disk with only reserved blocks
    // left counts as full. If statvfs itself fails, the text falls back on errno and detail.
    if (::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0) return saveFailureText(ENOSPC);
    if (err != 0) return detail + " (" + saveFailureText(err) + ")";
    return detail;
}

}  // namespace orvane::io
