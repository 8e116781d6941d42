/*
 * Runs AtomicFile, StagedReplacements and saveTarget on real files in temporary folders. Most
 * tests prepare a folder, write through an AtomicFile, then commit, drop or disturb it, and
 * compare both the target's contents and the folder listing, since a leftover temporary file shows
 * only in the listing. Expected errors go through failureOf, which turns the exception into a
 * value whose step and errno can be checked. The umask, the file size limit and a signal handler
 * belong to the whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/AtomicFile.h"
#include "io/FileIdentity.h"
#include "support/TempDir.h"

namespace orvane::io {
namespace {

namespace fs = std::filesystem;

using Folder = test::TempDir;
using test::listFolder;
using test::readFile;
using test::writeFile;

fs::perms permsOf(const std::string& path) { return fs::status(path).permissions(); }

// Runs `body`, which must throw AtomicFileError; gives it back.
template <class Body>
AtomicFileError failureOf(Body body) {
    try {
        // An exception of another type is not caught here and fails the test by itself.
        body();
    } catch (const AtomicFileError& e) {
        return e;
    }
    // Reached when the body did not throw. ADD_FAILURE marks the test as failed but lets it go on,
    // so a placeholder error is returned for the caller's checks.
    ADD_FAILURE() << "no AtomicFileError";
    return AtomicFileError(AtomicFileError::Step::Create, 0, "none");
}

class AtomicFileCommit : public testing::TestWithParam<bool> {};

TEST_P(AtomicFileCommit, PutsTheContentsInPlaceAndLeavesOnlyTheTarget) {
    Folder dir;
    const std::string target = dir.file("out.txt");
    {
        // The inner block ends the file's life before the folder is listed, so the listing covers
        // what both the commit and the destructor leave behind.
        AtomicFile file(target);
        EXPECT_FALSE(file.replacesExisting());
        file.write("first ");
        // The second write must add to the first: the target is expected to hold 6 + 100000 bytes.
        file.write(std::string(100000, 'x'));
        EXPECT_FALSE(fs::exists(target)) << "nothing appears before the commit";
        file.commit(GetParam());
    }
    EXPECT_EQ(readFile(target), "first " + std::string(100000, 'x'));
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(Sync, AtomicFileCommit, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Flushed" : "NotFlushed";
                         });

TEST(AtomicFile, AnotherWriterCanOpenItsPath) {
    Folder dir;
    const std::string target = dir.file("out.txt");
    AtomicFile file(target);
    // The file is opened a second time by name while AtomicFile still holds it, the way a library
    // that takes only a path would write it.
    std::FILE* out = std::fopen(file.path().c_str(), "wb");
    ASSERT_NE(out, nullptr) << file.path();
    std::fputs("through the path", out);
    // Closing flushes the stdio buffer; without it the text might not be in the file when the
    // commit puts it in place.
    ASSERT_EQ(std::fclose(out), 0);
    file.commit(true);
    EXPECT_EQ(readFile(target), "through the path");
    // The AtomicFile is still alive here, so the commit itself must have removed the temporary
    // name, not the destructor.
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, WithoutCommitTheFolderStaysAsItWas) {
    Folder dir;
    const std::string target = dir.file("out.txt");
    writeFile(target, "old");
    {
        AtomicFile file(target);
        EXPECT_TRUE(file.replacesExisting());
        file.write("new contents");
    }
    EXPECT_EQ(readFile(target), "old");
    // The same for a target that never existed: created and dropped at once, it must leave neither
    // new.txt nor a temporary file.
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.txt"});
    { AtomicFile unused(dir.file("new.txt")); }
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndANewFileFollowsTheUmask) {
    Folder dir;
    const std::string old = dir.file("old.txt");
    writeFile(old, "old");
    const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(old, kept);
    const std::string fresh = dir.file("new.txt");

    // The mask covers the creation and the commit of both files. A new file's usual 0666 without
    // the bits of 027 is 0640, the owner read and write and group read expected below. The
    // returned old mask is needed to restore the process afterwards.
    const mode_t previous = ::umask(027);
    {
        AtomicFile replacing(old);
        replacing.write("new");
        replacing.commit(false);
        // Committed without a write: an empty new file gets its permissions in the same way.
        AtomicFile creating(fresh);
        creating.commit(false);
    }
    ::umask(previous);
    EXPECT_EQ(readFile(old), "new");
    EXPECT_EQ(permsOf(old), kept);
    EXPECT_EQ(permsOf(fresh),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SaveTarget, ALinkGivesTheFileItPointsTo) {
    Folder dir;
    const std::string file = dir.file("data.txt");
    writeFile(file, "old");
    fs::create_symlink(file, dir.file("link.txt"));
    // The link's target is never created, so there is no file to resolve to.
    fs::create_symlink(dir.file("missing.txt"), dir.file("dangling.txt"));

    // The expected side is canonical because the folder's own path may also contain links, which
    // resolving removes. The other three calls must return their argument unchanged: a plain file,
    // a dangling link and a name that does not exist.
    EXPECT_EQ(fs::path(saveTarget(dir.file("link.txt"))), fs::canonical(file));
    EXPECT_EQ(saveTarget(file), file);
    EXPECT_EQ(saveTarget(dir.file("dangling.txt")), dir.file("dangling.txt"));
    EXPECT_EQ(saveTarget(dir.file("none.txt")), dir.file("none.txt"));

    // Saving to the resolved path replaces the data file. A rename onto the link's own path would
    // replace the link with a regular file, which the is_symlink check would notice.
    AtomicFile through(saveTarget(dir.file("link.txt")));
    through.write("new");
    through.commit(false);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readFile(file), "new");
}

struct CreateCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list cannot capture; they get the
    // test's folder as an argument.
    std::string (*target)(const Folder&);  // sets up the folder, gives the target
    int error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileCreate : public testing::TestWithParam<CreateCase> {};

TEST_P(AtomicFileCreate, FailsWithTheErrnoAndCreatesNothing) {
    Folder dir;
    const std::string target = GetParam().target(dir);
    // Taken after target() has run, so that the files and folders a case sets up count as already
    // there.
    const std::vector<std::string> before = listFolder(dir.path());
    // Construction alone must throw: a bad target is reported before any contents are written.
    const AtomicFileError e = failureOf([&] { AtomicFile file(target); });
    EXPECT_EQ(e.step(), AtomicFileError::Step::Create);
    EXPECT_EQ(e.error(), GetParam().error) << e.what();
    EXPECT_EQ(listFolder(dir.path()), before);
}

// The first two cases fail on the folder part of the path, the others on the target itself. "sub/"
// and the empty string name no file, and both expect EISDIR although no folder "sub" is made for
// them.
INSTANTIATE_TEST_SUITE_P(
    Targets, AtomicFileCreate,
    testing::Values(CreateCase{"MissingFolder",
                               [](const Folder& d) { return d.file("missing/out.txt"); }, ENOENT},
                    CreateCase{"FolderIsAFile",
                               [](const Folder& d) {
                                   writeFile(d.file("plain"), "x");
                                   return d.file("plain/out.txt");
                               },
                               ENOTDIR},
                    CreateCase{"TargetIsAFolder",
                               [](const Folder& d) {
                                   fs::create_directory(d.file("sub"));
                                   return d.file("sub");
                               },
                               EISDIR},
                    CreateCase{"NoFileName", [](const Folder& d) { return d.file("sub/"); },
                               EISDIR},
                    CreateCase{"Empty", [](const Folder&) { return std::string(); }, EISDIR}),
    [](const testing::TestParamInfo<CreateCase>& info) { return info.param.name; });

// While the process may write files of 64 bytes at most, write() fails; the old file must come
// through unchanged, with nothing left beside it.
TEST(AtomicFile, AFailedWriteReportsTheErrnoAndLeavesTheOldFile) {
    Folder dir;
    const std::string target = dir.file("out.txt");
    writeFile(target, "old");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the test can check.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so that an unprivileged process can
    // raise the soft one again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const AtomicFileError e = failureOf([&] {
        AtomicFile file(target);
        file.write(std::string(1000, 'x'));
        // The commit is part of the body, so the error may surface in either call, but its step
        // must be Write.
        file.commit(true);
    });
    // Restored before the checks, which may write to files themselves, and before the signal
    // handler, so that no write over 64 bytes can meet the small limit with the default action
    // back in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(e.step(), AtomicFileError::Step::Write);
    EXPECT_EQ(e.error(), EFBIG) << e.what();
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out.txt"});
}

// A folder put where the target was after the file was created: the rename fails and takes
// nothing with it.
TEST(AtomicFile, AFailedCommitLeavesTheTargetAndNoTemporaryFile) {
    Folder dir;
    const std::string target = dir.file("out");
    const AtomicFileError e = failureOf([&] {
        AtomicFile file(target);
        file.write("new");
        // The target did not exist at construction, so the constructor had no folder to reject.
        // The folder "inside" makes the target non-empty, so it cannot be taken for an empty
        // folder that may be replaced; which errno the rename gives may differ, and three are
        // accepted.
        fs::create_directories(fs::path(target) / "inside");
        file.commit(false);
    });
    EXPECT_EQ(e.step(), AtomicFileError::Step::Commit);
    EXPECT_TRUE(e.error() == EISDIR || e.error() == ENOTEMPTY || e.error() == EEXIST) << e.error();
    EXPECT_TRUE(fs::is_directory(fs::path(target) / "inside"));
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"out"});
}

// What takes the target's place between the start of a save and its rename: a pipe, or a second
// name of a protected file, is never replaced; the save fails as refused and leaves no name.
struct SwapCase {
    const char* name;
    // Called when the target's name is free; it must put something else there.
    void (*swap)(const std::string& target, const std::string& protectedFile);
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileSwap : public testing::TestWithParam<SwapCase> {};

TEST_P(AtomicFileSwap, IsCheckedAgainBeforeTheRename) {
    Folder dir;
    const std::string target = dir.file("out");
    const std::string kept = dir.file("report.txt");
    writeFile(kept, "report");
    writeFile(target, "old");
    OutputRules rules;
    rules.replaceLinks = true;
    // The entry holds the identity of the file beside its name. A hard link made later has another
    // name but is the same file, so only the identity can match it. The file must exist by now, as
    // the result of identityOf is dereferenced.
    rules.protectedFiles.push_back({*identityOf(kept), "report.txt"});
    const AtomicFileError e = failureOf([&] {
        AtomicFile file(target, rules);
        file.write("new");
        // The constructor has already accepted the ordinary file, so only a second check at the
        // commit can see the swap. The name must be freed first, because mkfifo and
        // create_hard_link both fail on an existing one.
        fs::remove(target);
        GetParam().swap(target, kept);
        file.commit(false);
    });
    EXPECT_EQ(e.step(), AtomicFileError::Step::Refused) << e.what();
    EXPECT_EQ(readFile(kept), "report");
    const auto names = listFolder(dir.path());
    // The two names are report.txt and whatever the swap put at the target; a third would be a
    // leftover.
    EXPECT_EQ(names.size(), 2u);
    for (const std::string& n : names) EXPECT_FALSE(n.ends_with(".tmp")) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileSwap,
    testing::Values(SwapCase{"Fifo",
                             [](const std::string& target, const std::string&) {
                                 // A failed ASSERT returns from this lambda only, and the test
                                 // that called it goes on.
                                 ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
                             }},
                    SwapCase{"SecondNameOfAProtectedFile",
                             [](const std::string& target, const std::string& kept) {
                                 fs::create_hard_link(kept, target);
                             }}),
    [](const testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

// Files that replace files, staged and committed together: nothing is replaced before the
// commit, each target then holds its new contents, and no hidden name stays behind.
TEST(StagedReplacements, ReplaceEveryTargetOnlyAtTheCommit) {
    Folder a, b;
    const std::vector<std::string> targets = {a.file("one.xlsx"), a.file("two.xlsx"),
                                              b.file("three.csv")};
    // The path is part of the contents, so two targets that received each other's file would be
    // noticed.
    for (const std::string& t : targets) writeFile(t, "old " + t);
    StagedReplacements staged;
    for (const std::string& t : targets) {
        auto file = std::make_unique<AtomicFile>(t);
        ASSERT_TRUE(file->replacesExisting());
        file->write("new " + t);
        // The list takes ownership, so the temporary files live on after the loop variable is
        // gone.
        staged.add(std::move(file));
    }
    StagedReplacements later;
    // Appending moves the staged files to another list, which must then commit them as if they had
    // been added there.
    later.append(std::move(staged));
    ASSERT_EQ(later.size(), 3u);
    // All three files are written by now, yet each target must still hold its old text.
    for (const std::string& t : targets) EXPECT_EQ(readFile(t), "old " + t);
    // commit returns the failures, so an empty result means that all targets were replaced; the
    // list is empty afterwards.
    EXPECT_TRUE(later.commit().empty());
    EXPECT_EQ(later.size(), 0u);
    for (const std::string& t : targets) EXPECT_EQ(readFile(t), "new " + t);
    EXPECT_EQ(listFolder(a.path()), (std::vector<std::string>{"one.xlsx", "two.xlsx"}));
    EXPECT_EQ(listFolder(b.path()), std::vector<std::string>{"three.csv"});
}

TEST(StagedReplacements, AFileRefusedAtTheCommitFailsAloneAndLeavesNothing) {
    // A FIFO put in the second target's place after it was staged: that file fails with the
    // refusal (its index says which), the FIFO stays, the others are replaced.
    Folder dir;
    const std::vector<std::string> targets = {dir.file("a.xlsx"), dir.file("b.xlsx"),
                                              dir.file("c.xlsx")};
    StagedReplacements staged;
    for (const std::string& t : targets) {
        writeFile(t, "old");
        auto file = std::make_unique<AtomicFile>(t);
        file->write("new");
        staged.add(std::move(file));
    }
    // Swapped only after staging, since the constructor refuses a pipe that is already there.
    fs::remove(targets[1]);
    ASSERT_EQ(::mkfifo(targets[1].c_str(), 0600), 0);
    const auto failures = staged.commit();
    ASSERT_EQ(failures.size(), 1u);
    // Indexes count from 0 in the order of adding, so b.xlsx is 1.
    EXPECT_EQ(failures[0].index, 1u);
    EXPECT_EQ(failures[0].error.step(), AtomicFileError::Step::Refused);
    EXPECT_TRUE(fs::is_fifo(targets[1]));
    EXPECT_EQ(readFile(targets[0]), "new");
    // The file after the refused one is checked too: a failure must not stop the rest of the
    // commit.
    EXPECT_EQ(readFile(targets[2]), "new");
    // The list is still alive, so the commit itself must have removed the refused file's temporary
    // name.
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"a.xlsx", "b.xlsx", "c.xlsx"}));
}

TEST(StagedReplacements, DroppedUncommittedLeaveTheTargetsAsTheyWere) {
    Folder dir;
    const std::string target = dir.file("a.xlsx");
    writeFile(target, "old");
    {
        StagedReplacements staged;
        auto file = std::make_unique<AtomicFile>(target);
        file->write("new");
        // The end of the block destroys the list and the file it owns without a commit, which must
        // remove the temporary file.
        staged.add(std::move(file));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"a.xlsx"});
}

// Refused before anything is made: the path names a pipe, or a link to one when links are
// followed (the link stays a link).
TEST(AtomicFile, RefusesAPipeAndALinkToOne) {
    Folder dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link's text is relative and resolves from the link's own folder, so it points to the
    // pipe made above.
    fs::create_symlink("pipe", dir.file("link"));
    for (const std::string& path : {fifo, dir.file("link")}) {
        const AtomicFileError e = failureOf([&] { AtomicFile file(path); });
        EXPECT_EQ(e.step(), AtomicFileError::Step::Refused) << path;
        // The message must say what stands in the way, not only that the save was refused.
        EXPECT_NE(std::string(e.what()).find("a pipe (FIFO)"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    // Just the pipe and the link: neither attempt may leave a temporary file.
    EXPECT_EQ(listFolder(dir.path()).size(), 2u);
}

}  // namespace
}  // namespace orvane::io
