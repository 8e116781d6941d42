#include "ExcelWrapper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "CellNumber.h"
#include "io/AtomicFile.h"
#include "io/ErrnoText.h"
#include "io/FileDescriptor.h"
#include "io/SaveFailure.h"
#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"
#include "text/CountedWords.h"
#include "xlsx/Workbook.h"
#include "xlsx/XmlText.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

void checkSheetName(const std::string& path, const std::string& sheet) {
    if (std::optional<std::string> problem = xlsx::sheetNameProblem(sheet)) {
        throw ExportError(path, "the worksheet name \"" + sheet + "\" " + *problem);
    }
}

void checkSize(std::size_t rows, std::size_t columns, const std::string& path) {
    if (columns > kWorksheetMaxColumns) {
        throw ExportError(path, "the table has " + text::groupedCount(columns) +
                                    " columns; a worksheet holds at most " +
                                    text::groupedCount(kWorksheetMaxColumns) + " columns");
    }
    if (rows + 1 > kWorksheetMaxRows) {
        throw ExportError(path, "the table has " + text::groupedCount(rows) +
                                    " rows and a header row; a worksheet holds at most " +
                                    text::groupedCount(kWorksheetMaxRows) + " rows (" +
                                    text::groupedCount(kWorksheetMaxRows - 1) +
                                    " below the header)");
    }
}

// Words for the user for a failed step of the atomic file the workbook is written to.
std::string reasonFor(const io::AtomicFileError& e, const std::string& folder) {
    if (e.step() == io::AtomicFileError::Step::Sync) {
        return io::writeFailureText(e.error(), folder, "could not write the workbook");
    }
    if (e.step() == io::AtomicFileError::Step::Commit && e.error() != 0 && e.error() != EEXIST &&
        e.error() != EINTR) {
        return io::writeFailureText(e.error(), folder, e.what());
    }
    return io::saveFailureText(e);
}

// Where a workbook is saved: the atomic file in the target's folder that the workbook is written
// to (see io::AtomicFile), made under the output rules of the options. Every failure throws
// ExportError for the caller's path.
class SaveTarget {
  public:
    SaveTarget(const std::string& path, const SaveOptions& options)
        : path_(path), file_(create(path, options)) {}

    // The folder the workbook goes to (for the free space left after a failed write).
    const std::string& folder() const { return file_->folder(); }
    // The path under which the workbook is written until commit().
    const std::string& writePath() const { return file_->path(); }
    // Whether the save replaces an existing file.
    bool replacesExisting() const { return file_->replacesExisting(); }

    // Puts the complete workbook in the target's place (see commitSave).
    void commit(const SaveOptions& options) {
        const std::string folder = file_->folder();
        try {
            commitSave(std::move(file_), options);
        } catch (const io::AtomicFileError& e) {
            throw ExportError(path_, reasonFor(e, folder));
        }
    }

  private:
    static std::unique_ptr<io::AtomicFile> create(const std::string& path,
                                                  const SaveOptions& options) {
        // The rule's words name the folder that is missing; AtomicFile checks again.
        ExcelWrapper::CheckedSaveTarget(path, options);
        try {
            return std::make_unique<io::AtomicFile>(path, outputRules(options));
        } catch (const io::AtomicFileError& e) {
            throw ExportError(path, reasonFor(e, fs::path(path).parent_path().string()));
        }
    }

    std::string path_;  // as the caller gave it, for messages
    std::unique_ptr<io::AtomicFile> file_;
};

double columnWidth(std::size_t characters) {
    // Width in Excel's units (the width of a digit): the text plus a margin, within Excel's
    // limits and never narrower than the default column.
    return std::clamp(static_cast<double>(characters) + 2.0, 8.43, 255.0);
}

std::string cellPosition(std::size_t row, std::size_t col) {
    return "the cell at row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
}

// A table seen as the rows of a worksheet.
class TableRows : public SheetRows {
  public:
    explicit TableRows(const DataTable& table, std::vector<std::size_t> dateTimes = {})
        : table_(table), dateTimes_(std::move(dateTimes)) {}
    bool dateTimeColumn(std::size_t column) const override {
        return std::find(dateTimes_.begin(), dateTimes_.end(), column) != dateTimes_.end();
    }
    std::size_t columnCount() const override { return table_.columnCount(); }
    std::string columnName(std::size_t column) const override { return table_.columnName(column); }
    std::size_t rowCount() const override { return table_.rowCount(); }
    const RegionalFormat& numberFormat() const override { return table_.numberFormat(); }
    void forEachRow(const Visit& visit) const override {
        forEachRowIn(0, table_.rowCount(), visit);
    }
    bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const override {
        const std::size_t columns = table_.columnCount();
        Row row;
        for (std::size_t r = first; r < std::min(last, table_.rowCount()); ++r) {
            const std::size_t width = std::min(columns, table_.rowWidth(r));
            row.clear();
            for (std::size_t c = 0; c < width; ++c) row.push_back(table_.cell(r, c));
            visit(row);
        }
        return true;
    }

  private:
    const DataTable& table_;
    std::vector<std::size_t> dateTimes_;
};

// Rows made while they are written (the sensor values of a record, say), kept as text after the
// first pass when they are few, so that the second pass replays them instead of making every
// cell text again. Big sheets are made twice, unless their sizes are known without making them
// (then there is no first pass): holding them would cost their size in memory.
class RememberedRows : public SheetRows {
  public:
    explicit RememberedRows(const SheetRows& rows) : rows_(rows), sizes_(rows.textSizes()) {}
    std::optional<RowTextSizes> textSizes() const override { return sizes_; }
    std::size_t columnCount() const override { return rows_.columnCount(); }
    std::string columnName(std::size_t column) const override { return rows_.columnName(column); }
    std::size_t rowCount() const override { return rows_.rowCount(); }
    const RegionalFormat& numberFormat() const override { return rows_.numberFormat(); }
    bool dateTimeColumn(std::size_t column) const override { return rows_.dateTimeColumn(column); }
    void forEachRow(const Visit& visit) const override {
        if (complete_) {
            replay(visit);
            return;
        }
        const bool keep =
            !sizes_ &&
            rows_.rowCount() * std::max<std::size_t>(1, rows_.columnCount()) <= kMaxRememberedCells;
        text_.clear();
        cellLengths_.clear();
        rowWidths_.clear();
        rows_.forEachRow([&](const Row& row) {
            if (keep) {
                rowWidths_.push_back(row.size());
                for (std::string_view cell : row) {
                    text_.append(cell);
                    cellLengths_.push_back(cell.size());
                }
            }
            visit(row);
        });
        complete_ = keep;
    }
    bool forEachRowIn(std::size_t first, std::size_t last, const Visit& visit) const override {
        return rows_.forEachRowIn(first, last, visit);
    }

  private:
    static constexpr std::size_t kMaxRememberedCells = std::size_t{1} << 18;

    void replay(const Visit& visit) const {
        Row row;
        std::size_t at = 0, cell = 0;
        for (std::size_t width : rowWidths_) {
            row.clear();
            for (std::size_t c = 0; c < width; ++c, ++cell) {
                row.emplace_back(text_.data() + at, cellLengths_[cell]);
                at += cellLengths_[cell];
            }
            visit(row);
        }
    }

    const SheetRows& rows_;
    std::optional<RowTextSizes> sizes_;
    mutable bool complete_ = false;
    mutable std::string text_;
    mutable std::vector<std::size_t> cellLengths_;
    mutable std::vector<std::size_t> rowWidths_;
};

// What the pre-pass finds in a run of rows: the widest cell of each column in characters, the
// cells and their bytes, and the first cell too long for a worksheet.
struct Measured {
    std::vector<std::size_t> widest;
    std::uint64_t cells = 0;
    std::uint64_t textBytes = 0;
    struct Overlong {
        std::size_t row = 0, column = 0, characters = 0;
    };
    std::optional<Overlong> overlong;

    explicit Measured(std::size_t columns) : widest(columns, 0) {}

    // False once a cell is too long: the rest need not be looked at.
    bool add(std::string_view text, std::size_t row, std::size_t col, bool bold) {
        const std::size_t chars = xlsx::characterCount(text);
        if (chars > kCellMaxCharacters) {
            overlong = Overlong{row, col, chars};
            return false;
        }
        widest[col] = std::max(widest[col], bold ? chars + chars / 10 : chars);
        textBytes += text.size();
        return true;
    }
    // Row `r` of the sheet (1 for the first below the header).
    void addRow(const SheetRows::Row& row, std::size_t r) {
        if (overlong) return;
        const std::size_t width = std::min(widest.size(), row.size());
        cells += width;
        for (std::size_t c = 0; c < width; ++c) {
            if (!add(row[c], r, c, false)) return;
        }
    }
    // Takes in the sizes of the rows below the header as the rows give them; false, taking in
    // nothing, when they do not fit the columns or hold a cell too long (which then has to be
    // found by measuring).
    bool take(const RowTextSizes& sizes) {
        if (sizes.widest.size() != widest.size()) return false;
        for (std::size_t w : sizes.widest) {
            if (w > kCellMaxCharacters) return false;
        }
        for (std::size_t c = 0; c < widest.size(); ++c) {
            widest[c] = std::max(widest[c], sizes.widest[c]);
        }
        cells += sizes.cells;
        textBytes += sizes.bytes;
        return true;
    }
    // Takes in the rows that follow these.
    void join(const Measured& next) {
        if (overlong) return;
        for (std::size_t c = 0; c < widest.size(); ++c) {
            widest[c] = std::max(widest[c], next.widest[c]);
        }
        cells += next.cells;
        textBytes += next.textBytes;
        overlong = next.overlong;
    }
};

ExportError overlongCell(const std::string& path, const Measured::Overlong& o) {
    return ExportError(path, cellPosition(o.row, o.column) + " holds " +
                                 text::groupedCount(o.characters) +
                                 " characters; a worksheet cell holds at most " +
                                 text::groupedCount(kCellMaxCharacters));
}

// Rows from which the pre-pass is spread over the pool's threads, when the rows can be made
// in ranges.
constexpr std::size_t kParallelMeasureRows = std::size_t{1} << 16;
constexpr std::size_t kMeasurePieceRows = std::size_t{1} << 14;

// Measures the rows below the header in pieces on the workbook pool; false when the rows can
// only be made in order.
bool measureInParallel(const SheetRows& rows, Measured& total) {
    const std::size_t n = rows.rowCount();
    const std::size_t columns = rows.columnCount();
    if (n < kParallelMeasureRows || !rows.forEachRowIn(0, 0, [](const SheetRows::Row&) {})) {
        return false;
    }
    run::WorkerPool& pool = run::WorkerPool::shared();
    const std::size_t pieces = std::clamp<std::size_t>(
        n / kMeasurePieceRows, 1, 4 * std::max<std::size_t>(1, pool.threadCount()));
    std::vector<Measured> parts(pieces, Measured(columns));
    std::vector<std::shared_ptr<run::PoolTask>> tasks;
    tasks.reserve(pieces);
    // Every posted piece points into `parts`: each is waited for, whatever one of them threw.
    try {
        for (std::size_t p = 0; p < pieces; ++p) {
            const std::size_t first = n * p / pieces, last = n * (p + 1) / pieces;
            Measured* part = &parts[p];
            tasks.push_back(pool.post([&rows, part, first, last] {
                std::size_t r = first;
                rows.forEachRowIn(first, last,
                                  [&](const SheetRows::Row& row) { part->addRow(row, ++r); });
            }));
        }
    } catch (...) {
        try {
            run::waitForAll(tasks);
        } catch (...) {
            // What could not be posted is the failure to report.
        }
        throw;
    }
    run::waitForAll(tasks);
    for (const Measured& part : parts) total.join(part);
    return true;
}

// The column widths, the XML bound and the view of a worksheet. A pre-pass over the cells sizes
// the columns (their widths precede the rows in the file) and refuses an overlong cell before
// anything is written.
xlsx::SheetOptions sheetOptionsFor(const SheetRows& rows, const SaveOptions& options,
                                   const std::string& path) {
    const std::size_t columns = rows.columnCount();
    Measured measured(columns);
    measured.cells = columns;
    for (std::size_t c = 0; c < columns && !measured.overlong; ++c) {
        measured.add(rows.columnName(c), 0, c, true);
    }
    const std::optional<RowTextSizes> known = measured.overlong ? std::nullopt : rows.textSizes();
    if (known && measured.take(*known)) {
        // Nothing to make: the rows' cells are made once, when they are written.
    } else if (!measured.overlong && !measureInParallel(rows, measured)) {
        std::size_t r = 0;
        rows.forEachRow([&](const SheetRows::Row& row) {
            measured.addRow(row, ++r);
            // Stops making rows at the first cell too long.
            if (measured.overlong) throw overlongCell(path, *measured.overlong);
        });
    }
    if (measured.overlong) throw overlongCell(path, *measured.overlong);

    xlsx::SheetOptions sheetOptions;
    sheetOptions.freezeHeaderRow = columns > 0;
    sheetOptions.autoFilter = options.autoFilter && columns > 0;
    sheetOptions.pageSetup = options.pageSetup;
    for (std::size_t w : measured.widest) sheetOptions.columnWidths.push_back(columnWidth(w));
    sheetOptions.maxXmlBytes =
        xlsx::sheetXmlBound(rows.rowCount() + 1, measured.cells, measured.textBytes);
    return sheetOptions;
}

// One row of a worksheet: number text as numbers (the text itself as the value when it is in
// the file's number form), other text as text, empty cells blank.
// `dateTimes`, when given, marks the columns of ISO 8601 date-times.
void writeRow(xlsx::CellWriter& out, const SheetRows::Row& row, std::size_t columns,
              const RegionalFormat& format, const std::vector<bool>* dateTimes = nullptr) {
    out.beginRow();
    const std::size_t width = std::min(columns, row.size());
    for (std::size_t c = 0; c < width; ++c) {
        std::string_view text = row[c];
        std::optional<double> serial;
        if (!text.empty() && dateTimes && (*dateTimes)[c] && (serial = isoDateTimeSerial(text))) {
            out.dateTime(*serial);
        } else {
            writeSheetCell(out, text, format);
        }
    }
}

// Which columns of `rows` hold date-times; nothing when none does.
std::optional<std::vector<bool>> dateTimeColumns(const SheetRows& rows) {
    std::vector<bool> dates(rows.columnCount());
    bool any = false;
    for (std::size_t c = 0; c < dates.size(); ++c) {
        if (!rows.dateTimeColumn(c)) continue;
        dates[c] = true;
        any = true;
    }
    if (!any) return std::nullopt;
    return dates;
}

// Rows from which the XML of a sheet whose rows can be made in ranges is made in pieces on the
// workbook pool (the sheet's bytes stay those of writing it row by row), and the rows per piece.
constexpr std::size_t kParallelWriteRows = std::size_t{1} << 16;
constexpr std::size_t kWritePieceRows = 1024;
// Cells per piece at most: a wide sheet's pieces have fewer rows, so that what the pieces in
// flight hold stays about the same whatever the width (1,024 rows of 18 cells fit).
constexpr std::size_t kWritePieceCells = std::size_t{1} << 15;

// Writes the rows below the header row in pieces made on the pool, one more in flight than the
// pool has threads (enough to keep them busy; each holds its XML until it is appended, about
// 0.6 MB for 1,024 rows of 18 numbers, about as much for fewer rows of more cells); false,
// writing nothing, when the rows are too few or can only be made in order.
bool writeInParallel(xlsx::Sheet& sheet, const SheetRows& rows) {
    const std::size_t n = rows.rowCount();
    if (n < kParallelWriteRows || dateTimeColumns(rows) ||
        !rows.forEachRowIn(0, 0, [](const SheetRows::Row&) {})) {
        return false;
    }
    run::WorkerPool& pool = run::WorkerPool::shared();
    const std::size_t columns = rows.columnCount();
    const RegionalFormat& format = rows.numberFormat();
    const std::uint64_t headerRows = sheet.rowsWritten();
    const std::size_t pieceRows = std::clamp<std::size_t>(
        kWritePieceCells / std::max<std::size_t>(columns, 1), 1, kWritePieceRows);
    const std::size_t pieces = (n + pieceRows - 1) / pieceRows;
    run::orderedParallel(
        &pool, pieces, pool.threadCount() + 1,
        [&](std::size_t p) {
            const std::size_t first = p * pieceRows;
            const std::size_t last = std::min(n, first + pieceRows);
            auto piece = std::make_unique<xlsx::SheetPiece>(headerRows + first, true);
            if (!rows.writeRowsIn(first, last, *piece)) {
                rows.forEachRowIn(first, last, [&](const SheetRows::Row& row) {
                    writeRow(*piece, row, columns, format);
                });
            }
            return piece;
        },
        [&](std::size_t, std::unique_ptr<xlsx::SheetPiece>&& piece) { sheet.append(*piece); });
    return true;
}

// Writes tables as the worksheets of a workbook into the save target, in the order sheet by
// sheet, then finish; the rows stream to the file through the deflate chunks. Throws
// ExportError for the caller's path.
class WorkbookWriter {
  public:
    WorkbookWriter(const SaveTarget& target, const std::string& path, const SaveOptions& options)
        : path_(path), folder_(target.folder()) {
        xlsx::WorkbookOptions bookOptions;
        bookOptions.level =
            options.compression == Compression::Small ? xlsx::kSmallLevel : xlsx::kFastLevel;
        bookOptions.properties = options.properties;
        bookOptions.chunkBytes = options.chunkBytes;

        fd_ = io::FileDescriptor(::open(target.writePath().c_str(), O_WRONLY | O_CLOEXEC));
        if (!fd_.valid()) {
            throw ExportError(path_,
                              io::writeFailureText(errno, folder_, "could not start the workbook"));
        }
        guard([&] { book_.emplace(fd_.get(), std::move(bookOptions)); });
    }
    // The workbook goes before its descriptor is closed.
    ~WorkbookWriter() = default;
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // The next worksheet: `options` from sheetOptionsFor, the column names, bold, as the first
    // row, which stays visible when scrolling, then the rows: number text as numbers (the text
    // itself as the value when it is in the file's number form), other text as text, empty cells
    // blank.
    void writeSheet(const std::string& name, const SheetRows& rows, xlsx::SheetOptions options) {
        guard([&] {
            xlsx::Sheet& sheet = book_->addSheet(name, std::move(options));
            sheet.beginRow();
            const std::size_t columns = rows.columnCount();
            for (std::size_t c = 0; c < columns; ++c) {
                sheet.text(rows.columnName(c), xlsx::CellStyle::Bold);
            }
            const RegionalFormat& format = rows.numberFormat();
            if (writeInParallel(sheet, rows)) return;
            const std::optional<std::vector<bool>> dates = dateTimeColumns(rows);
            if (!dates && rows.writeRowsIn(0, rows.rowCount(), sheet)) return;
            rows.forEachRow([&](const SheetRows::Row& row) {
                writeRow(sheet, row, columns, format, dates ? &*dates : nullptr);
            });
        });
    }

    // Completes the workbook file (not yet flushed to the disk).
    void finish() {
        guard([&] { book_->close(); });
        if (const int err = fd_.close(); err != 0) {
            throw ExportError(path_,
                              io::writeFailureText(err, folder_, "could not write the workbook"));
        }
    }

  private:
    template <typename Step>
    void guard(Step step) {
        try {
            step();
        } catch (const xlsx::WriteError& e) {
            throw ExportError(path_, e.error() != 0
                                         ? io::writeFailureText(e.error(), folder_, e.what())
                                         : std::string(e.what()));
        } catch (const std::bad_alloc&) {
            throw ExportError(path_, "out of memory");
        }
    }

    const std::string& path_;
    const std::string& folder_;
    io::FileDescriptor fd_;
    std::optional<xlsx::Workbook> book_;
};

}  // namespace

void writeSheetCell(xlsx::CellWriter& out, std::string_view text, const RegionalFormat& format) {
    if (text.empty()) {
        out.skipCells();
    } else if (isPlainNumberText(text)) {
        out.numberText(text);
    } else if (std::optional<double> number = cellNumber(text, format)) {
        out.number(*number, text);
    } else {
        out.text(text);
    }
}

ExportError::ExportError(const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot save \"" + path + "\": " + reason), path_(path), reason_(reason) {}

io::OutputRules outputRules(const SaveOptions& options) {
    return io::OutputRules{options.replaceLinks, options.protectedFiles};
}

std::string ExcelWrapper::CheckedSaveTarget(const std::string& path, const SaveOptions& options) {
    try {
        return io::checkOutput(path, outputRules(options)).file;
    } catch (const io::OutputRefused& e) {
        throw ExportError(path, e.what());
    }
}

void ExcelWrapper::CheckWorksheetSize(std::size_t rows, std::size_t columns,
                                      const std::string& path) {
    checkSize(rows, columns, path);
}

void ExcelWrapper::SaveDataTable(const DataTable& table, const std::string& path,
                                 const std::string& sheet) {
    SaveDataTable(table, path, sheet, SaveOptions{});
}

void ExcelWrapper::SaveDataTable(const DataTable& table, const std::string& path,
                                 const std::string& sheet, const SaveOptions& saveOptions) {
    SaveDataTables({{&table, sheet}}, path, saveOptions);
}

namespace {

// `pageSetups[i]`, when there is one, is how sheet i prints instead of the options' setup.
void saveSheets(const std::vector<std::pair<const SheetRows*, std::string>>& sheets,
                const std::string& path, const SaveOptions& saveOptions,
                const std::vector<std::optional<xlsx::PageSetup>>& pageSetups = {}) {
    if (sheets.empty()) throw ExportError(path, "no worksheet to write");
    std::vector<xlsx::SheetOptions> sheetOptions;
    for (const auto& [rows, name] : sheets) {
        checkSheetName(path, name);
        checkSize(rows->rowCount(), rows->columnCount(), path);
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        sheetOptions.push_back(sheetOptionsFor(*sheets[i].first, saveOptions, path));
        if (i < pageSetups.size() && pageSetups[i]) sheetOptions.back().pageSetup = pageSetups[i];
    }
    SaveTarget target(path, saveOptions);

    WorkbookWriter writer(target, path, saveOptions);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        writer.writeSheet(sheets[i].second, *sheets[i].first, std::move(sheetOptions[i]));
    }
    writer.finish();

    target.commit(saveOptions);
}

}  // namespace

void commitSave(std::unique_ptr<io::AtomicFile> file, const SaveOptions& options) {
    // The data must be on the disk before the name points to it, or a crash right after the
    // rename could leave an empty file where the old one was: a staged file is flushed with
    // the others before any of them is renamed.
    if (options.stageReplacements && options.sync == DiskSync::WhenReplacing &&
        file->replacesExisting()) {
        options.stageReplacements->add(std::move(file));
        return;
    }
    file->commit(options.sync == DiskSync::Always || file->replacesExisting());
}

void ExcelWrapper::SaveDataTables(const std::vector<SheetTable>& sheets, const std::string& path,
                                  const SaveOptions& saveOptions) {
    std::vector<TableRows> tables;
    tables.reserve(sheets.size());
    for (const SheetTable& s : sheets) tables.emplace_back(*s.table, s.dateTimeColumns);
    std::vector<std::pair<const SheetRows*, std::string>> views;
    std::vector<std::optional<xlsx::PageSetup>> pageSetups;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        views.emplace_back(&tables[i], sheets[i].name);
        pageSetups.push_back(sheets[i].pageSetup);
    }
    saveSheets(views, path, saveOptions, pageSetups);
}

void ExcelWrapper::SaveSheetRows(const SheetRows& rows, const std::string& path,
                                 const std::string& sheet, const SaveOptions& saveOptions) {
    const RememberedRows remembered(rows);
    saveSheets({{&remembered, sheet}}, path, saveOptions);
}

}  // namespace orvane
