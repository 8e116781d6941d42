#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "batch/ReportInputs.h"

// Watches a folder that a device writes its reports into and hands over each report once it is
// complete, so that a report still being written is never converted half.
namespace orvane {

class FolderWatch {
  public:
    using Clock = std::chrono::steady_clock;

    // Watches `folder` (and with `recursive` every subfolder, also those made later, following
    // no link out of the folder) for reports ("*.txt") that are written, changed or moved in.
    // Throws BatchError when the folder cannot be watched.
    FolderWatch(const std::string& folder, bool recursive, std::chrono::milliseconds settle);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Takes the reports given (those already in the folder, say): each is handed over by
    // wait() once complete, unless it is as seen() found it.
    void track(const std::vector<ReportInput>& reports);
    // Notes the report as dealt with in its present state (converted or up to date): it is
    // handed over again only after it changes.
    void seen(const std::string& path);

    // Whether the report is complete now: its last line is "End of iteration.".
    static bool endsComplete(const std::string& path);
    // Splits the reports found in the folder when the watch starts: those complete (their end
    // line, or unchanged for longer than `settle`) to convert now, the others to track().
    static void splitComplete(std::vector<ReportInput> reports, std::chrono::milliseconds settle,
                              std::vector<ReportInput>& complete,
                              std::vector<ReportInput>& writing);

    // Waits at most `timeout` for reports that are complete: their last line is "End of
    // iteration.", or their size has not changed for the settle time. Returns them (each
    // noted as seen), in folder and file-name order; returns early, perhaps with none, when a
    // signal arrives.
    std::vector<ReportInput> wait(std::chrono::milliseconds timeout);

  private:
    struct Pending {
        std::string folder;
        long long size = -1;
        Clock::time_point changed;
    };
    struct Stamp {
        long long size = -1;
        long long modifiedNs = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& path);
    void addFolder(const std::string& path, const std::string& relative);
    void readEvents();
    void rescan();
    // A folder made or moved into a watched one (recursive watches).
    void folderAppeared(const std::string& path, const std::string& relative);
    void note(const std::string& path, const std::string& folder);

    int fd_ = -1;
    std::string root_;  // canonical path of the folder watched
    bool recursive_ = false;
    std::chrono::milliseconds settle_;
    std::map<int, std::pair<std::string, std::string>> watches_;  // descriptor: path, relative
    std::map<std::string, Pending> pending_;                      // by path
    std::map<std::string, Stamp> seen_;                           // by path
};

}  // namespace orvane
