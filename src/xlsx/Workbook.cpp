/*
 * Writes an XLSX workbook as a stream, so that a sheet need not be held whole in memory. Cell
 * methods append XML to a buffer, Sheet hands that to its deflater at the first checkpoint past
 * the chunk size, and the deflated bytes go into the open ZIP entry. A SheetPiece collects rows
 * apart from the sheet, and Sheet::append joins them with the chunk ends that direct writing would
 * have given. One sheet is open at a time: addSheet finishes the one before, and close finishes
 * the last and then writes the parts that describe them all.
 */
#include "Workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "XmlText.h"
#include "ZipWriter.h"
#include "run/WorkerPool.h"
#include "text/Ascii.h"

namespace orvane::xlsx {

namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::size_t kMaxSheetNameLength = 31;

// A 64-bit value has at most 20 digits, so to_chars cannot run out of the 24 and its error code is
// ignored.
void appendNumber(std::string& out, std::uint64_t v) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    (void)ec;
    out.append(digits, end);
}

// A sheet name quoted for a formula reference: 'Name' with apostrophes doubled.
std::string quotedSheetName(std::string_view name) {
    // Quoting every name spares deciding which ones need it: Q1's becomes 'Q1''s' and Data becomes
    // 'Data'.
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// Readers may drop white space at the ends of a text element that is not marked to preserve it.
// The test for empty comes first because front() and back() need a character.
bool needsPreserve(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (space(text.front()) || space(text.back()));
}

void appendTextElement(std::string& out, std::string_view text) {
    out += needsPreserve(text) ? "<t xml:space=\"preserve\">" : "<t>";
    appendXmlText(out, text);
    out += "</t>";
}

// The width a column is stored with for `characters` digits of the default font (7 pixels
// each at 11 points) to show: the text plus the cell's 5 pixels of padding, in 1/256 steps.
double storedWidth(double characters) {
    // Ten characters give 70 pixels plus 5, and 75 / 7 * 256 = 2742.86 is cut to 2742, so the
    // stored width is 2742 / 256 = 10.7109375. Zero and negative widths give 0, with no padding
    // added.
    characters = std::clamp(characters, 0.0, 255.0);
    if (characters <= 0) return 0;
    const double pixels = std::floor(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

// Formats in UTC, as the closing Z says, whatever the machine's time zone. The tm fields count
// years from 1900 and months from 0, hence the two additions: time 0 gives 1970-01-01T00:00:00Z.
std::string w3cdtf(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

}  // namespace

// What has to outlive a single sheet. The order of the members matters: created is initialised
// from options and zip from created, and current is destroyed before the zip that its deflater's
// sink refers to.
struct Workbook::State {
    State(int fd, WorkbookOptions o)
        : options(std::move(o)),
          created(options.created ? *options.created : std::time(nullptr)),
          zip(fd, created) {
        // A null pool means the process-wide pool here, unlike in DeflateSettings, where null
        // means the calling thread.
        if (!options.pool) options.pool = &run::WorkerPool::shared();
    }
    WorkbookOptions options;
    // One time for both the ZIP writer and the core properties. A caller that sets it in the
    // options keeps the clock out of the file.
    std::time_t created;
    ZipWriter zip;
    std::vector<SheetInfo> sheets;
    std::unique_ptr<Sheet> current;
    // stringIndex holds views into these strings, so they must not move when more are added. A
    // deque keeps its elements in place when it grows at the end; a vector would leave the views
    // dangling.
    std::deque<std::string> strings;
    std::unordered_map<std::string_view, std::uint32_t> stringIndex;
    // Counts every use of a shared text, repeats included, while strings.size() counts the
    // distinct ones.
    std::uint64_t stringRefs = 0;
    std::uint64_t stringBytes = 0;
    bool closed = false;

    DeflateSettings deflate() const {
        return DeflateSettings{options.level, options.chunkBytes, options.pool};
    }
};

// Returns the end of a sentence that addSheet begins with the quoted name, or nothing when the
// name can be used. The empty name is ruled out first because front() and back() need a character,
// and the encoding is checked before characters are counted.
std::optional<std::string> sheetNameProblem(std::string_view name) {
    if (name.empty()) return "is empty";
    if (!isValidUtf8(name)) return "is not valid UTF-8 text";
    if (characterCount(name) > kMaxSheetNameLength) {
        return "is longer than " + std::to_string(kMaxSheetNameLength) + " characters";
    }
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos) {
        return "holds one of the characters []:*?/\\ that a worksheet name cannot hold";
    }
    if (name.front() == '\'' || name.back() == '\'') return "begins or ends with an apostrophe";
    for (unsigned char c : name) {
        if (c < 0x20) return "holds a control character";
    }
    return std::nullopt;
}

// Gives a size to decide on ZIP64 with before anything is written. For example, 1,000 rows of 12
// cells with 50,000 bytes of text give 350,000 + 768,000 + 48,000 + 16,384 = 1,182,384 bytes.
std::uint64_t sheetXmlBound(std::uint64_t rows, std::uint64_t cells, std::uint64_t textBytes) {
    // A text byte grows to at most 7 (a control character as _x001F_); a cell adds its
    // reference and tags, a row its tags and number; the rest is the fixed head and tail.
    return 7 * textBytes + 64 * cells + 48 * rows + 16384;
}

// ---- Sheet ----

Sheet::Sheet(Workbook& book, std::size_t index, SheetOptions options)
    : CellWriter(0, false), book_(book), index_(index), options_(std::move(options)) {}

// Opens the sheet's ZIP entry and buffers the XML that comes before the first row. addSheet calls
// it once, right after construction; writing cells relies on the deflater made here.
void Sheet::start() {
    Workbook::State& st = *book_.state_;
    const DeflateSettings settings = st.deflate();
    // beginEntry has to be told about ZIP64 before the size is known, so the choice rests on an
    // upper bound. An unknown size is passed on as it is, outside the bound's arithmetic.
    const std::uint64_t bound =
        options_.maxXmlBytes == kUnknownSize
            ? kUnknownSize
            : ChunkedDeflater::bound(options_.maxXmlBytes, settings.chunkBytes);
    const bool zip64 = bound >= 0xFFFFFFFFull;
    st.zip.beginEntry("xl/worksheets/sheet" + std::to_string(index_ + 1) + ".xml", zip64);
    ZipWriter& zip = st.zip;
    deflater_ = std::make_unique<ChunkedDeflater>(
        settings, [&zip](std::string_view bytes) { zip.write(bytes); });

    // The schema fixes the order of a worksheet's elements: sheetPr, sheetViews, sheetFormatPr,
    // cols and sheetData here, then autoFilter, pageMargins, pageSetup and headerFooter in
    // finish(). A new element has to go in its own place, or Excel may refuse the sheet.
    std::string head(kXmlDeclaration);
    head += "<worksheet xmlns=\"";
    head += kMainNs;
    head += "\" xmlns:r=\"";
    head += kRelNs;
    head += "\">";
    // Switches on the fitToWidth that finish() writes into pageSetup, which has no effect without
    // this, so both must test the same option.
    if (options_.pageSetup && options_.pageSetup->fitToWidth) {
        head += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    }
    head += "<sheetViews><sheetView workbookViewId=\"0\"";
    // In step with activeTab 0 in workbookXml. Several selected sheets would open as a group, in
    // which an edit to one changes the others.
    if (index_ == 0) head += " tabSelected=\"1\"";
    if (options_.freezeHeaderRow) {
        head +=
            "><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
            "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/></sheetView>";
    } else {
        head += "/>";
    }
    head += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!options_.columnWidths.empty()) {
        head += "<cols>";
        // Index 0 is column A, while min and max count columns from 1.
        for (std::size_t c = 0; c < options_.columnWidths.size(); ++c) {
            head += "<col min=\"";
            appendNumber(head, c + 1);
            head += "\" max=\"";
            appendNumber(head, c + 1);
            head += "\" width=\"";
            char w[32];
            const double width = storedWidth(options_.columnWidths[c]);
            const auto [end, ec] = std::to_chars(w, w + sizeof w, width);
            (void)ec;
            head.append(w, end);
            head += "\" customWidth=\"1\"/>";
        }
        head += "</cols>";
    }
    head += "<sheetData>";
    put(head);
}

// Makes room for n more bytes behind used_ and keeps those already written. The size of xml_ is
// the room and not the text: used_ alone says how much is real, so xml_ is cut back to used_
// before it is appended to or handed on.
void Sheet::grow(std::size_t n) {
    // The room reserved for a chunk is filled at once; beyond it, doubling keeps the zero fill of
    // resize() and the copies within twice the bytes written.
    constexpr std::size_t kFirstRoom = 16384;
    xml_.resize(used_ + n <= xml_.capacity() ? xml_.capacity()
                                             : std::max({used_ + n, 2 * xml_.size(), kFirstRoom}));
    data_ = xml_.data();
    capacity_ = xml_.size();
}

// Copies ready bytes in behind the text written so far. Setting capacity_ equal to used_ leaves no
// free room, so a cell written directly afterwards has to grow the buffer first.
void Sheet::appendBytes(std::string_view bytes) {
    xml_.resize(used_);
    xml_.append(bytes);
    data_ = xml_.data();
    used_ = capacity_ = xml_.size();
}

// Called after a complete row start or cell, so a chunk ends there and can pass chunkBytes by part
// of a cell. It may replace the buffer, so a pointer into it must not be used after this call.
void Sheet::checkpoint() {
    if (used_ >= deflater_->settings().chunkBytes) flush();
}

void Sheet::flush() {
    // The spare room holds zero bytes, which would otherwise end up in the sheet.
    xml_.resize(used_);
    deflater_->add(std::move(xml_));
    // More rows follow: the next chunk gets its full room at once, filled only when cells are
    // written into it here (pieces appended copy into it without).
    xml_ = std::string();
    xml_.reserve(deflater_->settings().chunkBytes + 65536);
    data_ = xml_.data();
    // With no room on record, the next cell goes through grow(), which extends the string over the
    // capacity reserved above without moving it.
    capacity_ = 0;
    used_ = 0;
}

namespace {

// Writes the decimal digits of v at `out`; returns their end.
char* writeNumber(char* out, std::uint64_t v) { return std::to_chars(out, out + 20, v).ptr; }

// N counts the literal's closing null, which is not copied.
template <std::size_t N>
char* writeLiteral(char* out, const char (&literal)[N]) {
    std::memcpy(out, literal, N - 1);
    return out + (N - 1);
}

}  // namespace

// Keeps the row number as text, with the quote that follows it, so that the cells of a row copy it
// instead of formatting it again. It has to run whenever rows_ changes, or references would name
// the old row.
void CellWriter::setRowDigits() {
    char* end = std::to_chars(rowDigits_, rowDigits_ + 20, rows_).ptr;
    *end++ = '"';
    rowDigitsSize_ = static_cast<std::size_t>(end - rowDigits_);
}

char* CellWriter::writeReference(char* out) const {
    out = writeLiteral(out, " r=\"");
    // Column letters: bijective base 26 (three for the 16,384 columns of a sheet).
    char letters[16];
    // Letters come out last one first. Column index 27 starts as c = 28: 27 % 26 = 1 gives B, then
    // c = 27 / 26 = 1 gives A, which reversed reads AB.
    int n = 0;
    for (std::size_t c = column_ + 1; c > 0; c = (c - 1) / 26) {
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    }
    while (n > 0) *out++ = letters[--n];
    std::memcpy(out, rowDigits_, rowDigitsSize_);
    return out + rowDigitsSize_;
}

// rows_ is the number of the open row, counted from 1: with rows_ at 5, a skip of 2 opens row 8,
// and rows 6 and 7 are not written at all. The row before is closed here because nothing marks its
// end earlier.
void CellWriter::beginRow(std::uint64_t skip) {
    char* p = room(32);
    if (rowOpen_) p = writeLiteral(p, "</row>");
    rows_ += skip + 1;
    column_ = 0;
    setRowDigits();
    p = writeLiteral(p, "<row r=\"");
    std::memcpy(p, rowDigits_, rowDigitsSize_);
    p = writeLiteral(p + rowDigitsSize_, ">");
    advance(p);
    rowOpen_ = true;
    checkpoint();
}

// Writes nothing: the gap shows in the next cell's reference. The row must be open already, since
// beginRow sets column_ back to 0. Cells skipped at the end of a row do not count towards
// maxColumns_.
void CellWriter::skipCells(std::size_t n) { column_ += n; }

// Writes the opening tag and moves on one column; the caller adds the value and the closing tag.
// The attributes go in unescaped and have to start with a space.
void CellWriter::cellStart(std::string_view attributes) {
    if (!rowOpen_) beginRow();
    // Every cell says where it is: some readers count a cell without a reference on from the
    // previous one, others do not place it at all.
    char* p = room(kMaxReference + 4);
    p = writeReference(writeLiteral(p, "<c"));
    advance(p);
    put(attributes);
    put(">");
    ++column_;
    if (column_ > maxColumns_) maxColumns_ = column_;
}

// The cell carries its own text and needs nothing from the workbook, which is why a SheetPiece can
// use it too. The room covers the largest growth by escaping, plus 64 bytes for tags that take at
// most 41.
void CellWriter::inlineText(std::string_view text, CellStyle style) {
    cellStart(style == CellStyle::Bold ? " s=\"1\" t=\"inlineStr\"" : " t=\"inlineStr\"");
    char* p = room(kXmlTextGrowth * text.size() + 64);
    p = needsPreserve(text) ? writeLiteral(p, "<is><t xml:space=\"preserve\">")
                            : writeLiteral(p, "<is><t>");
    p = writeXmlText(p, text);
    p = writeLiteral(p, "</t></is></c>");
    advance(p);
    checkpoint();
}

void Sheet::text(std::string_view text, CellStyle style) {
    if (book_.state_->options.strings == StringStorage::Inline) {
        inlineText(text, style);
        return;
    }
    // The style number is a position in the cellXfs list of stylesXml: 0 plain, 1 bold, 2 date and
    // time. Reordering that list changes how cells look.
    cellStart(style == CellStyle::Bold ? " s=\"1\" t=\"s\"" : " t=\"s\"");
    char* p = room(32);
    p = writeLiteral(p, "<v>");
    p = writeNumber(p, book_.sharedIndex(text));
    p = writeLiteral(p, "</v></c>");
    advance(p);
    checkpoint();
}

// A number cell cannot hold NaN or an infinity, so these are written as words in a text cell.
void CellWriter::number(double value) {
    if (!std::isfinite(value)) {
        text(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    cellStart("");
    char* p = room(48);
    p = writeLiteral(p, "<v>");
    // to_chars gives the shortest digits that read back as the same double, at most 24 characters.
    // The comparison turns -0.0 into 0.0, which would otherwise be written as -0.
    p = std::to_chars(p, p + 32, value == 0 ? 0.0 : value).ptr;
    p = writeLiteral(p, "</v></c>");
    advance(p);
    checkpoint();
}

// The cell stays a plain number, and style 2 alone makes it show as a date and time. Whole numbers
// are days, so a serial larger by 0.25 is six hours later.
void CellWriter::dateTime(double serial) {
    if (!std::isfinite(serial)) {
        number(serial);
        return;
    }
    cellStart(" s=\"2\"");
    char* p = room(48);
    p = writeLiteral(p, "<v>");
    p = std::to_chars(p, p + 32, serial).ptr;
    p = writeLiteral(p, "</v></c>");
    advance(p);
    checkpoint();
}

// Keeps the digits as they were given: 1.50 stays 1.50, where the double alone would be written as
// 1.5. The value serves to catch what is not finite, and stands in when the text is not accepted
// as a number.
void CellWriter::number(double value, std::string_view text) {
    if (!std::isfinite(value) || !isXsdDouble(text)) {
        number(value);
        return;
    }
    numberText(text);
}

// Starts a number cell and returns where its value goes. The room includes the closing tags, since
// the fixed text takes 14 of the 16 spare bytes. The caller writes at most maxText bytes there and
// then calls numberEnd, with no other write between.
char* CellWriter::numberStart(std::size_t maxText) {
    if (!rowOpen_) beginRow();
    // The common cell, in one piece.
    char* p = room(maxText + kMaxReference + 16);
    p = writeReference(writeLiteral(p, "<c"));
    return writeLiteral(p, "><v>");
}

// valueEnd points just behind the value's last byte. Until this call the cell is not counted in
// used_, so without it the next write would go over the cell.
void CellWriter::numberEnd(char* valueEnd) {
    advance(writeLiteral(valueEnd, "</v></c>"));
    ++column_;
    if (column_ > maxColumns_) maxColumns_ = column_;
    checkpoint();
}

// Copies the text without escaping, so it has to be a valid number already.
void CellWriter::numberText(std::string_view text) {
    char* p = numberStart(text.size());
    std::memcpy(p, text.data(), text.size());
    numberEnd(p + text.size());
}

// The two arguments say where the piece will be joined: its rows are numbered on from rowsBefore,
// and with rowOpen true its first beginRow closes a row that the sheet opened.
SheetPiece::SheetPiece(std::uint64_t rowsBefore, bool rowOpen)
    : CellWriter(rowsBefore, rowOpen), rowsBefore_(rowsBefore), rowOpenBefore_(rowOpen) {}

// A piece has no workbook to ask for shared indexes, so its texts are always inline.
void SheetPiece::text(std::string_view text, CellStyle style) { inlineText(text, style); }

// Notes an offset at which a chunk may end. How full the sheet's chunk will be is not known before
// the piece is joined, so nothing is cut here.
void SheetPiece::checkpoint() { checkpoints_.push_back(before_ + used_); }

// Starts another block instead of enlarging the last, so bytes already written are not copied. The
// old block's used size is recorded to leave out its unfilled end, and before_ becomes the offset
// of the new block's first byte.
void SheetPiece::grow(std::size_t n) {
    // About a ninth of what 1,024 rows of 18 numbers take: little is left unused at the end,
    // and a block is not so small that taking the next one costs.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    if (!blocks_.empty()) {
        blocks_.back().used = used_;
        before_ += used_;
    }
    // A request has to fit in one stretch, so one larger than kBlockBytes gets a block of its own
    // size.
    const std::size_t size = std::max(kBlockBytes, n);
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), 0});
    data_ = blocks_.back().bytes.get();
    capacity_ = size;
    used_ = 0;
}

// Passes the bytes from offset from up to, but not including, to, one call per block touched. With
// blocks of 65,000 and 3,000 used bytes, the range 64,000 to 66,000 gives the last 1,000 bytes of
// the first block and the first 1,000 of the second.
template <class Out>
void SheetPiece::forEachSpan(std::size_t from, std::size_t to, Out out) const {
    std::size_t base = 0;
    for (std::size_t b = 0; b < blocks_.size() && base < to; ++b) {
        // The last block's own count is filled in when the next block starts, so until then used_
        // holds it.
        const std::size_t used = b + 1 == blocks_.size() ? used_ : blocks_[b].used;
        const std::size_t first = std::max(from, base);
        const std::size_t last = std::min(to, base + used);
        if (first < last)
            out(std::string_view(blocks_[b].bytes.get() + (first - base), last - first));
        base += used;
    }
}

// Joins a piece that was begun with exactly the row count and open row the sheet has now. Pieces
// made side by side therefore have to be appended in row order; one out of order throws before
// anything is copied.
void Sheet::append(const SheetPiece& piece) {
    if (book_.state_->options.strings != StringStorage::Inline) {
        throw std::logic_error("sheet pieces hold their texts inline");
    }
    if (piece.rowsBefore_ != rows_ || piece.rowOpenBefore_ != rowOpen_) {
        throw std::logic_error("a sheet piece does not follow the rows written");
    }
    // The chunks end where writing the cells here would have ended them: at the first row
    // start or cell that fills the chunk.
    const std::size_t chunkBytes = deflater_->settings().chunkBytes;
    const std::vector<std::size_t>& marks = piece.checkpoints_;
    auto next = marks.begin();
    std::size_t at = 0;
    for (;;) {
        // With chunks of 1,000 bytes, used_ at 300 and marks at 650, 720 and 1,900, 700 bytes are
        // needed: the mark at 720 ends a chunk of 1,020 bytes. From there 1,000 more are needed,
        // so the next end is 1,900. A chunk already full ends at the next mark.
        const std::size_t needed = used_ < chunkBytes ? chunkBytes - used_ : 1;
        next = std::lower_bound(next, marks.end(), at + needed);
        if (next == marks.end()) break;
        piece.forEachSpan(at, *next, [this](std::string_view bytes) { appendBytes(bytes); });
        at = *next;
        flush();
    }
    // What follows the last cut stays in the buffer and starts the chunk that later rows fill.
    piece.forEachSpan(at, piece.before_ + piece.used_,
                      [this](std::string_view bytes) { appendBytes(bytes); });
    // The sheet goes on as if it had written the rows itself, so a cell added now lands in the
    // piece's last row. The cached row digits have to be renewed for its reference.
    rows_ = piece.rows_;
    column_ = piece.column_;
    setRowDigits();
    maxColumns_ = std::max(maxColumns_, piece.maxColumns_);
    rowOpen_ = piece.rowOpen_;
}

namespace {

// The print titles and the print area of `page` on the sheet `name` of `rows` rows, as the
// workbook's defined names hold them ("" for none).
std::pair<std::string, std::string> printRanges(const std::string& name, const PageSetup& page,
                                                std::uint64_t rows) {
    // For a sheet named Data, two repeated columns and the header row give
    // 'Data'!$A:$B,'Data'!$1:$1, and five print columns over 40 rows give 'Data'!$A$1:$E$40. A
    // sheet without rows counts as one row, since row 0 does not exist.
    const std::string sheet = quotedSheetName(name) + "!";
    std::string titles;
    if (page.repeatColumns > 0) {
        titles = sheet + "$A:$";
        appendColumnName(titles, page.repeatColumns - 1);
    }
    if (page.repeatHeaderRow) {
        if (!titles.empty()) titles += ',';
        titles += sheet + "$1:$1";
    }
    std::string area;
    if (page.printColumns > 0) {
        area = sheet + "$A$1:$";
        appendColumnName(area, page.printColumns - 1);
        area += '$';
        appendNumber(area, std::max<std::uint64_t>(rows, 1));
    }
    return {std::move(titles), std::move(area)};
}

}  // namespace

// Ends the XML, flushes the last chunk and closes the ZIP entry. The filter and print ranges are
// settled here because they need the final row and column counts, and are left in SheetInfo for
// workbookXml to read after the sheet is gone.
void Sheet::finish() {
    Workbook::State& st = *book_.state_;
    std::string tail;
    if (rowOpen_) tail += "</row>";
    rowOpen_ = false;
    tail += "</sheetData>";
    Workbook::SheetInfo& info = st.sheets[index_];
    // A sheet without cells has no range to filter. The range is kept in two forms: relative for
    // the sheet's own element and absolute for the hidden defined name that workbookXml writes.
    if (options_.autoFilter && maxColumns_ > 0) {
        std::string range = "A1:";
        appendCellReference(range, std::max<std::uint64_t>(rows_, 1) - 1, maxColumns_ - 1);
        tail += "<autoFilter ref=\"";
        tail += range;
        tail += "\"/>";
        info.autoFilter = true;
        info.filterRange = "$A$1:$";
        appendColumnName(info.filterRange, maxColumns_ - 1);
        info.filterRange += '$';
        appendNumber(info.filterRange, std::max<std::uint64_t>(rows_, 1));
    }
    if (options_.pageSetup) {
        const PageSetup& page = *options_.pageSetup;
        tail +=
            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/><pageSetup";
        // A height of 0 lets the rows run over as many pages as they need while the width is held
        // to one.
        if (page.fitToWidth) tail += " fitToWidth=\"1\" fitToHeight=\"0\"";
        tail += page.landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
        if (!page.footer.empty()) {
            tail += "<headerFooter><oddFooter>";
            // Text before any section code is centred; say so for readers that need the code.
            const std::string_view f = page.footer;
            // A footer such as &P starts with a code that is not a section, so it gets the centre
            // code in front; &LPage is left as it is. The added code is already escaped, because
            // only the footer itself passes through appendXmlText.
            const bool sectioned =
                f.size() >= 2 && f[0] == '&' && (f[1] == 'L' || f[1] == 'C' || f[1] == 'R');
            if (!sectioned) tail += "&amp;C";
            appendXmlText(tail, page.footer);
            tail += "</oddFooter></headerFooter>";
        }
        std::tie(info.printTitles, info.printArea) = printRanges(info.name, page, rows_);
    }
    tail += "</worksheet>";
    put(tail);
    xml_.resize(used_);
    deflater_->finish(std::move(xml_));
    // The checksum and byte count cover the uncompressed XML and are complete only once the
    // deflater has finished, so endEntry has to follow it.
    st.zip.endEntry(deflater_->crc(), deflater_->inputBytes());
    deflater_.reset();
}

// ---- Workbook ----

Workbook::Workbook(int fd, WorkbookOptions options)
    : state_(std::make_unique<State>(fd, std::move(options))) {}

// Defined here, where State is a complete type. It does not call close(), so a workbook destroyed
// without that call lacks the parts that close() writes.
Workbook::~Workbook() = default;

// Starts the next sheet and returns it. The reference lasts until the next addSheet or close(),
// which destroy the sheet it names.
Sheet& Workbook::addSheet(const std::string& name, SheetOptions options) {
    if (state_->closed) throw std::logic_error("the workbook is closed");
    // The name is checked before the open sheet is finished, so a refused name leaves that sheet
    // open for more rows.
    if (std::optional<std::string> problem = sheetNameProblem(name)) {
        throw WriteError("the worksheet name \"" + name + "\" " + *problem, 0);
    }
    for (const SheetInfo& s : state_->sheets) {
        if (s.name == name) throw WriteError("two worksheets are named \"" + name + "\"", 0);
    }
    if (state_->current) {
        state_->current->finish();
        state_->current.reset();
    }
    // The entry goes in before the sheet is made, because the sheet finds its name and its file
    // number by this index.
    state_->sheets.push_back(SheetInfo{name, false, {}, {}, {}});
    state_->current.reset(new Sheet(*this, state_->sheets.size() - 1, std::move(options)));
    state_->current->start();
    return *state_->current;
}

// Gives equal texts the same index, numbered by first use: a, b, a give 0, 1, 0, with three
// references and two strings. An index is the text's position in the shared strings part, so the
// order of strings must not change.
std::uint32_t Workbook::sharedIndex(std::string_view text) {
    ++state_->stringRefs;
    auto found = state_->stringIndex.find(text);
    if (found != state_->stringIndex.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(state_->strings.size());
    state_->strings.emplace_back(text);
    state_->stringBytes += text.size();
    // The key is a view of the stored copy and not of the argument, whose bytes may be gone after
    // the call.
    state_->stringIndex.emplace(state_->strings.back(), index);
    return index;
}

namespace {

// The small parts that workbook after workbook holds word for word (the styles, the
// relationships, the workbook part of a sheet named alike), deflated once per process and level:
// deflating a part of a few hundred bytes costs as much as setting zlib up for it.
class DeflatedParts {
  public:
    struct Part {
        std::string bytes;
        std::uint32_t crc = 0;
    };
    static constexpr std::size_t kMaxPartBytes = 4096;
    static constexpr std::size_t kMaxParts = 64;

    static DeflatedParts& shared() {
        static DeflatedParts parts;
        return parts;
    }
    // Returns a copy, so that the caller writes it to its file without holding the lock.
    std::optional<Part> find(int level, const std::string& xml) {
        std::lock_guard lock(mutex_);
        const auto found = parts_.find({level, xml});
        if (found == parts_.end()) return std::nullopt;
        return found->second;
    }
    // Keeps `part` unless the cache is full (parts of ever new names then go uncached).
    void keep(int level, const std::string& xml, Part part) {
        std::lock_guard lock(mutex_);
        // Two threads can both miss and deflate the same part; emplace then keeps the first
        // result, and both hold the same bytes. With the limits on count and size, memory stays
        // bounded however many workbooks are written.
        if (parts_.size() < kMaxParts) parts_.emplace(std::make_pair(level, xml), std::move(part));
    }

  private:
    std::mutex mutex_;
    // The key is the level with the whole XML, so a changed name or option misses instead of
    // finding an older part.
    std::map<std::pair<int, std::string>, Part> parts_;
};

}  // namespace

// Writes one complete part as a ZIP entry. recurring is for parts likely to be the same in other
// workbooks; a part that differs each time would fill the cache with entries nobody asks for
// again.
void Workbook::writePart(const std::string& name, std::string&& xml, bool recurring) {
    State& st = *state_;
    const bool cached = recurring && xml.size() <= DeflatedParts::kMaxPartBytes;
    if (cached) {
        if (std::optional<DeflatedParts::Part> part =
                DeflatedParts::shared().find(st.options.level, xml)) {
            st.zip.beginEntry(name, false);
            st.zip.write(part->bytes);
            st.zip.endEntry(part->crc, xml.size());
            return;
        }
    }
    // The limit is about half of what 32 bits hold, which leaves room for data that deflating
    // makes longer.
    st.zip.beginEntry(name, xml.size() >= 0x7FFFFFFFull);
    DeflateSettings settings = st.deflate();
    // Small parts are deflated here: handing them to the pool costs more than it saves.
    if (xml.size() < settings.chunkBytes) settings.pool = nullptr;
    std::string deflated;
    ChunkedDeflater deflater(settings, [&](std::string_view bytes) {
        if (cached) deflated.append(bytes);
        st.zip.write(bytes);
    });
    if (!cached) {
        deflater.finish(std::move(xml));
    } else {
        // The deflater gets a copy because the XML is still needed as the cache key.
        deflater.finish(std::string(xml));
        DeflatedParts::shared().keep(st.options.level, xml,
                                     DeflatedParts::Part{std::move(deflated), deflater.crc()});
    }
    st.zip.endEntry(deflater.crc(), deflater.inputBytes());
}

std::string Workbook::contentTypes() const {
    std::string x(kXmlDeclaration);
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 0; i < state_->sheets.size(); ++i) {
        x += "<Override PartName=\"/xl/worksheets/sheet";
        appendNumber(x, i + 1);
        x += ".xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    x += "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // The same test guards the relationship in workbookRels and the part itself in close(); the
    // three have to agree, or the package names a part that is not there.
    if (state_->options.strings == StringStorage::Shared) {
        x += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    }
    x += "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "</Types>";
    return x;
}

// Needs every sheet finished, since finish() fills in the ranges read here. The rId numbers have
// to match those of workbookRels, which pairs them with the sheets' files.
std::string Workbook::workbookXml() const {
    std::string x(kXmlDeclaration);
    x += "<workbook xmlns=\"";
    x += kMainNs;
    x += "\" xmlns:r=\"";
    x += kRelNs;
    x += "\"><workbookPr/><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < state_->sheets.size(); ++i) {
        x += "<sheet name=\"";
        appendXmlText(x, state_->sheets[i].name);
        x += "\" sheetId=\"";
        appendNumber(x, i + 1);
        x += "\" r:id=\"rId";
        appendNumber(x, i + 1);
        x += "\"/>";
    }
    x += "</sheets>";
    std::string names;
    // localSheetId counts sheets from 0, unlike sheetId above, which counts from 1.
    for (std::size_t i = 0; i < state_->sheets.size(); ++i) {
        const SheetInfo& s = state_->sheets[i];
        const std::string quoted = quotedSheetName(s.name);
        if (s.autoFilter) {
            names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"";
            appendNumber(names, i);
            names += "\" hidden=\"1\">";
            appendXmlText(names, quoted + "!" + s.filterRange);
            names += "</definedName>";
        }
        for (const auto& [name, range] : {std::pair{"_xlnm.Print_Area", &s.printArea},
                                          std::pair{"_xlnm.Print_Titles", &s.printTitles}}) {
            if (range->empty()) continue;
            names += "<definedName name=\"";
            names += name;
            names += "\" localSheetId=\"";
            appendNumber(names, i);
            names += "\">";
            appendXmlText(names, *range);
            names += "</definedName>";
        }
    }
    if (!names.empty()) x += "<definedNames>" + names + "</definedNames>";
    x += "</workbook>";
    return x;
}

// Sheets take the first ids, so that sheet i has rId i + 1 as workbookXml expects, and the others
// follow: with three sheets, the styles are rId4 and the shared strings rId5.
std::string Workbook::workbookRels() const {
    std::string x(kXmlDeclaration);
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::size_t n = state_->sheets.size();
    for (std::size_t i = 0; i < n; ++i) {
        x += "<Relationship Id=\"rId";
        appendNumber(x, i + 1);
        x += "\" Type=\"";
        x += kRelNs;
        x += "/worksheet\" Target=\"worksheets/sheet";
        appendNumber(x, i + 1);
        x += ".xml\"/>";
    }
    x += "<Relationship Id=\"rId";
    appendNumber(x, n + 1);
    x += "\" Type=\"";
    x += kRelNs;
    x += "/styles\" Target=\"styles.xml\"/>";
    if (state_->options.strings == StringStorage::Shared) {
        x += "<Relationship Id=\"rId";
        appendNumber(x, n + 2);
        x += "\" Type=\"";
        x += kRelNs;
        x += "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    x += "</Relationships>";
    return x;
}

std::string Workbook::coreProperties() const {
    const DocumentProperties& p = state_->options.properties;
    std::string x(kXmlDeclaration);
    x +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // A property left empty is omitted instead of being written as an empty element.
    const auto element = [&](const char* tag, const std::string& value) {
        if (value.empty()) return;
        x += '<';
        x += tag;
        x += '>';
        appendXmlText(x, value);
        x += "</";
        x += tag;
        x += '>';
    };
    element("dc:title", p.title);
    element("dc:subject", p.subject);
    element("dc:creator", p.creator);
    element("dc:description", p.comments);
    // The file is written once, so one time serves as both created and modified.
    const std::string when = w3cdtf(state_->created);
    x += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + when +
         "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + when +
         "</dcterms:modified></cp:coreProperties>";
    return x;
}

std::string Workbook::appProperties() const {
    std::string x(kXmlDeclaration);
    x += "<Properties "
         "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<Application>Orvane PASS/FAIL</Application></Properties>";
    return x;
}

namespace {

// Cells refer to the cellXfs entries by position, so new formats belong at their end, with the
// counts raised. The first two fills are reserved by Excel, and ids for custom number formats
// start at 164.
std::string stylesXml() {
    // Colours as plain RGB, so that the styles need no theme part.
    std::string x(kXmlDeclaration);
    x += "<styleSheet xmlns=\"";
    x += kMainNs;
    x += "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
         "formatCode=\"yyyy-mm-dd hh:mm:ss\"/></numFmts><fonts count=\"2\">"
         "<font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/>"
         "<family val=\"2\"/></font>"
         "<font><b/><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/>"
         "<family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>"
         "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyFont=\"1\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
    return x;
}

// Leads a reader from the package root to the workbook part and the two property parts, so the
// targets have to match the names used in close().
constexpr std::string_view kPackageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "extended-properties\" Target=\"docProps/app.xml\"/>"
    "</Relationships>";

}  // namespace

// Completes the file; a second call after success does nothing. The last sheet is finished first,
// because it can still add ranges that the workbook part holds.
void Workbook::close() {
    State& st = *state_;
    if (st.closed) return;
    if (st.sheets.empty()) throw std::logic_error("a workbook needs a worksheet");
    st.current->finish();
    st.current.reset();
    if (st.options.strings == StringStorage::Shared) {
        // Streamed like a sheet: the texts can be many.
        const DeflateSettings settings = st.deflate();
        const std::uint64_t bound = ChunkedDeflater::bound(
            sheetXmlBound(0, st.strings.size(), st.stringBytes), settings.chunkBytes);
        st.zip.beginEntry("xl/sharedStrings.xml", bound >= 0xFFFFFFFFull);
        ChunkedDeflater deflater(settings, [&](std::string_view b) { st.zip.write(b); });
        std::string x(kXmlDeclaration);
        x += "<sst xmlns=\"";
        x += kMainNs;
        x += "\" count=\"";
        // Both counts stand before the texts, so this part can only be written once no sheet can
        // add another use.
        appendNumber(x, st.stringRefs);
        x += "\" uniqueCount=\"";
        appendNumber(x, st.strings.size());
        x += "\">";
        for (const std::string& s : st.strings) {
            x += "<si>";
            appendTextElement(x, s);
            x += "</si>";
            // Cuts after a complete string. The moved-from string has no defined content, so it is
            // replaced before more is appended.
            if (x.size() >= settings.chunkBytes) {
                deflater.add(std::move(x));
                x = std::string();
            }
        }
        x += "</sst>";
        deflater.finish(std::move(x));
        st.zip.endEntry(deflater.crc(), deflater.inputBytes());
    }
    writePart("xl/styles.xml", stylesXml(), true);
    writePart("xl/workbook.xml", workbookXml(), true);
    writePart("xl/_rels/workbook.xml.rels", workbookRels(), true);
    // The properties differ from workbook to workbook (the time, the source's name).
    writePart("docProps/core.xml", coreProperties(), false);
    writePart("docProps/app.xml", appProperties(), true);
    writePart("_rels/.rels", std::string(kXmlDeclaration) + std::string(kPackageRels), true);
    writePart("[Content_Types].xml", contentTypes(), true);
    // The ZIP is finished after its last entry, and closed is set only when that has succeeded.
    st.zip.finish();
    st.closed = true;
}

}  // namespace orvane::xlsx
