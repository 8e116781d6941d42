/*
 * Reads a workbook held in memory as ZIP bytes and hands back the cells of one sheet at a time.
 * Both constructors end in open(), which lists the archive's entries, pairs sheet names with their
 * parts and loads the shared texts; it has to finish before sheet() can work, and a failure leaves
 * no object behind. sheet() then inflates the sheet's part through part() on each call, walks its
 * rows and cells, and passes each cell to readCell(), which resolves shared texts by index. The
 * XML is not parsed into a tree: the helpers search the text for tags and return views into it, so
 * the string behind a view must outlive it.
 */
#include "xlsx/WorkbookReader.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "io/BoundedRead.h"

namespace orvane::xlsx {

namespace {

// A part bigger than this is refused rather than inflated: no summary comes near it.
constexpr std::uint64_t kMaxPartBytes = std::uint64_t{256} << 20;
// Deflate makes at most about 1,032 bytes of one; a part that claims more is damaged.
constexpr std::uint64_t kMaxDeflateRatio = 1100;

// Reads up to four bytes, lowest byte first, as ZIP stores its numbers: 50 4B 03 04 gives
// 0x04034b50. There is no range check here, so the caller must know that `at + bytes` lies within
// `b`.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

// Appends the UTF-8 of code point `cp`.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits go in the lead byte, then two
        // groups of 6 bits.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Beyond the last code point, 0x10FFFF, there is nothing to encode, so U+FFFD stands in.
        out += "\xEF\xBF\xBD";
    }
}

// The digits must fill the whole view: from_chars stops at the first character that is not a hex
// digit, so "00G1" would otherwise pass as 0. Empty input and values over 32 bits give nothing as
// well.
std::optional<std::uint32_t> hexValue(std::string_view digits) {
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return {};
    return v;
}

// XML character data back to text: the five entities, character references, and the workbook
// escape _xHHHH_ that the writer uses for control characters.
std::string unescape(std::string_view x) {
    std::string out;
    out.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const char c = x[i];
        if (c == '&') {
            const std::size_t semi = x.find(';', i);
            // With no semicolon left in the text this cannot be a reference, so the ampersand is
            // kept as a plain character.
            if (semi == std::string_view::npos) {
                out += c;
                continue;
            }
            const std::string_view name = x.substr(i + 1, semi - i - 1);
            if (name == "amp")
                out += '&';
            else if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.size() > 1 && name[0] == '#') {
                std::uint32_t cp = 0;
                if (name[1] == 'x' || name[1] == 'X') {
                    // An unreadable number, as in "&#x;", turns into U+FFFD rather than failing
                    // the whole text.
                    cp = hexValue(name.substr(2)).value_or(0xFFFD);
                } else {
                    const auto [end, ec] =
                        std::from_chars(name.data() + 1, name.data() + name.size(), cp);
                    if (ec != std::errc() || end != name.data() + name.size()) cp = 0xFFFD;
                }
                appendUtf8(out, cp);
            } else {
                // An unknown entity is copied through unchanged, with its ampersand and semicolon.
                out.append(x.substr(i, semi - i + 1));
            }
            // The loop's own increment then steps past the semicolon.
            i = semi;
        } else if (c == '_' && i + 6 < x.size() && x[i + 1] == 'x' && x[i + 6] == '_') {
            // The escape is seven characters long, so "_x000D_" becomes a carriage return. An
            // escaped underscore protects what follows it: "_x005F_x000D_" gives the literal text
            // "_x000D_", because scanning resumes after the first seven characters.
            if (const auto cp = hexValue(x.substr(i + 2, 4))) {
                appendUtf8(out, *cp);
                i += 6;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// The value of attribute `name` in the start tag `tag` ("<c r=\"A1\" t=\"s\">"), unescaped.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The name must follow white space, or a search for "r" in <row spans="1:2" r="5"> would
        // stop at the "r" of "row".
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                           tag[at - 1] == '\n' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            // An attribute without a quoted value counts as missing; the search does not go on to
            // a later match.
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
            const char quote = tag[p];
            const std::size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos) return std::nullopt;
            return unescape(tag.substr(p + 1, end - p - 1));
        }
        at += name.size();
    }
    return std::nullopt;
}

// Finds the next element `<name` (followed by a space, '>' or '/') from `from`; npos when none.
std::size_t findElement(std::string_view x, std::string_view name, std::size_t from) {
    // `name` includes the opening bracket. The check on the next character keeps "<sheet" from
    // matching "<sheets>" and "<c" from matching "<cols>"; a match at the very end of the text
    // does not count.
    while ((from = x.find(name, from)) != std::string_view::npos) {
        const std::size_t after = from + name.size();
        if (after < x.size() && (x[after] == ' ' || x[after] == '>' || x[after] == '/' ||
                                 x[after] == '\t' || x[after] == '\n' || x[after] == '\r')) {
            return from;
        }
        from = after;
    }
    return std::string_view::npos;
}

// The text of every <t> element in `x` (an <si> or <is>), joined; phonetic runs left out.
std::string richText(std::string_view x) {
    std::string out;
    // Phonetic runs are left out: the text without them, piece by piece.
    std::string plain;
    // The text is copied only if it holds a phonetic run; otherwise the view is scanned in place.
    if (findElement(x, "<rPh", 0) != std::string_view::npos) {
        std::size_t from = 0;
        for (std::size_t ph; (ph = findElement(x, "<rPh", from)) != std::string_view::npos;) {
            plain.append(x.substr(from, ph - from));
            const std::size_t end = x.find("</rPh>", ph);
            // A run that is never closed swallows the rest of the text. The 6 is the length of
            // "</rPh>".
            from = end == std::string_view::npos ? x.size() : end + 6;
        }
        if (from < x.size()) plain.append(x.substr(from));
        // From here `x` points into `plain`, which must not be changed until the scan below is
        // done.
        x = plain;
    }
    std::size_t at = 0;
    while ((at = findElement(x, "<t", at)) != std::string_view::npos) {
        const std::size_t open = x.find('>', at);
        if (open == std::string_view::npos) break;
        // <t/> holds no text and has no end tag; looking for one would take the end tag of a later
        // element.
        if (x[open - 1] == '/') {
            at = open;
            continue;
        }
        const std::size_t close = x.find("</t>", open);
        if (close == std::string_view::npos) break;
        out += unescape(x.substr(open + 1, close - open - 1));
        at = close + 4;
    }
    return out;
}

// The 0-based column of a cell reference ("C12" -> 2); nothing when it has no letters.
std::optional<std::size_t> referenceColumn(std::string_view ref) {
    // Letters count as digits from 1 to 26 with no zero, hence the subtraction at the end: "AB" is
    // 1 * 26 + 2 = 28, so column 27.
    std::size_t column = 0;
    std::size_t letters = 0;
    for (const char c : ref) {
        if (c >= 'A' && c <= 'Z') {
            column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        } else if (c >= 'a' && c <= 'z') {
            column = column * 26 + static_cast<std::size_t>(c - 'a' + 1);
        } else {
            break;
        }
        // A fourth letter gives nothing, which bounds the result at "ZZZ", column 18277, and keeps
        // the sum from overflowing.
        if (++letters > 3) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

// Takes an optional so that the result of attribute() can be passed straight in. The whole text
// must be digits: a sign, a space, a fraction or an overflow gives nothing, and so does a missing
// attribute.
std::optional<std::size_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::size_t v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return v;
}

// "worksheets/sheet1.xml" relative to "xl/" -> "xl/worksheets/sheet1.xml"; "/xl/..." as is.
std::string partPath(const std::string& target) {
    // A leading slash means the path starts at the root of the archive, whose entry names carry no
    // such slash.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

}  // namespace

// Positions outside the grid give one shared empty cell, so callers need no bounds check. Rows
// differ in width, which is why the column is tested against its own row. A reference to a real
// cell lasts as long as `rows` is left unchanged.
const ReadCell& ReadSheet::at(std::size_t row, std::size_t column) const {
    static const ReadCell empty;
    if (row >= rows.size() || column >= rows[row].size()) return empty;
    return rows[row][column];
}

WorkbookReader::WorkbookReader(const std::string& path) : path_(path) {
    io::BoundedText file = io::readBounded(path, io::kMaxReadBackWorkbookBytes, "a workbook");
    if (!file.text) {
        // A missing file is reported as not opened, although it too arrives as a failed read;
        // other failed reads say "read".
        throw ReadError("'" + path + "' cannot be " +
                        (file.refusal == io::ReadRefusal::failed && file.errorNumber != ENOENT
                             ? "read"
                             : "opened") +
                        ": " + file.error);
    }
    bytes_ = std::move(*file.text);
    open();
}

WorkbookReader::WorkbookReader(std::string bytes, std::string name)
    : path_(std::move(name)), bytes_(std::move(bytes)) {
    open();
}

// The order matters: part() looks names up in entries_, so the ZIP directory has to be listed
// before the first part is asked for.
void WorkbookReader::open() {
    const std::string& path = path_;
    const auto notWorkbook = [&](const char* why) {
        return ReadError("'" + path + "' is not a workbook: " + why);
    };

    // The end record: the last signature within the last 64 KiB + 22 bytes.
    if (bytes_.size() < 22) throw notWorkbook("too short for a ZIP archive");
    std::size_t eocd = std::string::npos;
    // 65557 is the 22 bytes of the end record plus the longest comment that may follow it, 65535.
    // A file of 100000 bytes is searched down to offset 34443.
    const std::size_t lowest = bytes_.size() > 65557 ? bytes_.size() - 65557 : 0;
    // The test comes before the decrement, so `i` runs from size - 22 down to `lowest` inclusive,
    // and the unsigned index does not wrap into the loop body when `lowest` is 0.
    for (std::size_t i = bytes_.size() - 22 + 1; i-- > lowest;) {
        if (le(bytes_, i, 4) == 0x06054b50) {
            eocd = i;
            break;
        }
    }
    if (eocd == std::string::npos) throw notWorkbook("no ZIP directory");
    const std::uint32_t count = le(bytes_, eocd + 10, 2);
    const std::uint32_t dirOffset = le(bytes_, eocd + 16, 4);
    // These values are the ZIP64 markers saying that the real numbers stand in another record,
    // which is not read here.
    if (dirOffset == 0xFFFFFFFF || count == 0xFFFF) throw notWorkbook("too big to read here");

    std::size_t at = dirOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a directory record; the check must come before the field
        // reads below, since le() does not test its range.
        if (at + 46 > bytes_.size() || le(bytes_, at, 4) != 0x02014b50) {
            throw notWorkbook("a damaged ZIP directory");
        }
        Entry e;
        e.method = static_cast<std::uint16_t>(le(bytes_, at + 10, 2));
        e.compressed = le(bytes_, at + 20, 4);
        e.size = le(bytes_, at + 24, 4);
        const std::size_t nameLength = le(bytes_, at + 28, 2);
        const std::size_t extraLength = le(bytes_, at + 30, 2);
        const std::size_t commentLength = le(bytes_, at + 32, 2);
        e.offset = le(bytes_, at + 42, 4);
        if (at + 46 + nameLength > bytes_.size()) throw notWorkbook("a damaged ZIP directory");
        e.name = bytes_.substr(at + 46, nameLength);
        entries_.push_back(std::move(e));
        // The extra field and comment are skipped without a check of their own: if they run past
        // the end, the test at the top of the next round catches it.
        at += 46 + nameLength + extraLength + commentLength;
    }

    const std::string workbook = part("xl/workbook.xml");
    const std::string rels = part("xl/_rels/workbook.xml.rels");
    for (std::size_t p = 0; (p = findElement(workbook, "<sheet", p)) != std::string::npos;) {
        const std::size_t end = workbook.find('>', p);
        if (end == std::string::npos) break;
        const std::string_view tag(workbook.data() + p, end - p + 1);
        p = end;
        const auto name = attribute(tag, "name");
        const auto id = attribute(tag, "r:id");
        if (!name || !id) continue;
        // The relationship of that id names the sheet's part.
        std::optional<std::string> target;
        for (std::size_t r = 0; (r = findElement(rels, "<Relationship", r)) != std::string::npos;) {
            const std::size_t rend = rels.find('>', r);
            if (rend == std::string::npos) break;
            const std::string_view rel(rels.data() + r, rend - r + 1);
            r = rend;
            // Both sides are optionals, but `id` is known to be set, so a relationship without an
            // Id cannot match.
            if (attribute(rel, "Id") == id) {
                target = attribute(rel, "Target");
                break;
            }
        }
        // A sheet without a target is dropped before either push below. The two vectors must stay
        // the same length, as sheet() uses a position in one as the index into the other.
        if (!target) continue;
        sheetNames_.push_back(*name);
        sheetParts_.push_back(partPath(*target));
    }
    if (sheetNames_.empty()) throw notWorkbook("no worksheet");

    // A workbook whose texts all stand inside the cells may lack this part; the empty string then
    // leaves the list empty.
    const std::string strings = part("xl/sharedStrings.xml", true);
    for (std::size_t p = 0; (p = findElement(strings, "<si", p)) != std::string::npos;) {
        const std::size_t end = strings.find("</si>", p);
        if (end == std::string::npos) {
            // <si/>: an empty text.
            sharedStrings_.emplace_back();
            p += 3;
            continue;
        }
        // Cells refer to these texts by position, so even an empty text must take up an entry.
        sharedStrings_.push_back(richText(std::string_view(strings).substr(p, end - p)));
        p = end + 5;
    }
}

// Finds the entry by exact name, checks its local header and returns its content, stored or
// inflated. Nothing is cached, so each call does the work again.
std::string WorkbookReader::part(const std::string& name, bool optional) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.name == name; });
    if (it == entries_.end()) {
        if (optional) return {};
        throw ReadError("'" + path_ + "' is not a workbook: it has no " + name);
    }
    const Entry& e = *it;
    const auto damaged = [&] {
        return ReadError("'" + path_ + "': the part " + name + " is damaged");
    };
    if (e.offset + 30 > bytes_.size() || le(bytes_, e.offset, 4) != 0x04034b50) throw damaged();
    // The name and extra lengths are taken from the local header, because its extra field may
    // differ in length from the one in the directory. The sizes come from the directory. The sum
    // is 64-bit and built from 32-bit values, so it cannot wrap.
    const std::uint64_t data =
        e.offset + 30 + le(bytes_, e.offset + 26, 2) + le(bytes_, e.offset + 28, 2);
    if (data + e.compressed > bytes_.size()) throw damaged();
    if (e.size > kMaxPartBytes)
        throw ReadError("'" + path_ + "': the part " + name + " is too big");
    // Method 0 is stored as is, so both sizes must agree; method 8 below is deflate.
    if (e.method == 0) {
        if (e.compressed != e.size) throw damaged();
        return bytes_.substr(data, e.size);
    }
    if (e.method != 8)
        throw ReadError("'" + path_ + "': the part " + name +
                        " is compressed in a way this reader does not know");
    // The output grows as it is made: a part that claims a size it does not have costs what it
    // really inflates to, not what it claims.
    std::string out;
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data, without the zlib header and
    // checksum that ZIP entries do not have.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw damaged();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.data() + data));
    z.avail_in = static_cast<uInt>(e.compressed);
    int rc = Z_OK;
    while (rc == Z_OK && z.total_out < e.size) {
        const std::size_t done = z.total_out;
        // At most 1 MiB is added per round: a part of 2.5 MiB takes steps of 1, 1 and 0.5 MiB.
        const std::size_t step = std::min<std::uint64_t>(e.size - done, std::size_t{1} << 20);
        out.resize(done + step);
        // Set again in every round, since the resize may have moved the buffer.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_OK && z.avail_out == step && z.avail_in == 0) break;  // no progress
    }
    // The output can be full before zlib has read the end-of-stream mark. One more call with no
    // room left reaches Z_STREAM_END if the stream really ends here, and fails if it holds more
    // than the declared size.
    if (rc == Z_OK && z.total_out == e.size) rc = inflate(&z, Z_FINISH);
    const std::uint64_t produced = z.total_out;
    inflateEnd(&z);
    out.resize(produced);
    // Both conditions are needed: a stream may end properly yet be shorter than declared, or fill
    // the size without ending.
    if (rc != Z_STREAM_END || produced != e.size) throw damaged();
    return out;
}

ReadCell WorkbookReader::readCell(std::string_view tag, std::string_view body,
                                  const std::string& sheetName) const {
    ReadCell cell;
    // A cell without a type attribute is a number.
    const std::string type = attribute(tag, "t").value_or("n");
    std::optional<std::string> value;
    if (const std::size_t v = findElement(body, "<v", 0); v != std::string_view::npos) {
        const std::size_t open = body.find('>', v);
        const std::size_t close = body.find("</v>", v);
        if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
            value = unescape(body.substr(open + 1, close - open - 1));
        }
    }
    if (type == "inlineStr") {
        cell.kind = ReadCell::Kind::Text;
        // An inline text stands in <is> rather than <v>, so the whole body is searched for <t>
        // elements.
        cell.text = richText(body);
    } else if (type == "s") {
        // A missing, malformed or too large index refuses the sheet instead of yielding an empty
        // cell.
        const auto index = wholeNumber(value);
        if (!index || *index >= sharedStrings_.size()) {
            throw ReadError("'" + path_ + "': a cell of sheet \"" + sheetName +
                            "\" names a text that is not there");
        }
        cell.kind = ReadCell::Kind::Text;
        cell.text = sharedStrings_[*index];
    } else if (type == "str" || type == "e") {
        // "str" is the text result of a formula and "e" an error such as "#N/A"; both come back as
        // plain text.
        cell.kind = ReadCell::Kind::Text;
        cell.text = value.value_or("");
    } else if (type == "b") {
        cell.kind = ReadCell::Kind::Boolean;
        cell.text = value.value_or("0");
    } else if (value) {
        // Other types land here too, and the value is kept as written without being checked as a
        // number. Without a value the cell stays Empty, which sheet() takes as a cue to skip it.
        cell.kind = ReadCell::Kind::Number;
        cell.text = *value;
    }
    return cell;
}

ReadSheet WorkbookReader::sheet(const std::string& name) const {
    const auto it = std::find(sheetNames_.begin(), sheetNames_.end(), name);
    if (it == sheetNames_.end()) {
        throw ReadError("'" + path_ + "' has no sheet \"" + name + "\"");
    }
    ReadSheet out;
    out.name = name;
    const std::string x = part(sheetParts_[static_cast<std::size_t>(it - sheetNames_.begin())]);
    const std::string_view xv(x);

    std::size_t nextRow = 0;
    std::size_t cellsHeld = 0;
    for (std::size_t p = 0; (p = findElement(xv, "<row", p)) != std::string_view::npos;) {
        const std::size_t tagEnd = xv.find('>', p);
        if (tagEnd == std::string_view::npos) break;
        const std::string_view rowTag = xv.substr(p, tagEnd - p + 1);
        std::size_t row = nextRow;
        // Row numbers count from 1, so r="5" is index 4. A missing, unreadable or zero number puts
        // the row right after the one before it.
        if (const auto r = wholeNumber(attribute(rowTag, "r")); r && *r >= 1) row = *r - 1;
        nextRow = row + 1;
        // Rows and cells are held as a grid: one that reaches far beyond what the sheet's text
        // could fill is refused, not allocated.
        const std::size_t room = x.size() + 65536;
        // A part of 10000 bytes allows row indexes up to 75535. The test must come before the
        // resize, or one large row number could demand a huge allocation.
        if (row >= room)
            throw ReadError("'" + path_ + "': sheet \"" + name + "\" is too sparse to read");
        // Done before the test for a self-closing row, so that an empty row at the end still
        // counts. The size does not shrink when rows come out of order.
        if (row >= out.rows.size()) out.rows.resize(row + 1);
        if (rowTag.size() >= 2 && rowTag[rowTag.size() - 2] == '/') {
            p = tagEnd;
            continue;
        }
        const std::size_t rowEnd = xv.find("</row>", tagEnd);
        if (rowEnd == std::string_view::npos) break;
        const std::string_view cells = xv.substr(tagEnd + 1, rowEnd - tagEnd - 1);
        p = rowEnd;

        // This reference stays valid because out.rows is not resized until the cells of the row
        // are done.
        std::vector<ReadCell>& line = out.rows[row];
        std::size_t nextColumn = 0;
        for (std::size_t c = 0; (c = findElement(cells, "<c", c)) != std::string_view::npos;) {
            const std::size_t cEnd = cells.find('>', c);
            if (cEnd == std::string_view::npos) break;
            const std::string_view tag = cells.substr(c, cEnd - c + 1);
            std::size_t column = nextColumn;
            // A cell without a usable reference takes the column after the previous cell.
            if (const auto r = attribute(tag, "r")) {
                if (const auto rc = referenceColumn(*r)) column = *rc;
            }
            nextColumn = column + 1;
            std::string_view body;
            if (tag[tag.size() - 2] == '/') {
                c = cEnd;
            } else {
                const std::size_t close = cells.find("</c>", cEnd);
                if (close == std::string_view::npos) break;
                body = cells.substr(cEnd + 1, close - cEnd - 1);
                c = close;
            }
            ReadCell cell = readCell(tag, body, name);
            // Skipped cells do not widen the row, but they have already moved `nextColumn` on.
            if (cell.kind == ReadCell::Kind::Empty) continue;
            if (column >= line.size()) {
                // Counts the cells added over all rows of the sheet, gaps included: column 9 in a
                // row of 3 cells adds 7. Adding up before the resize lets many wide, nearly empty
                // rows be refused as well as a single one.
                cellsHeld += column + 1 - line.size();
                if (cellsHeld > room) {
                    throw ReadError("'" + path_ + "': sheet \"" + name +
                                    "\" is too sparse to read");
                }
                line.resize(column + 1);
            }
            // If two cells name the same place, the later one that is not empty wins.
            line[column] = std::move(cell);
        }
    }
    return out;
}

}  // namespace orvane::xlsx
