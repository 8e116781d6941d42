#include "ExcelWrapper.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "CellNumber.h"
#include "io/AtomicFile.h"
#include "io/ErrnoText.h"
#include "text/Utf8.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::string withCount(std::size_t n) {
    // 1048576 -> "1,048,576": limits read better with group separators.
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Words for the user for an errno value met while creating, writing or renaming the file.
std::string reasonFor(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return "no permission to write there";
        case ENOENT:
            return "no such folder";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full (no space left on the device)";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "the path is a folder";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case ENAMETOOLONG:
            return "the file name is too long";
        case EFBIG:
            return "the file would be larger than the file system or the file size limit allows";
        case EMFILE:
        case ENFILE:
            return "too many open files";
        case EIO:
            return "input/output error on the device";
        default:
            return io::errnoText(err);
    }
}

// Length in characters (code points) of UTF-8 text; a byte that does not start a valid
// sequence counts as one character (it is written as U+FFFD).
std::size_t characterCount(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

bool isAsciiWithoutNul(std::string_view s) {
    for (unsigned char c : s) {
        if (c == 0 || c >= 0x80) return false;
    }
    return true;
}

// Copies text into out as a NUL-terminated C string of valid UTF-8: bytes that are not valid
// UTF-8, and NUL characters (which a C string cannot carry), become U+FFFD. XML, and so the
// workbook, can hold nothing else; the rest of the text is kept.
void toCellString(std::string_view text, std::string& out) {
    out.clear();
    if (isAsciiWithoutNul(text)) {
        out.append(text);
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        bool valid = false;
        const std::size_t len = text::utf8Sequence(p, end, valid);
        // Each byte of an ill-formed sequence is a U+FFFD of its own here.
        if (!valid || *p == 0) {
            out += text::kReplacement;
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), len);
            p += len;
        }
    }
}

void checkSheetName(const std::string& path, const std::string& sheet) {
    const auto fail = [&](const std::string& why) {
        throw ExportError(path, "the worksheet name \"" + sheet + "\" " + why);
    };
    if (sheet.empty()) fail("is empty");
    std::string valid;
    toCellString(sheet, valid);
    if (valid != sheet) fail("is not valid UTF-8 text");
    if (characterCount(sheet) > kWorksheetNameMaxLength) {
        fail("is longer than " + std::to_string(kWorksheetNameMaxLength) + " characters");
    }
    if (sheet.find_first_of("[]:*?/\\") != std::string::npos) {
        fail("holds one of the characters []:*?/\\ that a worksheet name cannot hold");
    }
    if (sheet.front() == '\'' || sheet.back() == '\'') {
        fail("begins or ends with an apostrophe");
    }
}

void checkSize(std::size_t rows, std::size_t columns, const std::string& path) {
    if (columns > kWorksheetMaxColumns) {
        throw ExportError(path, "the table has " + withCount(columns) +
                                    " columns; a worksheet holds at most " +
                                    withCount(kWorksheetMaxColumns) + " columns");
    }
    if (rows + 1 > kWorksheetMaxRows) {
        throw ExportError(path, "the table has " + withCount(rows) +
                                    " rows and a header row; a worksheet holds at most " +
                                    withCount(kWorksheetMaxRows) + " rows (" +
                                    withCount(kWorksheetMaxRows - 1) + " below the header)");
    }
}

// The thread uses the "C" locale while it lives: libxlsxwriter formats numbers with printf,
// which follows the thread's locale, and a decimal comma would corrupt the workbook.
class ClassicLocaleScope {
  public:
    ClassicLocaleScope() {
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (classic != static_cast<locale_t>(0)) previous_ = uselocale(classic);
    }
    ~ClassicLocaleScope() {
        if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
    }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

  private:
    locale_t previous_ = static_cast<locale_t>(0);
};

// Why a write failed, from errno when it says something, else from the free space left.
std::string writeFailureReason(int err, const std::string& folder, const std::string& detail) {
    if (err == ENOSPC || err == EDQUOT || err == EFBIG || err == EIO || err == EROFS ||
        err == EACCES || err == EPERM) {
        return reasonFor(err);
    }
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0) return reasonFor(ENOSPC);
    if (err != 0) return detail + " (" + reasonFor(err) + ")";
    return detail;
}

// Words for the user for a failed step of the atomic file the workbook is written to.
std::string reasonFor(const io::AtomicFileError& e, const std::string& folder) {
    if (e.step() == io::AtomicFileError::Step::Sync) {
        return writeFailureReason(e.error(), folder, "could not write the workbook");
    }
    return e.error() != 0 ? reasonFor(e.error()) : e.what();
}

// Where a workbook is saved: the path checked as a place for a new file, and the atomic file in
// its folder that the workbook is written to (see io::AtomicFile). A symbolic link stays and the
// file it points to is replaced. Every failure throws ExportError for the caller's path.
class SaveTarget {
  public:
    explicit SaveTarget(const std::string& path)
        : path_(path), checked_(check(path)), file_(create(path, checked_)) {}

    // The folder the workbook goes to (for the free space left after a failed write).
    const std::string& folder() const { return checked_.folder; }
    // The path under which the workbook is written until commit().
    const std::string& writePath() const { return file_.path(); }
    // Whether the save replaces an existing file.
    bool replacesExisting() const { return file_.replacesExisting(); }

    // Puts the complete workbook in the target's place; flushed to the disk first when `sync`.
    void commit(bool sync) {
        try {
            file_.commit(sync);
        } catch (const io::AtomicFileError& e) {
            throw ExportError(path_, reasonFor(e, checked_.folder));
        }
    }

  private:
    struct Checked {
        std::string target;  // the file to replace or create
        std::string folder;  // its folder
    };

    static Checked check(const std::string& path) {
        if (path.empty()) throw ExportError(path, "no file name given");
        Checked checked{io::saveTarget(path), {}};
        struct stat existing {};
        if (::stat(checked.target.c_str(), &existing) == 0) {
            if (S_ISDIR(existing.st_mode)) throw ExportError(path, reasonFor(EISDIR));
        } else if (errno != ENOENT) {
            throw ExportError(path, reasonFor(errno));
        }
        const fs::path targetPath(checked.target);
        const std::string name = targetPath.filename().string();
        if (name.empty() || name == "." || name == "..") {
            throw ExportError(path, reasonFor(EISDIR));
        }
        const fs::path parent = targetPath.parent_path();
        checked.folder = parent.empty() ? std::string(1, '.') : parent.string();
        struct stat folderStat {};
        if (::stat(checked.folder.c_str(), &folderStat) != 0) {
            throw ExportError(path, errno == ENOENT
                                        ? "the folder \"" + checked.folder + "\" does not exist"
                                        : reasonFor(errno));
        }
        if (!S_ISDIR(folderStat.st_mode)) {
            throw ExportError(path, "\"" + checked.folder + "\" is not a folder");
        }
        return checked;
    }

    static io::AtomicFile create(const std::string& path, const Checked& checked) {
        try {
            return io::AtomicFile(checked.target);
        } catch (const io::AtomicFileError& e) {
            throw ExportError(path, reasonFor(e, checked.folder));
        }
    }

    std::string path_;  // as the caller gave it, for messages
    Checked checked_;
    io::AtomicFile file_;
};

// Owns a workbook that has not been closed: discarding it frees it without writing anything.
class OpenWorkbook {
  public:
    explicit OpenWorkbook(lxw_workbook* wb) : wb_(wb) {}
    ~OpenWorkbook() {
        if (!wb_) return;
        // In constant-memory mode each worksheet streams into its own temporary file, which only
        // closing the workbook would close.
        lxw_worksheet* ws = nullptr;
        LXW_FOREACH_WORKSHEET(ws, wb_) {
            if (ws->optimize_tmpfile) {
                std::fclose(ws->optimize_tmpfile);
                ws->optimize_tmpfile = nullptr;
            }
        }
        lxw_workbook_free(wb_);
    }
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    lxw_workbook* get() const { return wb_; }
    // Closes the workbook, which writes the file and frees it whatever the outcome.
    lxw_error close() {
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        return workbook_close(wb);
    }

  private:
    lxw_workbook* wb_;
};

double columnWidth(std::size_t characters) {
    // Width in Excel's units (the width of a digit): the text plus a margin, within Excel's
    // limits and never narrower than the default column.
    return std::clamp(static_cast<double>(characters) + 2.0, 8.43, 255.0);
}

// Writes one table as the one worksheet of a workbook at a path, in the order header, rows,
// finish. The rows stream to the file as they are written (constant memory); each column
// becomes as wide as its widest cell. Throws ExportError for the caller's path.
class WorksheetWriter {
  public:
    WorksheetWriter(const SaveTarget& target, const std::string& path, const std::string& sheet,
                    const DataTable& table)
        : path_(path), folder_(target.folder()), widest_(table.columnCount(), 0) {
        // A sheet's XML above 4 GB needs the ZIP64 format; smaller files keep the plain format,
        // which every reader knows.
        const double estimatedXml =
            static_cast<double>(table.storageBytes()) +
            40.0 * static_cast<double>(table.rowCount() + 1) *
                static_cast<double>(std::max<std::size_t>(1, table.columnCount()));
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        std::string scratchFolder = folder_;  // the library's scratch files: same disk, unlinked
        options.tmpdir = scratchFolder.data();
        options.use_zip64 = estimatedXml > 3.5e9 ? LXW_TRUE : LXW_FALSE;

        errno = 0;
        workbook_.emplace(workbook_new_opt(target.writePath().c_str(), &options));
        if (!workbook_->get()) {
            throw ExportError(path_,
                              writeFailureReason(errno, folder_, "could not start the workbook"));
        }
        errno = 0;
        ws_ = workbook_add_worksheet(workbook_->get(), sheet.c_str());
        if (!ws_) {
            throw ExportError(path_,
                              writeFailureReason(errno, folder_, "could not create the worksheet"));
        }
        bold_ = workbook_add_format(workbook_->get());
        if (!bold_) throw ExportError(path_, "out of memory");
        format_set_bold(bold_);
    }

    // The column names, bold, as the first row, which stays visible when scrolling.
    void writeHeader(const DataTable& table) {
        const std::size_t columns = widest_.size();
        for (std::size_t c = 0; c < columns; ++c) writeText(0, c, table.columnName(c), bold_);
        if (columns > 0) worksheet_freeze_panes(ws_, 1, 0);
    }

    // The rows below the header: number text as numbers, other text as text, empty cells blank.
    void writeRows(const DataTable& table) {
        const std::size_t columns = widest_.size();
        const RegionalFormat& format = table.numberFormat();
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            const std::size_t width = std::min(columns, table.rowWidth(r));
            const std::size_t row = r + 1;
            for (std::size_t c = 0; c < width; ++c) {
                std::string_view text = table.cell(r, c);
                if (text.empty()) continue;
                if (std::optional<double> number = cellNumber(text, format)) {
                    widest_[c] = std::max(widest_[c], text.size());
                    check(worksheet_write_number(ws_, static_cast<lxw_row_t>(row),
                                                 static_cast<lxw_col_t>(c), *number, nullptr),
                          row, c);
                } else {
                    writeText(row, c, text, nullptr);
                }
            }
        }
    }

    // Sets the column widths and completes the workbook file.
    void finish() {
        for (std::size_t c = 0; c < widest_.size(); ++c) {
            check(worksheet_set_column(ws_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       columnWidth(widest_[c]), nullptr),
                  0, c);
        }
        // The rows streamed so far went through a buffered scratch file whose write errors the
        // library does not check; catch them here rather than write a workbook with rows missing.
        if (ws_->optimize_tmpfile) {
            errno = 0;
            if (std::fflush(ws_->optimize_tmpfile) != 0 || std::ferror(ws_->optimize_tmpfile)) {
                throw ExportError(
                    path_, writeFailureReason(errno, folder_, "could not write the worksheet"));
            }
        }
        errno = 0;
        lxw_error closed = workbook_->close();
        if (closed != LXW_NO_ERROR) {
            throw ExportError(path_, writeFailureReason(errno, folder_, lxw_strerror(closed)));
        }
    }

  private:
    void check(lxw_error err, std::size_t row, std::size_t col) const {
        if (err == LXW_NO_ERROR) return;
        throw ExportError(path_, "cannot write the cell at row " + std::to_string(row + 1) +
                                     ", column " + std::to_string(col + 1) + ": " +
                                     lxw_strerror(err));
    }

    void writeText(std::size_t row, std::size_t col, std::string_view text, lxw_format* format) {
        toCellString(text, cellText_);
        const std::size_t chars = characterCount(cellText_);
        if (chars > kCellMaxCharacters) {
            throw ExportError(path_, "the cell at row " + std::to_string(row + 1) + ", column " +
                                         std::to_string(col + 1) + " holds " + withCount(chars) +
                                         " characters; a worksheet cell holds at most " +
                                         withCount(kCellMaxCharacters));
        }
        widest_[col] = std::max(widest_[col], format ? chars + chars / 10 : chars);
        check(worksheet_write_string(ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                     cellText_.c_str(), format),
              row, col);
    }

    const std::string& path_;
    const std::string& folder_;
    ClassicLocaleScope classicLocale_;
    std::optional<OpenWorkbook> workbook_;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::vector<std::size_t> widest_;  // characters of the widest cell of each column
    std::string cellText_;
};

}  // namespace

// libxlsxwriter stamps each workbook's creation time through gmtime(), whose result lives in one
// static buffer of the C library: workbooks closed on several threads at once would overwrite
// each other's time while it is being formatted. This definition, which the dynamic linker
// prefers to the C library's for every caller in the process, gives each thread its own buffer
// and is otherwise the standard function.
extern "C" struct tm* gmtime(const time_t* timer) noexcept {
    thread_local struct tm result;
    return gmtime_r(timer, &result);
}

ExportError::ExportError(const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot save \"" + path + "\": " + reason), path_(path), reason_(reason) {}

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
    checkSheetName(path, sheet);
    checkSize(table.rowCount(), table.columnCount(), path);
    SaveTarget target(path);

    WorksheetWriter writer(target, path, sheet, table);
    writer.writeHeader(table);
    writer.writeRows(table);
    writer.finish();

    // The data must be on the disk before the name points to it, or a crash right after the
    // rename could leave an empty file where the old one was.
    target.commit(saveOptions.sync == DiskSync::Always || target.replacesExisting());
}

}  // namespace orvane
