#include "CsvFile.h"

#include "io/AtomicFile.h"
#include "io/ErrnoText.h"
#include "text/Utf8.h"

namespace orvane {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

std::string reasonFor(const io::AtomicFileError& e) {
    return e.error() != 0 ? io::errnoText(e.error()) : std::string(e.what());
}

}  // namespace

void appendCsvField(std::string_view text, std::string& out) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        text::appendSanitizedUtf8(text, out);
        return;
    }
    out += '"';
    std::string clean;
    text::appendSanitizedUtf8(text, clean);
    for (char c : clean) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void SaveCsv(const DataTable& table, const std::string& path, DiskSync sync) {
    SaveOptions options;
    options.sync = sync;
    SaveCsv(table, path, options);
}

void SaveCsv(const DataTable& table, const std::string& path, const SaveOptions& options) {
    const DiskSync sync = options.sync;
    const std::string target = ExcelWrapper::CheckedSaveTarget(path, options);
    try {
        io::AtomicFile file(target);
        std::string buffer;
        const std::size_t columns = table.columnCount();
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0) buffer += ',';
            appendCsvField(table.columnName(c), buffer);
        }
        buffer += "\r\n";
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            const std::size_t width = std::min(columns, table.rowWidth(r));
            for (std::size_t c = 0; c < columns; ++c) {
                if (c > 0) buffer += ',';
                if (c < width) appendCsvField(table.cell(r, c), buffer);
            }
            buffer += "\r\n";
            if (buffer.size() >= kFlushBytes) {
                file.write(buffer);
                buffer.clear();
            }
        }
        file.write(buffer);
        file.commit(sync == DiskSync::Always || file.replacesExisting());
    } catch (const io::AtomicFileError& e) {
        throw ExportError(path, reasonFor(e));
    } catch (const std::bad_alloc&) {
        throw ExportError(path, "out of memory");
    }
}

}  // namespace orvane
