/*
 * Expands the files and folders given to a run into one list of reports, plus a line of text for
 * entries it passes over. collectReports() sorts each input into file, plain folder or recursive
 * folder, and FolderWalk handles the last kind depth first. Links are resolved to check that they
 * stay below the input folder, while reports keep the path under which they were found. At the
 * end, reports that share both relative folder and name are reduced to the first.
 */
#include "ReportInputs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "batch/BatchJob.h"
#include "io/ErrnoText.h"
#include "io/FileIdentity.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Works on path components rather than text, so "/in/ab" is not inside "/in/a". The root counts as
// inside itself.
bool inside(const fs::path& path, const fs::path& root) {
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Walks one folder given to a recursive run.
class FolderWalk {
  public:
    FolderWalk(const std::string& top, ReportInputs& out) : top_(top), out_(out) {
        std::error_code ec;
        root_ = fs::canonical(top, ec);
    }

    void walk(const std::string& path, const std::string& relative) {
        std::error_code ec;
        const fs::path real = fs::canonical(path, ec);
        if (ec) return;
        // The canonical path is the key, so a folder reached again through a link is recognised
        // under any name; this is what ends a loop of links.
        if (!visited_.insert(real.string()).second) {
            out_.skipped.push_back(printable(relative) +
                                   ": skipped: a folder already visited (a link that loops)");
            return;
        }
        std::vector<std::string> skipped;
        std::vector<std::string> files;
        try {
            files = listReportFiles(path, skipped);
        } catch (const BatchError& e) {
            out_.skipped.push_back(printable(e.what()));
            return;
        }
        for (const std::string& file : files) {
            const fs::path target = fs::canonical(file, ec);
            // A link whose target is missing fails in canonical() and is reported with the same
            // words as one that leads outside.
            if (ec || !inside(target, root_)) {
                out_.skipped.push_back(printable(joined(relative, reportFileName(file))) +
                                       ": skipped: a link to a file outside the input folder");
                continue;
            }
            out_.reports.push_back({file, relative});
        }
        for (const std::string& line : skipped) {
            // Folders named like reports are walked below like any other folder.
            constexpr std::string_view kFolder = ": skipped: a folder";
            // Recognised by how the line ends, so the wording of listReportFiles and this constant
            // have to change together.
            const bool folder = line.size() >= kFolder.size() &&
                                line.compare(line.size() - kFolder.size(), kFolder.size(),
                                             kFolder.data(), kFolder.size()) == 0;
            if (!folder) out_.skipped.push_back(relative.empty() ? line : relative + "/" + line);
        }
        std::vector<std::string> folders;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code statEc;
            // Follows links, so linked folders are collected too and are checked against the root
            // below.
            if (it->is_directory(statEc)) folders.push_back(it->path().filename().string());
        }
        // A directory iterator promises no order; sorting makes the order of reports, and which of
        // two links to one folder is walked, the same in every run.
        std::sort(folders.begin(), folders.end());
        for (const std::string& name : folders) {
            const std::string sub = (fs::path(path) / name).string();
            const std::string subRelative = joined(relative, name);
            const fs::path subReal = fs::canonical(sub, ec);
            if (ec) continue;
            if (!inside(subReal, root_)) {
                out_.skipped.push_back(printable(subRelative) +
                                       ": skipped: a link to a folder outside the input folder");
                continue;
            }
            walk(sub, subRelative);
        }
    }

  private:
    std::string top_;
    fs::path root_;
    ReportInputs& out_;
    std::set<std::string> visited_;
};

}  // namespace

ReportInputs collectReports(const std::vector<std::string>& inputs, bool recursive) {
    ReportInputs out;
    for (const std::string& input : inputs) {
        std::error_code ec;
        const fs::file_status status = fs::status(input, ec);
        if (fs::is_regular_file(status)) {
            out.reports.push_back({input, {}});
        } else if (fs::is_directory(status) && recursive) {
            // walk() turns a folder it cannot list into a skipped line, but an input named by the
            // caller has to throw. The lines gathered here are dropped, as walk() lists the folder
            // again.
            std::vector<std::string> ignored;
            (void)listReportFiles(input, ignored);  // throws for a folder that cannot be listed
            FolderWalk(input, out).walk(input, {});
        } else if (fs::is_directory(status)) {
            for (std::string& file : listReportFiles(input, out.skipped)) {
                out.reports.push_back({std::move(file), {}});
            }
        } else {
            throw BatchError("Cannot read \"" + printable(input) + "\": " +
                             (ec ? io::errorText(ec) : "it is neither a report file nor a folder"));
        }
    }
    // Two reports of one name would write the same outputs: the first one given is taken.
    std::set<std::pair<std::string, std::string>> names;
    std::vector<ReportInput> unique;
    for (ReportInput& r : out.reports) {
        const std::string name = reportFileName(r.path);
        // Files "a/r.txt" and "b/r.txt" given singly both have the folder "" and clash, so the
        // second is skipped; found by a recursive walk of their parent they have the folders "a"
        // and "b", and both stay.
        if (names.insert({r.folder, name}).second) {
            unique.push_back(std::move(r));
        } else {
            out.skipped.push_back(printable(r.path) +
                                  ": skipped: another report of this name is converted into the "
                                  "same folder");
        }
    }
    out.reports = std::move(unique);
    return out;
}

std::string outputFolderFor(const std::string& outputFolder, const std::string& folder) {
    // Joining an empty path would add a trailing slash: "out" would become "out/".
    if (folder.empty()) return outputFolder;
    return (fs::path(outputFolder) / folder).string();
}

}  // namespace orvane
