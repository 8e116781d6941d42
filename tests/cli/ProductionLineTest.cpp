// orvane-cli on a production line: single reports and folders mixed, incremental and recursive
// runs, and watch, run as a user's hook or service would run them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Reports.h"
#include "support/TempDir.h"
#include "support/Workbook.h"

// Each test writes reports into a temporary folder, runs orvane-cli on them and judges it from
// outside, by its exit code, its two output streams and the files it leaves. The convert tests run
// the program to its end. The watch tests start it as a child process through Background, which
// sends its output to files, and poll those files with eventually() before they take the next
// step. They end it with a signal and make the final counts after it has exited, when nothing more
// can be written.
extern char** environ;

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ProcessResult;
using test::TempDir;
using test::writeFile;

// Returns once the program has ended, so it suits convert and train; watch runs until it is
// signalled and goes through Background.
ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_CLI);
    return test::runProcess(args);
}

// "<folder>/<prefix><i>.txt", built by appending (operator+ on a temporary trips a false warning
// of GCC 12).
std::string numbered(const std::string& folder, const char* prefix, unsigned i) {
    // The number is not padded, so r10 would sort before r9. Callers that depend on the order stay
    // within one width, 0 to 3 or 100 to 129.
    std::string path = folder;
    path += '/';
    path += prefix;
    path += std::to_string(i);
    path += ".txt";
    return path;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string lastLine(const std::string& text) {
    std::istringstream in(text);
    // getline() yields no extra empty line after a final newline, so this is the last line that
    // was printed; an empty text gives an empty string.
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// Every file below `folder`, relative to it, sorted.
std::vector<std::string> tree(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_directory()) out.push_back(fs::relative(e.path(), folder).string());
    }
    // The iterator's order is unspecified, and the recursive test compares the whole list.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ConvertInputs, ReportFilesAndFoldersMixed) {
    TempDir dir;
    fs::create_directories(dir / "lot");
    writeFile(dir / "a.txt", test::curveReport(2, 30, 1));
    writeFile(dir / "b.txt", test::curveReport(2, 30, 2));
    writeFile(dir / "lot/c.txt", test::curveReport(2, 30, 3));
    // The last path is the output folder and those before it are inputs.
    const ProcessResult r =
        cli({"convert", dir / "a.txt", dir / "b.txt", dir / "lot", dir / "out"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Comparing the whole text also fixes the order: reports follow the order of the arguments,
    // and each one's values workbook is named before its results workbook.
    EXPECT_EQ(r.out,
              "Report: a.txt.xlsx converted\nProcess: a.txt.report.xlsx done\n"
              "Report: b.txt.xlsx converted\nProcess: b.txt.report.xlsx done\n"
              "Report: c.txt.xlsx converted\nProcess: c.txt.report.xlsx done\n");
    EXPECT_EQ(lastLine(r.err), "Done: 3 reports converted, 0 skipped (no data points), 0 failed");
    // Two workbooks for each of three reports, and no summary, as none was asked for.
    EXPECT_EQ(tree(dir / "out").size(), 6u);
}

TEST(ConvertInputs, SkipUpToDateAfterTouchingEditingAndDeletingOutputs) {
    TempDir dir;
    fs::create_directories(dir / "in");
    for (unsigned i = 0; i < 4; ++i) {
        writeFile(numbered(dir / "in", "r", i), test::curveReport(2, 30, i + 1));
    }
    // The same command is run four times, and each run starts from the files the one before it
    // left.
    const std::vector<std::string> run = {"convert", dir / "in", dir / "out", "--summary",
                                          "--skip-up-to-date"};
    ProcessResult r = cli(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastLine(r.err).rfind("Summary of 4 reports", 0), 0u) << r.err;
    // Read now because later runs use the same path, and the comparison needs the content from
    // before them.
    const test::Workbook first = test::readWorkbook(dir / "out/summary.xlsx");

    r = cli(run);
    EXPECT_EQ(r.out, "") << "nothing converted again";
    EXPECT_TRUE(contains(r.err, "Done: 0 reports converted, 4 up to date, 0 skipped")) << r.err;
    const test::Workbook second = test::readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(first.ok() && second.ok()) << first.error << second.error;
    // The header row and four reports, although this run converted none.
    EXPECT_EQ(second.rowCount(), 5) << "every report still listed";
    for (int row = 2; row <= 5; ++row) {
        // Rows of reports that were not converted again must carry the same values as when they
        // were.
        for (int col : {1, 3, 8, 9, 20}) {
            EXPECT_EQ(second.at(row, col), first.at(row, col)) << row << "," << col;
        }
    }

    // r0 edited, r1's workbook older than it, r2's results workbook gone, r3 untouched.
    writeFile(dir / "in/r0.txt", test::curveReport(2, 31, 9));
    // Setting the time relative to the report makes the workbook stale without a wait, whatever
    // the resolution of the clock.
    fs::last_write_time(dir / "out/r1.txt.xlsx", fs::last_write_time(dir / "in/r1.txt") - 1s);
    // One of the two workbooks missing is enough for the report to count as not up to date.
    fs::remove(dir / "out/r2.txt.report.xlsx");
    r = cli(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "Done: 3 reports converted, 1 up to date, 0 skipped")) << r.err;
    EXPECT_FALSE(contains(r.out, "r3.txt")) << r.out;
    const test::Workbook third = test::readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(third.ok()) << third.error;
    EXPECT_EQ(third.rowCount(), 5);
    // r0.txt comes first in the summary, right below the header.
    EXPECT_EQ(third.at(2, 7), "31.0") << "r0's new data points";

    // The index gone: the summary cannot list r3 without converting it again.
    fs::remove(dir / "out/summary.xlsx.index.json");
    r = cli(run);
    // All four are converted, although the run before left every workbook in place.
    EXPECT_TRUE(contains(r.err, "Done: 4 reports converted, 0 up to date")) << r.err;
}

TEST(ConvertInputs, RecursiveMirrorsTheTreeWithAFolderColumnAndNoLoop) {
    TempDir dir;
    fs::create_directories(dir / "in/2024-06");
    fs::create_directories(dir / "in/2024-07");
    fs::create_directories(dir / "elsewhere");
    // The same name in two folders: without the mirrored folders both reports would claim the same
    // workbook names.
    writeFile(dir / "in/2024-06/a.txt", test::curveReport(2, 30, 1));
    writeFile(dir / "in/2024-07/a.txt", test::curveReport(2, 30, 2));
    writeFile(dir / "elsewhere/b.txt", test::curveReport(2, 30, 3));
    // This link leads back to its own ancestor, so following it would never end. The next one
    // leads out of the input tree, to a folder with a report of its own.
    fs::create_directory_symlink(dir / "in", dir / "in/2024-07/loop");
    fs::create_directory_symlink(dir / "elsewhere", dir / "in/away");
    const ProcessResult r = cli({"convert", dir / "in", dir / "out", "--recursive", "--summary"});
    // A link that is skipped is reported but does not make the run fail.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "loop: skipped: a folder already visited")) << r.err;
    EXPECT_TRUE(contains(r.err, "away: skipped: a link to a folder outside")) << r.err;
    // Comparing the full list also shows that nothing came from b.txt and that no folder was made
    // for either link.
    EXPECT_EQ(tree(dir / "out"),
              (std::vector<std::string>{"2024-06/a.txt.report.xlsx", "2024-06/a.txt.xlsx",
                                        "2024-07/a.txt.report.xlsx", "2024-07/a.txt.xlsx",
                                        "summary.xlsx", "summary.xlsx.index.json"}));
    const test::Workbook s = test::readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.at(1, 2), "Folder");
    EXPECT_EQ(s.at(2, 1), "a.txt");
    EXPECT_EQ(s.at(2, 2), "2024-06");
    EXPECT_EQ(s.at(3, 2), "2024-07");
}

// orvane-cli running in the background, its output into files.
class Background {
  public:
    // The output files go into `dir` itself. The tests pass the parent of the watched folder, so
    // these files are not taken for reports.
    Background(const std::vector<std::string>& args, const std::string& dir)
        : out_(dir + "/watch.out"), err_(dir + "/watch.err") {
        // Owns the strings that argv points into, so it must stay unchanged from the loop below
        // until posix_spawn has returned.
        std::vector<std::string> all = {ORVANE_CLI};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // A file can be read again at any moment while the child runs, and unlike a pipe that
        // nobody empties it cannot fill up and block the child.
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // posix_spawn returns an error number on failure and leaves the pid undefined, so it is
        // set to -1 for started() and the destructor. argv[0] is used as a path, with no search.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Background() {
        // Reached with a live child when a failed ASSERT leaves the test before stop(). SIGKILL
        // cannot be caught, so the wait ends, and it also reaps the child.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would hold the same pid, and both destructors would kill and wait for it.
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool started() const { return pid_ > 0; }
    std::string out() const { return read(out_); }
    std::string err() const { return read(err_); }
    // Sends `signal` and waits for the exit code (128 + signal when killed by one).
    int stop(int signal) {
        ::kill(pid_, signal);
        // To be called at most once, and only when started() holds: with a pid of -1, kill()
        // signals every process the user may signal.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The child has been reaped and its number may be given to another process, so the
        // destructor must not signal it.
        pid_ = -1;
        // A child that SIGTERM kills gives 128 + 15 = 143. A test that expects 0 therefore also
        // shows that the program handled the signal and exited by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    static std::string read(const std::string& path) {
        // A file that cannot be opened reads as empty, so a poll simply tries again.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string out_, err_;
    pid_t pid_ = -1;
};

// Polls `done` until it holds; generous, for a loaded machine.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    // The steady clock is not moved by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    // One last look after the limit, as the condition may have come true during the final sleep.
    return done();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moves on by one character after each hit, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The 60s given to --settle is longer than the 30s eventually() waits, so a conversion seen in
// time cannot have come from waiting that long for the file to settle.
TEST(Watch, ConvertsWhatIsThereThenEachNewOrChangedReportOnceComplete) {
    TempDir dir;
    fs::create_directories(dir / "in");
    writeFile(dir / "in/old.txt", test::curveReport(2, 30, 1));
    // The folder spelled otherwise than the watch's events name it.
    Background watch({"watch", dir / "in/.", dir / "out", "--summary", "--settle", "60s"},
                     dir.path());
    ASSERT_TRUE(watch.started());
    // Reports already in the folder are converted before this line is printed, which is why the
    // next check needs no polling.
    ASSERT_TRUE(eventually([&] { return contains(watch.err(), "Watching"); })) << watch.err();
    EXPECT_TRUE(contains(watch.out(), "Process: old.txt.report.xlsx done"));
    // Opened for writing and closed unchanged (the device lets go of it): not converted again.
    { std::ofstream(dir / "in/old.txt", std::ios::app).close(); }

    // Written slowly in pieces: converted once, complete, when its end line arrives.
    const std::string text = test::curveReport(3, 300, 2);
    {
        std::ofstream out(dir / "in/new.txt", std::ios::binary);
        // The added 1 keeps it to four pieces at most. A text of 1000 characters gives pieces of
        // 251 that start at 0, 251, 502 and 753; without it, 1001 would leave a fifth piece of one
        // character.
        const std::size_t piece = text.size() / 4 + 1;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            // The flush puts each piece into the file at once. Otherwise the stream could hold
            // pieces back in its buffer and the watch would not meet a half-written report.
            out << text.substr(at, piece) << std::flush;
            std::this_thread::sleep_for(150ms);
        }
    }
    ASSERT_TRUE(eventually([&] { return contains(watch.out(), "new.txt.report.xlsx done"); }))
        << watch.out() << watch.err();
    const test::Workbook values = test::readWorkbook(dir / "out/new.txt.xlsx");
    ASSERT_TRUE(values.ok()) << values.error;
    // The header row and 300 data points.
    EXPECT_EQ(values.rowCount(), 301) << "every data point";

    // Changed: converted again, and the summary follows.
    writeFile(dir / "in/new.txt", test::curveReport(3, 100, 3));
    // The first conversion's line is still in the output, so only the count tells that a second
    // one followed.
    ASSERT_TRUE(eventually([&] { return count(watch.out(), "new.txt.report.xlsx done") == 2; }))
        << watch.out();
    // The summary may be written after the report's line appears, so it is polled too, and ok()
    // covers a read that comes too early. Three rows are the header, new.txt and old.txt, with
    // new.txt first.
    ASSERT_TRUE(eventually([&] {
        const test::Workbook s = test::readWorkbook(dir / "out/summary.xlsx");
        return s.ok() && s.rowCount() == 3 && s.at(2, 1) == "new.txt" && s.at(2, 7) == "100.0";
    }));
    // A report that fails is named and the watch goes on.
    writeFile(dir / "in/bad.txt", "Date=1\nData Points\tS1\n1\tabc\nEnd of iteration.\n");
    ASSERT_TRUE(eventually([&] { return contains(watch.err(), "bad.txt: the report does not"); }));

    // The failed report does not change the exit code.
    EXPECT_EQ(watch.stop(SIGTERM), 0) << watch.err();
    EXPECT_EQ(count(watch.out(), "new.txt.report.xlsx done"), 2u) << watch.out();
    // Still one, so opening and closing old.txt without a change did not convert it again.
    EXPECT_EQ(count(watch.out(), "old.txt.report.xlsx done"), 1u) << watch.out();
    // The tally counts conversions and not files: old.txt once and new.txt twice.
    EXPECT_TRUE(contains(lastLine(watch.err()), "Done: 3 reports converted")) << watch.err();
}

TEST(Watch, WithANetworkEachReportGetsItsVerdictLineAndSigintEndsIt) {
    TempDir dir;
    fs::create_directories(dir / "in");
    // Both reports lie outside the watched folder, so the watch meets one only when the test
    // copies it in.
    writeFile(dir / "p.txt", test::curveReport(3, 60, 11));
    writeFile(dir / "n.txt", test::curveReport(3, 60, 1));
    const ProcessResult t = cli({"train", "--inputs", "raw", "--start", "random", "--allow-weak",
                                 "-p", dir / "p.txt", "-n", dir / "n.txt", "--epochs", "5",
                                 "--seed", "1", "--no-cross-validation", "-o", dir / "net.nn"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    Background watch({"watch", dir / "in", dir / "out", "--network", dir / "net.nn"}, dir.path());
    ASSERT_TRUE(watch.started());
    ASSERT_TRUE(eventually([&] { return contains(watch.err(), "Watching"); })) << watch.err();
    fs::copy_file(dir / "p.txt", dir / "in/lot-1.txt");
    // The text searched for ends before the verdict, so either verdict passes.
    ASSERT_TRUE(eventually([&] { return contains(watch.out(), "Verdict: lot-1.txt: "); }))
        << watch.out() << watch.err();
    EXPECT_TRUE(contains(watch.out(), "(P score ")) << watch.out();
    EXPECT_EQ(watch.stop(SIGINT), 0) << watch.err();
    EXPECT_FALSE(fs::exists(dir / "out/summary.xlsx")) << "no summary asked for";
}

// --quiet: the verdict lines and the warnings are the watch's whole output; no "Watching" line,
// no log lines, no closing tally.
TEST(Watch, QuietPrintsTheVerdictLinesAlone) {
    TempDir dir;
    fs::create_directories(dir / "in");
    writeFile(dir / "p.txt", test::curveReport(3, 60, 11));
    writeFile(dir / "n.txt", test::curveReport(3, 60, 1));
    ASSERT_EQ(cli({"train", "--inputs", "raw", "--start", "random", "--allow-weak", "-p",
                   dir / "p.txt", "-n", dir / "n.txt", "--epochs", "5", "--seed", "1",
                   "--no-cross-validation", "-o", dir / "net.nn"})
                  .exitCode,
              0);
    // Put in place before the start because --quiet prints no "Watching" line to wait for; this
    // report's verdict shows that the program is at work.
    fs::copy_file(dir / "p.txt", dir / "in/lot-1.txt");
    Background watch({"watch", "--quiet", dir / "in", dir / "out", "--network", dir / "net.nn"},
                     dir.path());
    ASSERT_TRUE(watch.started());
    ASSERT_TRUE(eventually([&] { return contains(watch.out(), "Verdict: lot-1.txt: "); }))
        << watch.out() << watch.err();
    // Copied only after the first verdict, which fixes the order of the warnings compared below.
    fs::copy_file(dir / "n.txt", dir / "in/lot-2.txt");
    ASSERT_TRUE(eventually([&] { return contains(watch.out(), "Verdict: lot-2.txt: "); }))
        << watch.out() << watch.err();
    EXPECT_EQ(watch.stop(SIGTERM), 0) << watch.err();
    const std::string out = watch.out();
    // Two line ends and two verdicts: there is no room for a log line.
    EXPECT_EQ(count(out, "\n"), 2u) << out;
    EXPECT_EQ(count(out, "Verdict: "), 2u) << out;
    // The network's warning on each use stays.
    const std::string weak =
        ": the network was saved weak: it did not tell its own training "
        "reports apart\n";
    // Compared as a whole, so any further line on standard error fails the test.
    EXPECT_EQ(watch.err(), "warning: lot-1.txt" + weak + "warning: lot-2.txt" + weak);
    // --quiet silences messages, and the workbooks are still written.
    EXPECT_TRUE(fs::exists(dir / "out/lot-2.txt.report.xlsx"));
}

TEST(Watch, SigtermMidRunLeavesNoTemporaryAndAValidSummary) {
    TempDir dir;
    fs::create_directories(dir / "in");
    for (unsigned i = 0; i < 30; ++i) {
        // Thirty large reports and a single job leave plenty of work to do when the first one is
        // done and the signal is sent.
        writeFile(numbered(dir / "in", "r", 100 + i), test::curveReport(4, 4000, i + 1));
    }
    Background watch({"watch", dir / "in", dir / "out", "--summary", "--jobs", "1"}, dir.path());
    ASSERT_TRUE(watch.started());
    ASSERT_TRUE(eventually([&] { return contains(watch.out(), "done"); })) << watch.err();
    EXPECT_EQ(watch.stop(SIGTERM), 0) << watch.err();
    for (const std::string& name : tree(dir / "out")) {
        // A name with .tmp would be a workbook whose writing was cut off.
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    const test::Workbook s = test::readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(s.ok()) << s.error;
    // The header and at least the report that was seen as done before the signal.
    EXPECT_GE(s.rowCount(), 2);
    // Each report in the summary has both workbooks, whole.
    for (int row = 2; row <= s.rowCount(); ++row) {
        // A row for r100.txt leads to out/r100.txt.report.xlsx. The summary may list fewer than 30
        // reports, but none whose results workbook cannot be read.
        std::string results = dir / "out/";
        results += s.at(row, 1);
        results += ".report.xlsx";
        EXPECT_TRUE(test::readWorkbook(results).ok()) << results;
    }
}

}  // namespace
}  // namespace orvane
