#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

// Test support: runs programs without a shell, and reads workbooks back through an independent
// reader (openpyxl, run with the Python that sees Debian's packages).
namespace orvane::test {

struct ProcessResult {
    int exitCode = -1;  // 128 + signal number when the program was killed
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up in PATH when it has no slash) with the arguments, standard input
// empty, and collects both output streams. `env` entries ("NAME=value") are added to the
// environment, each in place of an inherited entry of the same name. Never goes through a shell.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env = {});

struct WorkbookCell {
    char type = 0;      // 'n' number, 's' text (openpyxl's data types)
    std::string value;  // text, or Python's repr of the number
    bool bold = false;
};

struct Workbook {
    std::vector<std::string> sheets;
    std::string freeze;                                 // "A2", or "None"
    std::map<std::string, double> widths;               // column letter -> width
    std::map<std::pair<int, int>, WorkbookCell> cells;  // (row, column) from 1
    std::string error;                                  // reader's complaint, if any

    bool ok() const { return error.empty(); }
    int rowCount() const;
    // The cell's text or number text; empty when the cell is blank.
    std::string at(int row, int column) const;
    char typeAt(int row, int column) const;
};

// Reads the workbook with openpyxl; error is set when the reader rejects it.
Workbook readWorkbook(const std::string& path);

// The XML of the workbook's first worksheet as stored in the file.
std::string worksheetXml(const std::string& path);

// Every part of each workbook but the creation-time properties, for comparing workbooks
// written at different times; each part follows a line "== <path> <part name>".
std::string workbookParts(const std::vector<std::string>& paths);

}  // namespace orvane::test
