// Saving onto a faulty file system: a folder the user may not write to, a path that is a folder,
// a missing folder, a read-only file system and a full one. For each of the two savers (the
// spreadsheet export and the weights file) the save must fail with an error naming the path and
// the reason, leave every file that was there byte for byte as it was, and leave no partial or
// temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FsFaults.h"
#include "SaverUnderTest.h"
#include "support/CaseName.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool mentionsAny(const std::string& text, const std::vector<std::string>& words) {
    const std::string l = lower(text);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return l.find(lower(w)) != std::string::npos; });
}

struct Fault {
    const char* name;
    std::vector<std::string> reasonWords;  // one of them must appear in the error
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class DiskFault : public ::testing::TestWithParam<std::tuple<const Saver*, Fault>> {
  protected:
    const Saver& saver() const { return *std::get<0>(GetParam()); }
    const Fault& fault() const { return std::get<1>(GetParam()); }

    // The checks shared by every fault: the save failed, its error names the path and the
    // reason, the folder holds exactly the files it held before, with the same bytes.
    void expectCleanFailure(const std::string& error, const std::string& target,
                            const std::string& folder,
                            const std::map<std::string, std::string>& before) {
        ASSERT_FALSE(error.empty()) << saver().name << " reported success on " << fault().name;
        RecordProperty("error", error);
        EXPECT_EQ(error.rfind(kUndocumented, 0), std::string::npos) << error;
        EXPECT_NE(error.find(target), std::string::npos)
            << "error does not name the path " << target << ": " << error;
        EXPECT_TRUE(mentionsAny(error, fault().reasonWords))
            << "error does not give the reason (" << fault().reasonWords.front() << "): " << error;
        if (fs::exists(folder)) {
            EXPECT_EQ(snapshot(folder), before)
                << "files changed, appeared or vanished in " << folder;
        }
    }
};

const std::string kOldBytes = "previous contents that must survive a failed save\n";

}  // namespace

TEST_P(DiskFault, FailsCleanly) {
    const std::string f = fault().name;
    if (f == "no write permission") {
        TempDir dir;
        const std::string locked = dir / "locked";
        fs::create_directory(locked);
        writeFile(locked + "/" + saver().fileName, kOldBytes);
        writeFile(locked + "/neighbour.txt", "neighbour");
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        const auto before = snapshot(locked);
        const std::string target = locked + "/" + saver().fileName;
        const std::string error = runUnprivileged([&] { return saver().save(target); });
        ASSERT_EQ(error.rfind("error: ", 0), std::string::npos) << error;
        expectCleanFailure(error, target, locked, before);
    } else if (f == "path is a folder") {
        TempDir dir;
        const std::string target = dir / saver().fileName;
        fs::create_directory(target);
        writeFile(target + "/inside.txt", "inside");
        writeFile(dir / "neighbour.txt", "neighbour");
        const auto before = snapshot(dir.path());
        expectCleanFailure(saver().save(target), target, dir.path(), before);
        EXPECT_TRUE(fs::is_directory(target));
    } else if (f == "no such folder") {
        TempDir dir;
        const std::string target = dir / ("missing/" + saver().fileName);
        const auto before = snapshot(dir.path());
        expectCleanFailure(saver().save(target), target, dir.path(), before);
        EXPECT_FALSE(fs::exists(dir / "missing"));
    } else if (f == "read-only file system") {
        ScopedTmpfs mnt(256);
        if (!mnt.ok()) GTEST_SKIP() << "read-only file system not tested: " << mnt.why();
        writeFile(mnt / saver().fileName, kOldBytes);
        ASSERT_TRUE(mnt.remount(true));
        const auto before = snapshot(mnt.path());
        const std::string target = mnt / saver().fileName;
        expectCleanFailure(saver().save(target), target, mnt.path(), before);
    } else if (f == "disk full") {
        ScopedTmpfs mnt(64);
        if (!mnt.ok()) GTEST_SKIP() << "full file system not tested: " << mnt.why();
        writeFile(mnt / saver().fileName, kOldBytes);
        fillUp(mnt.path());
        const auto before = snapshot(mnt.path());
        const std::string target = mnt / saver().fileName;
        expectCleanFailure(saver().save(target), target, mnt.path(), before);
    } else {
        FAIL() << "unknown fault " << f;
    }
}

// After a failure on a full disk the next save, once there is room, works and replaces the old
// file with a complete one: the failures above come from the faults, not from the small tmpfs.
class SaverRecovery : public ::testing::TestWithParam<const Saver*> {};

TEST_P(SaverRecovery, SavesOnceThereIsRoomAgain) {
    const Saver& saver = *GetParam();
    ScopedTmpfs mnt(4096);
    if (!mnt.ok()) GTEST_SKIP() << "full file system not tested: " << mnt.why();
    writeFile(mnt / saver.fileName, kOldBytes);
    const std::string filler = fillUp(mnt.path());
    const std::string target = mnt / saver.fileName;
    ASSERT_FALSE(saver.save(target).empty());
    EXPECT_EQ(readFile(target), kOldBytes);
    fs::remove(filler);
    EXPECT_EQ(saver.save(target), "");
    EXPECT_TRUE(saver.looksComplete(readFile(target)));
    EXPECT_EQ(snapshot(mnt.path()).size(), 1u) << "a temporary file was left beside the target";
}

INSTANTIATE_TEST_SUITE_P(Savers, SaverRecovery, ::testing::ValuesIn(allSavers()),
                         [](const auto& info) { return std::string(info.param->name); });

INSTANTIATE_TEST_SUITE_P(
    Savers, DiskFault,
    ::testing::Combine(::testing::ValuesIn(allSavers()),
                       ::testing::Values(Fault{"no write permission", {"permission", "denied"}},
                                         Fault{"path is a folder", {"folder", "directory"}},
                                         Fault{"no such folder", {"no such", "does not exist"}},
                                         Fault{"read-only file system", {"read-only"}},
                                         Fault{"disk full", {"space", "full"}})),
    [](const auto& info) {
        return orvane::test::caseName(std::string(std::get<0>(info.param)->name) + " " +
                                      std::get<1>(info.param).name);
    });
