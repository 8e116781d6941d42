#pragma once

#include <cstdint>
#include <string>

#include "export/ExcelWrapper.h"

// What every saved workbook says about itself: where its numbers come from (the report file and
// its SHA-256, the parameters, the program) in its document properties, and how it prints.
namespace orvane {

// Which table a workbook holds; its document subject.
enum class WorkbookKind { SensorValues, Results };

struct Provenance {
    std::string source;        // file name of the report, without its folder
    std::string sourceSha256;  // empty: the file could not be read again
    double threshold = 1.0;    // of the time to stabilise
    std::int32_t stableCount = 5;
    std::string program;  // name and version; empty: programName()
};

// The provenance of a report file given by its path: its file name and the SHA-256 of its
// bytes as they are now (empty when it cannot be read).
Provenance provenanceOf(const std::string& reportPath, double threshold, std::int32_t stableCount,
                        std::string program = {});

// "Orvane PASS/FAIL <version>".
std::string programName();

// Title: the report's name of the experiment (as shown); subject "Sensor values" or "Results";
// comments: one line each for the source file, its SHA-256, the threshold, the stable count and
// the program.
xlsx::DocumentProperties workbookProperties(const std::string& experimentName, WorkbookKind kind,
                                            const Provenance& provenance);

// Landscape, all columns on one page width, the header row on top of every page, and a footer
// with the file name on the left and "Page <n> of <pages>" on the right.
xlsx::PageSetup printLayout();

// Save options of a report's workbook: `sync`, the properties above and the print layout.
SaveOptions reportSaveOptions(const std::string& experimentName, WorkbookKind kind,
                              const Provenance& provenance, DiskSync sync = DiskSync::Always);

}  // namespace orvane
