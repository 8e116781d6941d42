/*
 * Decides whether a save may go to a path, and to which file and folder. checkOutput looks at the
 * entry itself, follows a link when the rules ask for it, passes the resulting path to
 * replaceRefusal, and then checks the folder. The link is resolved before the protected files are
 * compared, so the identity compared is that of the file that would really be replaced.
 * replaceRefusal looks at the file system anew and returns its reason as text, which checkOutput
 * turns into an exception.
 */
#include "io/OutputPolicy.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/ErrnoText.h"

namespace orvane::io {

namespace fs = std::filesystem;

namespace {

std::string protectedRefusal(const ProtectedFile& file) {
    return "it is the same file as " + file.role + " \"" + file.name + "\", which is not replaced";
}

std::string notRegular(unsigned mode) {
    return "it is " + nonRegularKind(mode) + ", not a regular file; nothing is written to it";
}

}  // namespace

std::string nonRegularKind(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string replaceRefusal(const std::string& file, const OutputRules& rules) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return {};
    // Folders and links pass this test: checkOutput has refused folders by then, and a link still
    // here is to be replaced itself.
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return notRegular(st.st_mode);
    // Taken from lstat, so a symbolic link counts by its own inode, not its target's, while a hard
    // link to a protected file shares that file's inode and is refused.
    const FileIdentity id{static_cast<std::uint64_t>(st.st_dev),
                          static_cast<std::uint64_t>(st.st_ino)};
    if (const ProtectedFile* p = findProtected(rules.protectedFiles, id)) {
        return protectedRefusal(*p);
    }
    return {};
}

OutputTarget checkOutput(const std::string& path, const OutputRules& rules) {
    if (path.empty()) throw OutputRefused("no file name given", EISDIR);
    OutputTarget target{path, {}};
    struct stat entry {};
    const bool exists = ::lstat(path.c_str(), &entry) == 0;
    if (!exists && errno == ENOTDIR) {
        throw OutputRefused("a part of the path is not a folder", ENOTDIR);
    }
    // ENOENT goes on, as it may mean just a new file. For "x/a.csv" without a folder x, the folder
    // check below finds the real reason.
    if (!exists && errno != ENOENT) throw OutputRefused(errnoText(errno), errno);
    if (exists && S_ISDIR(entry.st_mode)) throw OutputRefused("the path is a folder", EISDIR);
    if (exists && S_ISLNK(entry.st_mode) && !rules.replaceLinks) {
        // The user picked the link: the file it points to is saved, and must be a file.
        struct stat pointed {};
        if (::stat(path.c_str(), &pointed) == 0) {
            if (S_ISDIR(pointed.st_mode)) throw OutputRefused("the path is a folder", EISDIR);
            if (!S_ISREG(pointed.st_mode)) {
                throw OutputRefused("it is a link to " + nonRegularKind(pointed.st_mode) +
                                    ", not to a regular file; nothing is written to it");
            }
            std::error_code ec;
            // Resolves the whole chain of links to an absolute path, so that the folder worked out
            // below is the real file's: a link out.csv to /data/real.csv gives "/data", not the
            // link's folder.
            const fs::path resolved = fs::canonical(path, ec);
            if (ec) throw OutputRefused("the link cannot be followed (" + errorText(ec) + ")");
            target.file = resolved.string();
        }
        // A link to nothing is replaced by the new file.
    }
    if (std::string refusal = replaceRefusal(target.file, rules); !refusal.empty()) {
        throw OutputRefused(refusal);
    }
    const fs::path file(target.file);
    const std::string name = file.filename().string();
    // Catches what lstat could not: "new/" where nothing exists gives ENOENT above, but its file
    // name is empty.
    if (name.empty() || name == "." || name == "..") {
        throw OutputRefused("the path is a folder", EISDIR);
    }
    const fs::path parent = file.parent_path();
    // "a.csv" has an empty parent and gives ".", which stat can look up; "/a.csv" gives "/".
    target.folder = parent.empty() ? std::string(1, '.') : parent.string();
    struct stat folder {};
    if (::stat(target.folder.c_str(), &folder) != 0) {
        if (errno == ENOENT) {
            throw OutputRefused("the folder \"" + target.folder + "\" does not exist", ENOENT);
        }
        if (errno == ENOTDIR) throw OutputRefused("a part of the path is not a folder", ENOTDIR);
        throw OutputRefused(errnoText(errno), errno);
    }
    if (!S_ISDIR(folder.st_mode)) {
        throw OutputRefused("\"" + target.folder + "\" is not a folder", ENOTDIR);
    }
    return target;
}

}  // namespace orvane::io
