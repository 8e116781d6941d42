#pragma once

#include <string>
#include <vector>

namespace orvane::test {

// A fresh folder under the system's temporary folder (mode 0755, so that a test that gives up
// root can still enter it), removed with everything in it, also when a test left folders in it
// that the owner may not write.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::string file(const std::string& name) const { return *this / name; }

  private:
    std::string path_;
};

// The whole file; throws std::runtime_error when it cannot be opened.
std::string readFile(const std::string& path);
// Writes `bytes` as the whole file; throws std::runtime_error when that fails.
void writeFile(const std::string& path, const std::string& bytes);
// Names of the entries of a folder, sorted.
std::vector<std::string> listFolder(const std::string& path);

}  // namespace orvane::test
