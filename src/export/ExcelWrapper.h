#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/AtomicFile.h"
#include "io/FileIdentity.h"
#include "io/OutputPolicy.h"
#include "table/DataTable.h"
#include "xlsx/Workbook.h"

namespace orvane {

// A table that could not be saved. what() reads "Cannot save "<path>": <reason>"; the reason
// alone says what went wrong in words for the user (no permission, no such folder, disk full, the
// path is a folder, the table does not fit a worksheet, ...).
class ExportError : public std::runtime_error {
  public:
    ExportError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Limits of one worksheet (header row included in the rows).
constexpr std::size_t kWorksheetMaxRows = 1048576;
constexpr std::size_t kWorksheetMaxColumns = 16384;
constexpr std::size_t kWorksheetNameMaxLength = 31;
constexpr std::size_t kCellMaxCharacters = 32767;

// When SaveDataTable flushes the new workbook to the disk before the rename puts it in place.
enum class DiskSync {
    // Always: a crash or power failure right after the save finds the complete file.
    Always,
    // Only when it replaces an existing file, the one case in which a crash between the rename
    // and the delayed write-back could leave an empty file where good data was. A run that
    // writes many new files saves one wait for the device per file (several milliseconds each,
    // more than writing a small workbook takes).
    WhenReplacing,
};

// How hard the workbook is compressed: Fast (xlsx::kFastLevel) writes several times faster,
// Small (zlib level 6) gives a file about a sixth smaller.
enum class Compression { Fast, Small };

struct SaveOptions {
    DiskSync sync = DiskSync::Always;
    // A symbolic link at the path: false follows it and replaces the file it points to (the
    // user picked that path); true replaces the link itself, and the file it points to stays (a
    // batch run writes only inside its output folder).
    bool replaceLinks = false;
    // Files the save must never replace, checked against what the path names (the link itself
    // when replaceLinks): the reports a run reads, the report that is open.
    std::vector<io::ProtectedFile> protectedFiles;
    Compression compression = Compression::Fast;
    // Sheet XML per deflate chunk; the chunks are deflated on several threads, so smaller ones
    // spread a workbook of a few megabytes over more of them (at a slightly larger file).
    std::size_t chunkBytes = std::size_t{1} << 20;
    // Filter buttons on the header row.
    bool autoFilter = false;
    // How the worksheet prints; none: the spreadsheet program's defaults.
    std::optional<xlsx::PageSetup> pageSetup;
    // Title, subject and comments of the document.
    xlsx::DocumentProperties properties;
    // With sync WhenReplacing: a save that replaces a file is staged here (complete under its
    // hidden name) instead of being flushed and renamed at once; the caller commits it with the
    // others (one flush of the disk for all of them). Null: each save commits itself.
    io::StagedReplacements* stageReplacements = nullptr;
};

// What measuring the cells of the rows below a sheet's header gives: the longest cell of each
// column in characters (code points), the cells (empty ones too) and their bytes in all.
struct RowTextSizes {
    std::vector<std::size_t> widest;
    std::uint64_t cells = 0;
    std::uint64_t bytes = 0;
};

// Commits `file` for a save under `options`: flushed to the disk first when the options ask
// for it or it replaces a file, or staged in options.stageReplacements instead. Throws
// io::AtomicFileError.
void commitSave(std::unique_ptr<io::AtomicFile> file, const SaveOptions& options);

// The cells of a worksheet made row by row while it is written, for a sheet too large to hold
// as a DataTable first. Written exactly as a table of the same column names, cell texts and
// number format would be.
class SheetRows {
  public:
    // The cells of one row, left to right; valid during the call that hands them over.
    using Row = std::vector<std::string_view>;
    using Visit = std::function<void(const Row&)>;

    virtual ~SheetRows() = default;
    virtual std::size_t columnCount() const = 0;
    virtual std::string columnName(std::size_t column) const = 0;
    virtual std::size_t rowCount() const = 0;
    // The format of the number texts among the cells.
    virtual const RegionalFormat& numberFormat() const = 0;
    // Hands every row to `visit` in order, rowCount() rows of at most columnCount() cells; called
    // twice per save (the column widths are measured before the rows are written), giving the
    // same cells each time.
    virtual void forEachRow(const Visit& visit) const = 0;
    // Hands the rows [first, last) to `visit` as forEachRow hands them, and returns true; may be
    // called for different ranges on several threads at once, which lets a big sheet be measured
    // in parallel. Returns false, visiting nothing, when the rows can only be made in order.
    virtual bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const {
        (void)first;
        (void)last;
        (void)visit;
        return false;
    }
    // Writes the rows [first, last) into `out` as the rows forEachRowIn hands over would be
    // written (beginRow, then each cell as writeSheetCell writes its text), and returns true;
    // may be called for different ranges on several threads at once. Returns false, writing
    // nothing, when the rows are only handed over as texts (the default).
    virtual bool writeRowsIn(std::size_t first, std::size_t last, xlsx::CellWriter& out) const {
        (void)first;
        (void)last;
        (void)out;
        return false;
    }
    // The sizes of the cells forEachRow hands over, when they are known without making the
    // cells: the column widths then need no pass over them, and each cell is made once. Nothing
    // (the default) has the cells made and measured before they are written.
    virtual std::optional<RowTextSizes> textSizes() const { return std::nullopt; }
    // Whether the cells of `column` are date-times as ISO 8601 text ("2024-06-28T11:41:00"),
    // written as date-time cells (a date serial with a date format); other texts stay text.
    virtual bool dateTimeColumn(std::size_t column) const {
        (void)column;
        return false;
    }
};

// Writes one cell of a row as the rows of a SheetRows are written: an empty text leaves the cell
// blank, number text (isPlainNumberText, or cellNumber in `format`) becomes a number cell that
// shows it, any other text a text cell.
void writeSheetCell(xlsx::CellWriter& out, std::string_view text, const RegionalFormat& format);

// One worksheet of a workbook of several: the table and the sheet's name.
struct SheetTable {
    const DataTable* table = nullptr;
    std::string name;
    // Columns whose cells are ISO 8601 date-times (see SheetRows::dateTimeColumn).
    std::vector<std::size_t> dateTimeColumns = {};
    // How this sheet prints; none: as the save options say.
    std::optional<xlsx::PageSetup> pageSetup = std::nullopt;
};

class ExcelWrapper {
  public:
    // Writes `table` to the workbook `path` (".xlsx") with one worksheet named `sheet`: the
    // column names as a bold header row that stays visible when scrolling, then the rows in
    // order, with columns as wide as their contents. Cell text that is a number (cellNumber with
    // the table's number format) is stored as a number, all other text as text; empty cells stay
    // blank. The table is not changed.
    //
    // The workbook is streamed to a temporary file in the target folder and renamed over `path`
    // when complete, so that a failure leaves an existing file as it was and no partial file
    // behind. Correct whatever the process locale is, and safe to call from several threads at
    // once for different paths. Throws ExportError: for a sheet name that a workbook cannot hold
    // (empty, over 31 characters, one of []:*?/\ , or an apostrophe at either end) and for a table
    // of more than kWorksheetMaxRows rows with its header or more than kWorksheetMaxColumns
    // columns, before anything is written; for a cell of more than kCellMaxCharacters characters;
    // and for every file system failure.
    static void SaveDataTable(const DataTable& table, const std::string& path,
                              const std::string& sheet);
    static void SaveDataTable(const DataTable& table, const std::string& path,
                              const std::string& sheet, const SaveOptions& options);

    // Writes the rows to the workbook `path` with one worksheet named `sheet`, as SaveDataTable
    // writes a table of the same cells, byte for byte; the rows are not held in memory.
    static void SaveSheetRows(const SheetRows& rows, const std::string& path,
                              const std::string& sheet, const SaveOptions& options = {});

    // Writes the tables to one workbook `path`, a worksheet each in the given order, each as
    // SaveDataTable writes its one sheet (the options' filter buttons on every sheet, their page
    // setup on each sheet that has none of its own). Throws ExportError as SaveDataTable does, for
    // the first sheet that cannot be written; nothing is left at `path` then.
    static void SaveDataTables(const std::vector<SheetTable>& sheets, const std::string& path,
                               const SaveOptions& options = {});

    // Throws the ExportError that SaveDataTable gives for a table of `rows` rows (header not
    // counted) and `columns` columns that a worksheet cannot hold; lets a caller refuse such a
    // table before it builds it.
    static void CheckWorksheetSize(std::size_t rows, std::size_t columns, const std::string& path);

    // The file that a save of `path` with `options` replaces or creates: the path itself when
    // options.replaceLinks, else what a link there points to. Throws ExportError for every path
    // that the output rules refuse (io/OutputPolicy.h): an empty one, a folder, a device, pipe or
    // socket, a file that is one of options.protectedFiles, ...
    static std::string CheckedSaveTarget(const std::string& path, const SaveOptions& options);
};

// The output rules of a save with `options` (its link and protected-file options).
io::OutputRules outputRules(const SaveOptions& options);

}  // namespace orvane
