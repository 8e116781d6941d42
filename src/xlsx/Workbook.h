#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Deflate.h"
#include "WriteError.h"

namespace orvane::run {
class WorkerPool;
}

namespace orvane::xlsx {

// How a text cell holds its text: in the cell itself, or as an index into one table of the
// workbook's distinct texts (smaller when the same texts repeat, but the table is kept in memory
// until the workbook closes).
enum class StringStorage { Inline, Shared };

// Printing a worksheet.
struct PageSetup {
    bool landscape = false;
    bool fitToWidth = false;       // all columns on the width of one page
    bool repeatHeaderRow = false;  // the first row on top of every page
    // The first `repeatColumns` columns at the left of every page (a sheet wider than a page
    // keeps its row names in view); 0: none.
    std::size_t repeatColumns = 0;
    // Only the first `printColumns` columns print, over every row written; 0: every column.
    std::size_t printColumns = 0;
    // Footer in the spreadsheet programs' code (&P page number, &N pages, &D date, && for &;
    // &L, &C, &R start the left, centre and right parts, centre when none is given); empty: none.
    std::string footer;
};

inline constexpr std::uint64_t kUnknownSize = std::numeric_limits<std::uint64_t>::max();

struct SheetOptions {
    bool freezeHeaderRow = false;  // the first row stays visible when scrolling
    // Width of each column from the first, in digits of the default font that fit between the
    // cell's margins (Excel's unit; 8.43 is the default); columns past the list keep the
    // default width.
    std::vector<double> columnWidths;
    bool autoFilter = false;  // filter buttons on the first row, over every column written
    std::optional<PageSetup> pageSetup;
    // An upper bound of the sheet's XML in bytes (sheetXmlBound helps), which decides before
    // anything is written whether the part needs ZIP64 sizes; unknown means it may.
    std::uint64_t maxXmlBytes = kUnknownSize;
};

struct DocumentProperties {
    std::string title;
    std::string subject;
    std::string comments;
    std::string creator;
};

struct WorkbookOptions {
    int level = kFastLevel;                         // kFastLevel, or a zlib level 2 to 9
    std::size_t chunkBytes = std::size_t{1} << 20;  // XML per deflate chunk
    run::WorkerPool* pool = nullptr;                // null: WorkerPool::shared()
    StringStorage strings = StringStorage::Inline;
    DocumentProperties properties;
    std::optional<std::time_t> created;  // stamps the file; default: now
};

enum class CellStyle { Normal, Bold };

class Workbook;

// The rows of a worksheet as XML: what a sheet and a piece of one write alike.
class CellWriter {
  public:
    virtual ~CellWriter() = default;
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    // Starts the next row; `skip` rows above it stay empty.
    void beginRow(std::uint64_t skip = 0);
    // Leaves the next `n` cells of the row blank.
    void skipCells(std::size_t n = 1);
    virtual void text(std::string_view text, CellStyle style = CellStyle::Normal) = 0;
    // A number cell. Not-a-number and infinities, which a cell cannot hold as numbers, are
    // written as the texts NaN, Infinity and -Infinity.
    void number(double value);
    // A date and time: `serial` days since 1899-12-30 (the spreadsheet programs' date serial,
    // the fraction the time of day), shown as "2024-06-28 11:41:00".
    void dateTime(double serial);
    // A number cell that shows `text` when it is the value in xsd:double form (the number text
    // the table holds, so that the value read back is the one shown), else `value` written
    // exactly.
    void number(double value, std::string_view text);
    // A number cell that shows `text`, which the caller has found to be a finite value in
    // xsd:double form (not checked again here; ExcelWrapper tests it with isPlainNumberText).
    void numberText(std::string_view text);
    // The same for the text that `write(at)` writes at `at` (room for `maxText` bytes) and
    // returns the end of, written in place with no copy; when `write` returns nullptr instead,
    // no cell is written and false is returned (a row not begun yet is begun either way).
    template <class Write>
    bool numberTextWith(std::size_t maxText, Write write) {
        char* const end = write(numberStart(maxText));
        if (end == nullptr) return false;
        numberEnd(end);
        return true;
    }

    std::uint64_t rowsWritten() const { return rows_; }

  protected:
    // Writes rows below `rowsBefore` rows (a row of them open when `rowOpen`).
    CellWriter(std::uint64_t rowsBefore, bool rowOpen) : rows_(rowsBefore), rowOpen_(rowOpen) {
        setRowDigits();
    }
    // After each row start and cell: the places a sheet may end a deflate chunk.
    virtual void checkpoint() = 0;
    // Room for `n` more bytes of XML at data_ + used_.
    char* room(std::size_t n) {
        if (capacity_ - used_ < n) grow(n);
        return data_ + used_;
    }
    // Makes data_ + used_ the start of at least `n` bytes of room, keeping what is written.
    virtual void grow(std::size_t n) = 0;
    // What room() gave is written up to `end`.
    void advance(const char* end) { used_ = static_cast<std::size_t>(end - data_); }
    void put(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void cellStart(std::string_view attributes);
    // A number cell up to its value, with room for `maxText` bytes of it after the returned
    // place; numberEnd(end of the value) completes it. Nothing is counted as written between.
    char* numberStart(std::size_t maxText);
    void numberEnd(char* valueEnd);
    void inlineText(std::string_view text, CellStyle style);
    // Writes ` r="C12"`, the reference of the next cell, at `out` (room for kMaxReference bytes);
    // returns its end.
    char* writeReference(char* out) const;
    void setRowDigits();

    // The longest reference attribute: ` r="`, the letters of any column, a row number, `"`.
    static constexpr std::size_t kMaxReference = 48;

    // data_[0, used_) is written, up to data_[capacity_) room (sized ahead so that a cell is
    // written with plain copies, without a check per piece).
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::uint64_t rows_ = 0;  // rows begun
    std::size_t column_ = 0;  // next cell of the current row
    std::size_t maxColumns_ = 0;
    bool rowOpen_ = false;
    // The number of the current row and the closing quote, for the cells' references.
    char rowDigits_[24] = {};
    std::size_t rowDigitsSize_ = 0;
};

// Rows written apart from their sheet, on any thread, then appended to it in order with
// Sheet::append: lets the XML of a big sheet be made on several threads at once. The sheet is
// then byte for byte what writing the same cells into it directly gives. Texts are inline.
class SheetPiece : public CellWriter {
  public:
    // Rows that follow the first `rowsBefore` rows of the sheet, the last of which is still
    // open when `rowOpen` (it is after a header row).
    SheetPiece(std::uint64_t rowsBefore, bool rowOpen);
    void text(std::string_view text, CellStyle style = CellStyle::Normal) override;

  private:
    friend class Sheet;
    void checkpoint() override;
    void grow(std::size_t n) override;
    // Calls out(bytes) for the XML [from, to) of the piece, in order.
    template <class Out>
    void forEachSpan(std::size_t from, std::size_t to, Out out) const;

    // The XML in blocks allocated as it grows, none filled ahead or copied when the next one
    // is taken: a piece holds about what it wrote, however many rows it has.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;  // of the last block: used_
    };
    std::vector<Block> blocks_;
    std::size_t before_ = 0;  // bytes in the blocks before the last
    std::uint64_t rowsBefore_;
    bool rowOpenBefore_;
    std::vector<std::size_t> checkpoints_;  // ends of the row starts and cells
};

// The worksheet being written: rows from the top, cells from the left, each once. Cells left
// out stay blank.
class Sheet : public CellWriter {
  public:
    void text(std::string_view text, CellStyle style = CellStyle::Normal) override;
    // Appends the rows of `piece`, which must follow the rows written so far (its rowsBefore
    // and rowOpen as this sheet is now; std::logic_error otherwise, and for a workbook of
    // shared strings).
    void append(const SheetPiece& piece);

  private:
    friend class Workbook;
    Sheet(Workbook& book, std::size_t index, SheetOptions options);
    void start();
    void checkpoint() override;
    void grow(std::size_t n) override;
    // Appends `bytes` after what is written, without filling room ahead.
    void appendBytes(std::string_view bytes);
    void flush();
    void finish();

    // The chunk being written: xml_ holds data_ (its first used_ bytes written).
    std::string xml_;

    Workbook& book_;
    std::size_t index_;
    SheetOptions options_;
    std::unique_ptr<ChunkedDeflater> deflater_;
};

// A workbook streamed into a file: worksheets one after the other (each finished when the next
// starts or the workbook closes), then the parts that describe them. Memory holds the deflate
// chunks in flight and, with shared strings, the distinct texts; not the sheets. Throws
// WriteError for every failure; a workbook that threw is to be discarded with its file.
class Workbook {
  public:
    // Writes into `fd`, a new seekable file open for writing, from offset 0; it stays the
    // caller's to sync and close.
    Workbook(int fd, WorkbookOptions options = {});
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Starts the next worksheet, named `name` (valid: see sheetNameProblem).
    Sheet& addSheet(const std::string& name, SheetOptions options = {});
    // Finishes the last sheet and writes the rest of the package; the file is then complete.
    void close();

  private:
    friend class Sheet;
    struct SheetInfo {
        std::string name;
        bool autoFilter = false;
        std::string filterRange;
        std::string printTitles;  // "'Name'!$A:$B,'Name'!$1:$1"; empty: none
        std::string printArea;    // "'Name'!$A$1:$K$201"; empty: the whole sheet
    };
    // `recurring`: a part that other workbooks are likely to hold word for word.
    void writePart(const std::string& name, std::string&& xml, bool recurring);
    std::uint32_t sharedIndex(std::string_view text);
    std::string contentTypes() const;
    std::string workbookXml() const;
    std::string workbookRels() const;
    std::string coreProperties() const;
    std::string appProperties() const;

    struct State;
    std::unique_ptr<State> state_;
};

// Why `name` cannot name a worksheet ("is empty", "is longer than 31 characters", ...), or
// nothing when it can.
std::optional<std::string> sheetNameProblem(std::string_view name);

// An upper bound of the XML of a sheet of `rows` rows and `cells` cells whose texts add up to
// `textBytes` bytes, for SheetOptions::maxXmlBytes.
std::uint64_t sheetXmlBound(std::uint64_t rows, std::uint64_t cells, std::uint64_t textBytes);

}  // namespace orvane::xlsx
