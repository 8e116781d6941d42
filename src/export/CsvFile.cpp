/*
 * Turns tables and streamed rows into comma-separated text, for a file or for a string. Field text
 * passes through appendCsvField, which chooses between plain, quoted and formula-proof forms. The
 * savers write to an atomic file and hand it to commitSave as the last step, so a failure on the
 * way leaves the save uncommitted. SaveCsvRows makes its text on the worker pool when the source
 * can supply ranges, and row by row otherwise.
 */
#include "CsvFile.h"

#include "CellNumber.h"
#include "io/AtomicFile.h"
#include "io/SaveFailure.h"
#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"
#include "text/Utf8.h"

namespace orvane {

namespace {

// Checked after whole rows, so a piece can exceed this by up to one row.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
// Rows turned into text by one pool task: enough that a task outweighs waking a thread, few
// enough that the ranges in flight stay a few megabytes.
constexpr std::size_t kRowsPerRange = 4096;

// Pads a short row and drops cells past the last column: cells a and b under four columns give
// "a,b,,".
void appendCsvRow(const SheetRows::Row& row, std::size_t columns, const RegionalFormat& format,
                  std::string& out) {
    const std::size_t width = std::min(columns, row.size());
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) out += ',';
        if (c < width) appendCsvField(row[c], out, format);
    }
    out += "\r\n";
}

// `name` maps a column index to its name, which lets tables and row sources share this. Names are
// judged in the invariant format, not the table's.
template <class Names>
void appendCsvHeader(std::size_t columns, const Names& name, std::string& out) {
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) out += ',';
        appendCsvField(name(c), out);
    }
    out += "\r\n";
}

}  // namespace

namespace {

// Whether a spreadsheet program reading the field would evaluate it as a formula.
bool startsLikeAFormula(std::string_view text, const RegionalFormat& format) {
    if (text.empty()) return false;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            break;
        default:
            return false;
    }
    // The cheap test comes first and spares most negative numbers the conversion. "-1.5" passes as
    // a number, but "-2+3" does not, nor does "+5", since cellNumber accepts no leading plus.
    if (text == "-Infinity" || isPlainNumberText(text)) return false;
    return !cellNumber(text, format).has_value();
}

}  // namespace

namespace {

// `text` between double quotes, each quote doubled, after `lead` (inside the quotes).
void appendQuoted(std::string_view text, std::string_view lead, std::string& out) {
    out += '"';
    out += lead;
    // Cleaned into a separate string first, so that the quotes can be doubled while copying: a"b
    // becomes "a""b".
    std::string clean;
    text::appendSanitizedUtf8(text, clean);
    for (char c : clean) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

// The formula test has to come first, because "=1+1" holds none of the characters that call for
// quoting. With a decimal comma, "-40,2" is a number and gets no apostrophe, but its comma still
// gets it quoted.
void appendCsvField(std::string_view text, std::string& out, const RegionalFormat& format) {
    if (startsLikeAFormula(text, format)) {
        appendQuoted(text, "'", out);
    } else if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        text::appendSanitizedUtf8(text, out);
    } else {
        appendQuoted(text, "", out);
    }
}

void SaveCsv(const DataTable& table, const std::string& path, DiskSync sync) {
    SaveOptions options;
    options.sync = sync;
    SaveCsv(table, path, options);
}

namespace {

// Hands the CSV text of `table` to `write` in pieces of about kFlushBytes, in order.
template <class Write>
void writeCsvTable(const DataTable& table, Write write) {
    std::string buffer;
    const std::size_t columns = table.columnCount();
    appendCsvHeader(
        columns, [&](std::size_t c) { return table.columnName(c); }, buffer);
    // The row layout has to stay the same as in appendCsvRow, or SaveCsv and SaveCsvRows would
    // write different bytes for the same cells.
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const std::size_t width = std::min(columns, table.rowWidth(r));
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0) buffer += ',';
            if (c < width) appendCsvField(table.cell(r, c), buffer, table.numberFormat());
        }
        buffer += "\r\n";
        if (buffer.size() >= kFlushBytes) {
            write(buffer);
            buffer.clear();
        }
    }
    // Hands over what is left, which for a table without rows is just the header.
    write(buffer);
}

}  // namespace

void SaveCsv(const DataTable& table, const std::string& path, const SaveOptions& options) {
    try {
        // Held by pointer because commitSave takes ownership and may pass the file on to the
        // staged replacements instead of committing it here.
        auto file = std::make_unique<io::AtomicFile>(path, outputRules(options));
        writeCsvTable(table, [&](const std::string& piece) { file->write(piece); });
        commitSave(std::move(file), options);
    } catch (const io::AtomicFileError& e) {
        throw ExportError(path, io::saveFailureText(e));
    } catch (const std::bad_alloc&) {
        throw ExportError(path, "out of memory");
    }
}

std::string CsvText(const DataTable& table) {
    std::string text;
    writeCsvTable(table, [&](const std::string& piece) { text += piece; });
    return text;
}

void SaveCsvRows(const SheetRows& rows, const std::string& path, const SaveOptions& options) {
    try {
        auto owned = std::make_unique<io::AtomicFile>(path, outputRules(options));
        // The writing below goes through this reference; `owned` is given away only at the commit.
        io::AtomicFile& file = *owned;
        std::string buffer;
        const std::size_t columns = rows.columnCount();
        const RegionalFormat& format = rows.numberFormat();
        appendCsvHeader(
            columns, [&](std::size_t c) { return rows.columnName(c); }, buffer);
        const std::size_t count = rows.rowCount();
        run::WorkerPool& pool = run::WorkerPool::shared();
        // Rounded up: 4,096 rows make one range and 4,097 make two. A single range gains nothing
        // from the pool.
        const std::size_t ranges = (count + kRowsPerRange - 1) / kRowsPerRange;
        // A range made on the pool is handed back as its text; a source that can only make
        // its rows in order writes them here.
        bool inRanges = ranges > 1 && pool.threadCount() > 0;
        if (inRanges) {
            // An empty range visits no row; the call only asks whether the source can make ranges.
            inRanges = rows.forEachRowIn(0, 0, [](const SheetRows::Row&) {});
        }
        if (!inRanges) {
            rows.forEachRow([&](const SheetRows::Row& row) {
                appendCsvRow(row, columns, format, buffer);
                if (buffer.size() >= kFlushBytes) {
                    file.write(buffer);
                    buffer.clear();
                }
            });
        } else {
            // The header must be in the file before the first range. Clearing the buffer keeps the
            // final write below from repeating it.
            file.write(buffer);
            buffer.clear();
            // The first function can run on several threads at once, so it fills a string of its
            // own and the source must allow concurrent calls of forEachRowIn. Only the second
            // function touches the file, in range order.
            run::orderedParallel(
                &pool, ranges, pool.threadCount() + 1,
                [&](std::size_t i) {
                    std::string text;
                    const std::size_t first = i * kRowsPerRange;
                    // The last range may be short: of 5,000 rows, the second range covers 4,096 up
                    // to but not including 5,000.
                    rows.forEachRowIn(first, std::min(count, first + kRowsPerRange),
                                      [&](const SheetRows::Row& row) {
                                          appendCsvRow(row, columns, format, text);
                                      });
                    return text;
                },
                [&](std::size_t, std::string&& text) { file.write(text); });
        }
        // Writes the remaining rows of the row-by-row path; after the ranges the buffer is empty.
        file.write(buffer);
        commitSave(std::move(owned), options);
    } catch (const io::AtomicFileError& e) {
        throw ExportError(path, io::saveFailureText(e));
    } catch (const std::bad_alloc&) {
        throw ExportError(path, "out of memory");
    }
}

}  // namespace orvane
