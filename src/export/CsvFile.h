#pragma once

#include <string>
#include <string_view>

#include "export/ExcelWrapper.h"
#include "table/DataTable.h"
#include "table/RegionalFormat.h"

namespace orvane {

// Appends one field of a comma-separated file: as it stands, or between double quotes (each
// quote doubled) when it holds a comma, a quote, a carriage return or a line feed.
//
// A text field that a spreadsheet program would take for a formula (one that starts with = + - @,
// a tab or a carriage return: "=HYPERLINK(...)", "@SUM(A1)", "-2+3") gets an apostrophe in front
// and is quoted ("'=1+1"), which spreadsheet programs show as the text it was and never evaluate.
// A number stays as it is, negative ones included: the table's number text ("-1.5", "-1E-05",
// "-Infinity") and a number in `format` ("-40,2" with a decimal comma).
void appendCsvField(std::string_view text, std::string& out,
                    const RegionalFormat& format = RegionalFormat::invariant());

// Writes `table` to `path` as comma-separated values: the column names, then every row, each
// line ended by CR LF, every row as wide as the header (cells past a short row empty). Cells
// keep the table's own text, numbers included; text that is not valid UTF-8 gets U+FFFD for each
// ill-formed sequence, and no byte-order mark is written. Saved whole or not at all, as
// ExcelWrapper::SaveDataTable saves (`sync` likewise). Throws ExportError.
void SaveCsv(const DataTable& table, const std::string& path, DiskSync sync = DiskSync::Always);
// The same with the sync, staging, link and protected-file options of `options` (the rest is
// unused).
void SaveCsv(const DataTable& table, const std::string& path, const SaveOptions& options);

// The bytes SaveCsv writes for `table`, for standard output.
std::string CsvText(const DataTable& table);

// Writes the rows as SaveCsv writes a table of the same column names and cell texts, byte for
// byte, without holding them: where the rows can be made in ranges (SheetRows::forEachRowIn),
// ranges of rows are turned into text on the process's worker pool and written in order, at
// most a few ranges ahead of the file.
void SaveCsvRows(const SheetRows& rows, const std::string& path, const SaveOptions& options);

}  // namespace orvane
