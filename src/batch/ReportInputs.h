#pragma once

#include <string>
#include <vector>

// The reports a run takes from what it is given: report files and folders of reports, mixed,
// as a device's hook or a file manager hands them over.
namespace orvane {

struct ReportInput {
    std::string path;    // the report file
    std::string folder;  // its folder below the input folder ("" at the top or for a file given)
};

struct ReportInputs {
    std::vector<ReportInput> reports;
    // One line per entry that is not taken ("<name>: skipped: <why>"), as listReportFiles words
    // them, and for a second report of the same name into the same output folder.
    std::vector<std::string> skipped;
};

// The reports of `inputs`, in their order: a file is taken as a report whatever its name; a
// folder gives its "*.txt" reports as listReportFiles does, and with `recursive` those of its
// subfolders as well, each with its folder relative to the given one, in folder and file-name
// order. Links to a folder or a file outside the given folder are not followed, nor a folder
// already visited (a link that loops). Throws BatchError naming the first input that is neither
// a file nor a folder that can be listed.
ReportInputs collectReports(const std::vector<std::string>& inputs, bool recursive);

// `outputFolder` joined with a report's relative `folder`.
std::string outputFolderFor(const std::string& outputFolder, const std::string& folder);

}  // namespace orvane
