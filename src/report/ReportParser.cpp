// The report reader: a header pass over key=value lines up to the "Data Points" line, then a
// table pass over the tab-separated data-point lines. It works on views of the lines; the only
// copies made are the stored header texts and the rows themselves.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ReportNumbers.h"
#include "ReportReader.h"
#include "measurements.h"
#include "run/OrderedPipeline.h"
#include "run/WorkerPool.h"
#include "table/NumberText.h"
#include "text/CountedWords.h"

namespace orvane {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kTableStart = "Data Points"sv;
constexpr std::string_view kTableEnd = "End of iteration."sv;

// Text of a report shown inside an error message: quoted, control characters written as escapes
// (a lone carriage return must be visible), long texts cut.
std::string shown(std::string_view text) {
    constexpr std::size_t kMax = 60;
    std::string out = "\"";
    std::size_t n = text.size();
    if (n > kMax) {
        n = kMax;
        // Do not cut a UTF-8 character in two.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    constexpr char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    if (n < text.size()) out += "...";
    out += '"';
    return out;
}

std::string lineText(std::size_t line) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, line);
    return "line " + std::string(buf, r.ptr) + ": ";
}

// The view form of trim: nullopt-free, empty when `str` is empty or only `ch`.
std::string_view stripped(std::string_view str, char ch) {
    const std::size_t first = str.find_first_not_of(ch);
    if (first == std::string_view::npos) return {};
    const std::size_t last = str.find_last_not_of(ch);
    return str.substr(first, last - first + 1);
}

// What one pass over a run of data-point lines finds: its line feeds, and whether it holds an
// "E" (without one it holds no end line).
struct LineScan {
    std::size_t lineFeeds = 0;
    bool capitalE = false;
};

// 16 bytes at a time where the processor has SSE2.
LineScan scanLines(std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    LineScan scan;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i capitalE = _mm_set1_epi8('E');
    __m128i seenE = _mm_setzero_si128();
    while (left >= 16) {
        // Byte counters: at most 255 steps before they are added up.
        const std::size_t steps = std::min<std::size_t>(left / 16, 255);
        __m128i counters = _mm_setzero_si128();
        for (std::size_t i = 0; i < steps; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lineFeed));
            seenE = _mm_or_si128(seenE, _mm_cmpeq_epi8(bytes, capitalE));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        scan.lineFeeds +=
            static_cast<std::size_t>(_mm_extract_epi16(sums, 0) + _mm_extract_epi16(sums, 4));
        p += 16 * steps;
        left -= 16 * steps;
    }
    scan.capitalE = _mm_movemask_epi8(seenE) != 0;
#endif
    scan.lineFeeds += static_cast<std::size_t>(std::count(p, p + left, '\n'));
    scan.capitalE = scan.capitalE || std::memchr(p, 'E', left) != nullptr;
    return scan;
}

// Fields of one line, split at tabs: a tab at the very end of the line opens no further field,
// an empty line has none.
class Fields {
  public:
    explicit Fields(std::string_view line) : line_(line) {}
    bool next(std::string_view& field) {
        if (pos_ >= line_.size()) return false;
        const char* start = line_.data() + pos_;
        const std::size_t left = line_.size() - pos_;
        const void* tab = std::memchr(start, '\t', left);
        const std::size_t len =
            tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - start) : left;
        field = std::string_view(start, len);
        pos_ += len + 1;
        return true;
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

std::size_t countFields(std::string_view line) {
    Fields fields(line);
    std::string_view field;
    std::size_t n = 0;
    while (fields.next(field)) ++n;
    return n;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\v\f"sv) == std::string_view::npos;
}

enum class Field {
    date,
    time,
    name,
    repeat,
    baseline,
    absorb,
    pause,
    desorb,
    flush,
    wait,
    total,
    rate,
    stored
};

struct HeaderKey {
    std::string_view key;
    Field field;
};

constexpr HeaderKey kHeaderKeys[] = {
    {"Date"sv, Field::date},
    {"Time"sv, Field::time},
    {"Name of the experiment"sv, Field::name},
    {"Repeat No."sv, Field::repeat},
    {"BaseLine"sv, Field::baseline},
    {"Absorb"sv, Field::absorb},
    {"Pause"sv, Field::pause},
    {"Desorb"sv, Field::desorb},
    {"Flush"sv, Field::flush},
    {"Wait"sv, Field::wait},
    {"Total Profile Time"sv, Field::total},
    {"Acquired data point per second"sv, Field::rate},
    {"Total data point stored"sv, Field::stored},
};

std::int32_t* integerField(measurements_t& r, Field f) {
    switch (f) {
        case Field::baseline:
            return &r.baseline;
        case Field::absorb:
            return &r.absorb;
        case Field::pause:
            return &r.pause;
        case Field::desorb:
            return &r.desorb;
        case Field::flush:
            return &r.flush;
        case Field::wait:
            return &r.wait;
        case Field::total:
            return &r.total_profile_time;
        case Field::rate:
            return &r.points_per_second;
        case Field::stored:
            return &r.points_stored;
        default:
            return nullptr;
    }
}

std::string* textField(measurements_t& r, Field f) {
    switch (f) {
        case Field::date:
            return &r.date;
        case Field::time:
            return &r.time;
        case Field::name:
            return &r.experiment_name;
        case Field::repeat:
            return &r.repeat_no;
        default:
            return nullptr;
    }
}

// One key=value line of the header; `eq` is the position of its first "=".
void readHeaderLine(measurements_t& record, std::string_view line, std::size_t eq,
                    std::size_t lineNo) {
    const std::string_view key = stripped(line.substr(0, eq), ' ');
    if (key.empty()) {
        throw std::out_of_range(lineText(lineNo) + shown(line) + ": the key before \"=\" is empty");
    }
    const std::string_view value = stripped(stripped(line.substr(eq + 1), '\r'), ' ');
    if (value.empty()) {
        throw std::out_of_range(lineText(lineNo) + shown(line) +
                                ": the value after \"=\" is empty");
    }
    const auto match = std::find_if(std::begin(kHeaderKeys), std::end(kHeaderKeys),
                                    [&](const HeaderKey& k) { return k.key == key; });
    if (match == std::end(kHeaderKeys)) return;
    if (std::string* text = textField(record, match->field)) {
        text->assign(value);
        return;
    }
    std::int32_t v = 0;
    switch (parseReportInteger(value, v)) {
        case NumberStatus::ok:
            *integerField(record, match->field) = v;
            return;
        case NumberStatus::noNumber:
            throw std::invalid_argument(lineText(lineNo) + "value of " + shown(key) + " (" +
                                        shown(value) + ") is not a whole number");
        case NumberStatus::outOfRange:
            throw std::out_of_range(lineText(lineNo) + "value of " + shown(key) + " (" +
                                    shown(value) + ") is outside the 32-bit range");
    }
}

double readReal(std::string_view field, std::size_t lineNo, std::int32_t id, std::size_t sensor,
                bool humidity) {
    double v = 0.0;
    const NumberStatus status = parseReportReal(field, v);
    if (status == NumberStatus::ok) return v;
    std::string what = lineText(lineNo);
    if (humidity) {
        what += "humidity of data point " + integerText(id);
    } else {
        what += "reading " + integerText(static_cast<long long>(sensor) + 1) + " of data point " +
                integerText(id);
    }
    what += " (" + shown(field) + ")";
    if (status == NumberStatus::noNumber) throw std::invalid_argument(what + " is not a number");
    throw std::out_of_range(what + " is too large for a double");
}

const char* findTab(const char* p, const char* end) {
    const void* tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
    return tab ? static_cast<const char*>(tab) : end;
}

// One data-point line. Readings are taken straight from the line: the common plain decimal is
// read in one step up to its tab, anything else goes through the full conversion of its field.
// Adds the texts of one row to `sizes`: each field that is its value's number text counts as it
// stands, any other as the number text of its value.
class RowTextSizer {
  public:
    explicit RowTextSizer(TableTextSizes& sizes) : sizes_(sizes) {}

    void id(std::int32_t id) {
        char digits[16];
        sizes_.ids.add(
            static_cast<std::size_t>(std::to_chars(digits, digits + 16, id).ptr - digits));
    }
    void reading(std::size_t sensor, std::string_view field, double value) {
        sizes_.readings[sensor].add(textLength(field, value));
    }
    void humidity(std::string_view field, double value) {
        if (std::isnan(value)) {
            ++sizes_.humidityNaN;
        } else if (std::isinf(value)) {
            ++(value > 0 ? sizes_.humidityInfinity : sizes_.humidityMinusInfinity);
        } else {
            const std::string_view text = numberTextOf(field, value);
            const auto dots = std::count(text.begin(), text.end(), '.');
            const auto minuses = std::count(text.begin(), text.end(), '-');
            sizes_.humidity[static_cast<std::size_t>(dots * 3 + minuses)].add(text.size());
        }
    }
    void row() { ++sizes_.rows; }

  private:
    // The number text of the value `field` reads as. Zeros that end a fraction ("45.0",
    // "0.49992" from "0.499920") and then a point change no decimal's value: when what is left
    // is its own number text, it is the field's too. Other fields have it made.
    std::string_view numberTextOf(std::string_view field, double value) {
        std::string_view kept = field;
        if (kept.find('.') != std::string_view::npos) {
            while (!kept.empty() && kept.back() == '0') kept.remove_suffix(1);
            if (!kept.empty() && kept.back() == '.') kept.remove_suffix(1);
        }
        if (isOwnNumberText(kept)) return kept;
        made_.clear();
        appendNumberText(made_, value);
        return made_;
    }
    std::size_t textLength(std::string_view field, double value) {
        return isOwnNumberText(field) ? field.size() : numberTextOf(field, value).size();
    }

    TableTextSizes& sizes_;
    std::string made_;
};

measurements_t::tbl_row_t readRow(std::string_view line, std::size_t sensors, std::size_t lineNo,
                                  RowTextSizer* sizer = nullptr) {
    if (isBlank(line)) {
        throw std::invalid_argument(lineText(lineNo) +
                                    "blank line in the data-point table (expected a data point "
                                    "or \"End of iteration.\")");
    }
    const char* p = line.data();
    const char* const end = p + line.size();
    const char* tab = findTab(p, end);
    const std::string_view idField(p, static_cast<std::size_t>(tab - p));
    std::int32_t id = 0;
    switch (parseReportInteger(idField, id)) {
        case NumberStatus::ok:
            break;
        case NumberStatus::noNumber:
            throw std::invalid_argument(lineText(lineNo) + "data point id " + shown(idField) +
                                        " is not a number");
        case NumberStatus::outOfRange:
            throw std::out_of_range(lineText(lineNo) + "data point id " + shown(idField) +
                                    " is outside the 32-bit range");
    }

    // A further field exists after a tab unless that tab ends the line.
    const auto nextField = [&] {
        if (tab == end || tab + 1 == end) return false;
        p = tab + 1;
        return true;
    };
    // The field just read: the number without a carriage return that ends the line.
    std::string_view field;
    const auto readField = [&](std::size_t sensor, bool humidity) {
        double v = 0.0;
        const char* q = parsePlainDecimal(p, end, v);
        if (q && (q == end || *q == '\t' || (*q == '\r' && q + 1 == end))) {
            tab = q == end || *q == '\t' ? q : end;
            field = std::string_view(p, static_cast<std::size_t>(q - p));
            return v;
        }
        tab = findTab(p, end);
        field = std::string_view(p, static_cast<std::size_t>(tab - p));
        return field.empty() ? 0.0 : readReal(field, lineNo, id, sensor, humidity);
    };

    std::vector<double> readings(sensors, 0.0);
    double humidity = 0.0;
    std::size_t k = 0;
    for (; k < sensors && nextField(); ++k) {
        readings[k] = readField(k, false);
        if (sizer) sizer->reading(k, field, readings[k]);
    }
    bool humidityField = false;
    if (k == sensors && nextField()) {
        humidity = readField(0, true);
        humidityField = true;
    }
    if (sizer) {
        // What the record holds where the line ends early: zeros.
        for (std::size_t missing = k; missing < sensors; ++missing)
            sizer->reading(missing, "0", 0.0);
        sizer->humidity(humidityField ? field : "0", humidity);
        sizer->id(id);
        sizer->row();
    }
    return measurements_t::tbl_row_t(id, std::move(readings), humidity);
}

}  // namespace

std::string measurements_t::trim(std::string_view str, char ch) {
    const std::string_view kept = stripped(str, ch);
    if (kept.empty()) {
        const std::string c = ch == '\r' ? "\\r" : std::string(1, ch);
        throw std::out_of_range(str.empty() ? "trim: the text is empty"
                                            : "trim: " + shown(str) + " holds only '" + c + "'");
    }
    return std::string(kept);
}

namespace {

// Every line of `data`: a final line feed opens no further, empty line.
void readText(ReportReader& reader, std::string_view data) {
    const std::size_t complete = data.rfind('\n') + 1;  // 0 when there is no line feed
    if (reader.lines(data.substr(0, complete)) && complete < data.size()) {
        reader.line(data.substr(complete));
    }
    reader.finish();
}

}  // namespace

void measurements_t::parse_table(std::string_view data) {
    ReportReader reader(*this, ReportReader::Start::table);
    readText(reader, data);
}

std::unique_ptr<measurements_t> measurements_t::parse_results(std::string_view data) {
    auto record = std::make_unique<measurements_t>();
    ReportReader reader(*record, ReportReader::Start::header);
    readText(reader, data);
    return record;
}

ReportTooLarge::ReportTooLarge(Limit limit, std::size_t count, std::size_t maximum)
    : std::runtime_error(limit == Limit::Sensors
                             ? "the report has " + integerText(static_cast<long long>(count)) +
                                   " sensors, more than the " +
                                   integerText(static_cast<long long>(maximum)) + " that are read"
                             : "the report has more than " +
                                   integerText(static_cast<long long>(maximum)) +
                                   " data points, the most that are read"),
      limit_(limit),
      count_(count),
      maximum_(maximum) {}

namespace {

using Row = measurements_t::tbl_row_t;

// Room for rows in a chunk of RowChunks.
struct RowRoom {
    Row* first = nullptr;
    std::size_t capacity = 0;
    std::size_t chunk = 0;
};

// Rows made in place in room that RowChunks gave; they are destroyed with this unless handed over.
class MadeRows {
  public:
    MadeRows() = default;
    explicit MadeRows(const RowRoom& room) : room_(room) {}
    MadeRows(MadeRows&& other) noexcept
        : room_(other.room_), count_(std::exchange(other.count_, 0)) {}
    MadeRows& operator=(MadeRows&& other) noexcept {
        if (this != &other) {
            std::destroy_n(room_.first, count_);
            room_ = other.room_;
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ~MadeRows() { std::destroy_n(room_.first, count_); }

    void add(Row&& row) {
        // The room is the block's line count; a block makes one row per line.
        if (count_ == room_.capacity) throw std::logic_error("more data-point rows than lines");
        std::construct_at(room_.first + count_, std::move(row));
        ++count_;
    }
    const RowRoom& room() const { return room_; }
    // The number of rows made; whoever takes them destroys them.
    std::size_t release() { return std::exchange(count_, 0); }

  private:
    RowRoom room_;
    std::size_t count_ = 0;
};

// The rows of a table being read, in chunks of memory of their own, each block's rows together
// in the order the blocks were handed out; moveTo() then fills the record's rows once at their
// final size, and each chunk goes back to the system as soon as its rows have moved, so that the
// rows never take room twice over and leave no gaps in the allocator's heaps.
class RowChunks {
  public:
    RowChunks() = default;
    RowChunks(const RowChunks&) = delete;
    RowChunks& operator=(const RowChunks&) = delete;
    ~RowChunks() {
        for (const Span& span : spans_) std::destroy_n(span.first, span.count);
        for (const Chunk& chunk : chunks_) release(chunk);
    }

    bool empty() const { return chunks_.empty(); }
    // Room for the next `count` rows. `only`: the table has no other block.
    RowRoom room(std::size_t count, bool only) {
        if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < count) {
            const std::size_t capacity = only ? count : std::max(count, kChunkRows);
            chunks_.push_back(allocate(capacity));
        }
        Chunk& chunk = chunks_.back();
        const RowRoom room{chunk.rows + chunk.used, count, chunks_.size() - 1};
        chunk.used += count;
        return room;
    }
    // The rows of the next block, made in the room it was given.
    void take(MadeRows& made) {
        const RowRoom& room = made.room();
        const std::size_t count = made.release();
        spans_.push_back({room.first, count, room.chunk});
        rows_ += count;
    }
    // Moves every row taken to the end of `out`, made room for once. A mapped chunk whose rows
    // have moved is handed back to the system on `pool` while the next chunk's rows move.
    void moveTo(std::vector<Row>& out, run::WorkerPool& pool) {
        out.reserve(out.size() + rows_);
        std::vector<std::shared_ptr<run::PoolTask>> releases;
        for (std::size_t s = 0; s < spans_.size(); ++s) {
            const Span& span = spans_[s];
            out.insert(out.end(), std::make_move_iterator(span.first),
                       std::make_move_iterator(span.first + span.count));
            std::destroy_n(span.first, span.count);
            if (s + 1 == spans_.size() || spans_[s + 1].chunk != span.chunk) {
                const Chunk chunk = std::exchange(chunks_[span.chunk], Chunk{});
                if (!chunk.mapped || !releaseOn(pool, chunk, releases)) release(chunk);
            }
        }
        spans_.clear();
        chunks_.clear();
        rows_ = 0;
        run::waitForAll(releases);
    }

  private:
    // Rows per chunk (2.5 MiB of rows), unless a block needs more.
    static constexpr std::size_t kChunkRows = std::size_t{1} << 16;
    // Smaller chunks come from the allocator.
    static constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

    struct Chunk {
        Row* rows = nullptr;
        std::size_t capacity = 0;
        std::size_t used = 0;
        bool mapped = false;
    };
    struct Span {
        Row* first;
        std::size_t count;
        std::size_t chunk;
    };

    static Chunk allocate(std::size_t capacity) {
        Chunk chunk;
        chunk.capacity = capacity;
        const std::size_t bytes = std::max<std::size_t>(capacity, 1) * sizeof(Row);
        if (bytes < kMappedBytes) {
            chunk.rows = static_cast<Row*>(::operator new(bytes));
            return chunk;
        }
        void* memory =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        chunk.rows = static_cast<Row*>(memory);
        chunk.mapped = true;
        return chunk;
    }
    // Posts the release of `chunk`; false when it could not be posted.
    static bool releaseOn(run::WorkerPool& pool, const Chunk& chunk,
                          std::vector<std::shared_ptr<run::PoolTask>>& releases) {
        try {
            releases.reserve(releases.size() + 1);
            releases.push_back(pool.post([chunk] { release(chunk); }));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    static void release(const Chunk& chunk) {
        if (chunk.rows == nullptr) return;
        if (chunk.mapped) {
            ::munmap(chunk.rows, std::max<std::size_t>(chunk.capacity, 1) * sizeof(Row));
        } else {
            ::operator delete(chunk.rows);
        }
    }

    std::vector<Chunk> chunks_;
    std::vector<Span> spans_;
    std::size_t rows_ = 0;
};

// Data-point lines joined by line feeds (a line never holds one), the number of the first, and
// room for their rows.
struct RowBlock {
    std::string text;
    std::size_t firstLine = 0;
    std::size_t lines = 0;
    RowRoom room;
};

struct ParsedBlock {
    MadeRows rows;
    std::size_t withoutTab = 0;
    std::size_t firstWithoutTab = 0;
    std::optional<TableTextSizes> sizes;  // when measured
    std::string text;                     // the block's text, handed back to be used again
};

// Text per block: large enough that parsing it outweighs handing it to a pool thread, small
// enough that the blocks in flight stay a few megabytes.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
std::atomic<std::size_t> blockBytes{kBlockBytes};

ParsedBlock parseBlock(RowBlock& block, std::size_t sensors, bool measure) {
    ParsedBlock parsed;
    parsed.rows = MadeRows(block.room);
    std::optional<RowTextSizer> sizer;
    if (measure) {
        parsed.sizes.emplace();
        parsed.sizes->readings.resize(sensors);
        sizer.emplace(*parsed.sizes);
    }
    std::size_t lineNo = block.firstLine;
    std::string_view rest = block.text;
    for (;;) {
        const std::size_t nl = rest.find('\n');
        const std::string_view text = rest.substr(0, nl);
        parsed.rows.add(readRow(text, sensors, lineNo, sizer ? &*sizer : nullptr));
        if (sensors > 0 && std::memchr(text.data(), '\t', text.size()) == nullptr) {
            if (parsed.withoutTab++ == 0) parsed.firstWithoutTab = lineNo;
        }
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
        ++lineNo;
    }
    parsed.text = std::move(block.text);
    return parsed;
}

}  // namespace

struct ReportReader::Blocks {
    explicit Blocks(ReportReader& reader)
        : pool(run::WorkerPool::shared()),
          pipeline(&pool, pool.threadCount() + 1, [this, &reader](ParsedBlock&& parsed) {
              if (parsed.withoutTab > 0 && reader.linesWithoutTab_ == 0) {
                  reader.firstLineWithoutTab_ = parsed.firstWithoutTab;
              }
              reader.linesWithoutTab_ += parsed.withoutTab;
              if (parsed.sizes) reader.sizes_.join(*parsed.sizes);
              rows.take(parsed.rows);
              if (parsed.text.capacity() > 0) spareTexts.push_back(std::move(parsed.text));
          }) {}

    // Starts the next block with `text`, in the text of a block handed back if there is one,
    // else with room made for a block's text unless it is one already.
    void start(std::string_view text, std::size_t firstLine) {
        gathered.firstLine = firstLine;
        if (!spareTexts.empty()) {
            gathered.text = std::move(spareTexts.back());
            spareTexts.pop_back();
        }
        const std::size_t bytes = blockBytes.load(std::memory_order_relaxed);
        if (text.size() < bytes) gathered.text.reserve(std::min(bytes, 4 * kBlockBytes) + 4096);
        gathered.text.assign(text);
    }

    // Hands the gathered lines to the pool; the last block of a table that fits in one is
    // parsed here, which costs a small report nothing more than a copy of its lines.
    void post(std::size_t sensors, bool measure, bool here) {
        if (gathered.text.empty() && gathered.firstLine == 0) return;
        const bool only = here && rows.empty();
        gathered.room = rows.room(gathered.lines, only);
        auto block = std::make_shared<RowBlock>(std::move(gathered));
        gathered = RowBlock{};
        pipeline.add([block, sensors, measure] { return parseBlock(*block, sensors, measure); },
                     here);
    }

    run::WorkerPool& pool;
    // Declared before the pipeline: the rows of blocks in flight are destroyed with it, before
    // their room is.
    RowChunks rows;
    run::OrderedPipeline<ParsedBlock> pipeline;
    RowBlock gathered;
    std::vector<std::string> spareTexts;
};

ReportReader::ReportReader(measurements_t& record, Start start, const ReportLimits& limits)
    : record_(record),
      state_(start == Start::header ? State::header : State::caption),
      limits_(limits) {}

ReportReader::~ReportReader() = default;

void ReportReader::takeRow(std::string_view text) {
    if (!blocks_) blocks_ = std::make_unique<Blocks>(*this);
    RowBlock& gathered = blocks_->gathered;
    if (gathered.firstLine == 0) {
        blocks_->start(text, lineNo_);
    } else {
        gathered.text += '\n';
        gathered.text.append(text);
    }
    ++gathered.lines;
    if (gathered.text.size() >= blockBytes.load(std::memory_order_relaxed)) {
        blocks_->post(sensors_, measure_, false);
    }
}

// `text`: `lines` data-point lines joined by line feeds, the first one line after lineNo_.
void ReportReader::takeRows(std::string_view text, std::size_t lines) {
    if (!blocks_) blocks_ = std::make_unique<Blocks>(*this);
    RowBlock& gathered = blocks_->gathered;
    if (gathered.firstLine == 0) {
        blocks_->start(text, lineNo_ + 1);
    } else {
        gathered.text += '\n';
        gathered.text.append(text);
    }
    lineNo_ += lines;
    gathered.lines += lines;
    if (gathered.text.size() >= blockBytes.load(std::memory_order_relaxed)) {
        blocks_->post(sensors_, measure_, false);
    }
}

std::size_t ReportReader::setBlockBytes(std::size_t bytes) {
    return blockBytes.exchange(bytes == 0 ? kBlockBytes : bytes);
}

void TableTextSizes::join(const TableTextSizes& next) {
    rows += next.rows;
    ids.join(next.ids);
    if (readings.size() < next.readings.size()) readings.resize(next.readings.size());
    for (std::size_t s = 0; s < next.readings.size(); ++s) readings[s].join(next.readings[s]);
    for (std::size_t c = 0; c < humidity.size(); ++c) humidity[c].join(next.humidity[c]);
    humidityNaN += next.humidityNaN;
    humidityInfinity += next.humidityInfinity;
    humidityMinusInfinity += next.humidityMinusInfinity;
}

void ReportReader::measureTexts() {
    measure_ = true;
    sizes_ = TableTextSizes{};
}

void ReportReader::drain() {
    if (!blocks_) return;
    // A table that was one block is parsed on this thread.
    blocks_->post(sensors_, measure_, blocks_->pipeline.inFlight() == 0);
    blocks_->pipeline.finish();
}

namespace {

// The record of a report stays within a small multiple of its table's text, whatever the shape
// of the table: each reading of a row takes 8 bytes whether its line holds it or not, so lines
// that hold few of the caption's sensors ("1" for 16,382 sensors) would take thousands of times
// their size. A complete line takes at least 2 bytes per reading ("0\t"), a quarter of what its
// readings take; a table whose readings would take more than 8 times its text, and more than
// 64 MiB, is refused. (Each row also holds its id, humidity and vector: a few dozen bytes, for a
// line of at least 2.)
constexpr std::uint64_t kRecordPerTableByte = 8;
constexpr std::uint64_t kRecordFloorBytes = std::uint64_t{64} << 20;
// What the results of one sensor take, whatever its data points: its column of the results
// table, its columns and row of a summary, its features for a map (about 2 KiB measured; twice
// that here). A caption of millions of sensors over a few lines of short readings ("1\t" each)
// would take hundreds of times the report's text; such a report is refused under the same rule
// where the results are computed (ReportLimits::boundResults).
// 16,384 sensors stay below the 64 MiB floor, so no report a worksheet holds meets it.
constexpr std::uint64_t kResultsPerSensor = 4096;

}  // namespace

// The rows grow as they are read, never from the size of the file: a sparse file or one padded
// with NULs is far longer than its text, and a row takes about ten times the bytes of a short line.
bool ReportReader::line(std::string_view text) {
    ++lineNo_;
    switch (state_) {
        case State::header: {
            const std::size_t eq = text.find('=');
            if (eq != std::string_view::npos) readHeaderLine(record_, text, eq, lineNo_);
            if (!text.starts_with(kTableStart)) return true;
            [[fallthrough]];  // the "Data Points" line also begins the table
        }
        case State::caption: {
            tableBytes_ += text.size() + 1;
            const std::size_t fields = countFields(text);
            sensors_ = fields > 0 ? fields - 1 : 0;
            if (limits_.maxSensors != 0 && sensors_ > limits_.maxSensors) {
                throw ReportTooLarge(ReportTooLarge::Limit::Sensors, sensors_, limits_.maxSensors);
            }
            state_ = State::rows;
            return true;
        }
        case State::rows:
            if (text.starts_with(kTableEnd)) {
                drain();
                state_ = State::done;
                return false;
            }
            if (limits_.maxDataPoints != 0 && rowsTaken_ == limits_.maxDataPoints) {
                // A bad line before this one is the error the serial reading would give.
                drain();
                throw ReportTooLarge(ReportTooLarge::Limit::DataPoints, rowsTaken_ + 1,
                                     limits_.maxDataPoints);
            }
            ++rowsTaken_;
            tableBytes_ += text.size() + 1;
            {
                const std::uint64_t held = std::uint64_t{rowsTaken_} * sensors_ * sizeof(double);
                if (held > kRecordFloorBytes && held > kRecordPerTableByte * tableBytes_) {
                    drain();
                    throw std::length_error(
                        "line " + std::to_string(lineNo_) + ": the data-point lines hold far " +
                        "fewer readings than the " + text::groupedCount(sensors_) +
                        " sensors of the \"Data Points\" line; read as 0, the missing ones " +
                        "would take more than " + std::to_string(kRecordPerTableByte) +
                        " times the table's size in memory");
                }
            }
            takeRow(text);
            return true;
        case State::done:
            return false;
    }
    return false;
}

bool ReportReader::lines(std::string_view text) {
    while (!text.empty()) {
        if (state_ == State::rows) return tableLines(text);
        const std::size_t nl = std::min(text.find('\n'), text.size());
        if (!line(text.substr(0, nl))) return false;
        text.remove_prefix(std::min(nl + 1, text.size()));
    }
    return true;
}

bool ReportReader::eachLine(std::string_view text) {
    while (!text.empty()) {
        const std::size_t nl = std::min(text.find('\n'), text.size());
        if (!line(text.substr(0, nl))) return false;
        text.remove_prefix(std::min(nl + 1, text.size()));
    }
    return true;
}

// Whether `lines` more data-point lines can be taken without looking at them one by one: the
// limit on data points leaves room for all, and the rule on held readings holds after the last
// of them even if their text added nothing to the table's size, so it holds after each.
bool ReportReader::takesInBulk(std::size_t lines) const {
    const std::uint64_t rows = std::uint64_t{rowsTaken_} + lines;
    if (limits_.maxDataPoints != 0 && rows > limits_.maxDataPoints) return false;
    const std::uint64_t held = rows * sensors_ * sizeof(double);
    return held <= kRecordFloorBytes || held <= kRecordPerTableByte * tableBytes_;
}

// The lines of the table from here on, in runs of up to a block's text: each run is taken at once
// where no line of it can meet the limits, else line by line from its first line on, which stops
// at the line that meets one as line() would. The table ends at the first line that begins with
// the end text; a run stops before it.
bool ReportReader::tableLines(std::string_view text) {
    constexpr std::string_view kEndAfterLineFeed = "\nEnd of iteration."sv;
    static_assert(kEndAfterLineFeed.substr(1) == kTableEnd);
    const std::size_t bytes = blockBytes.load(std::memory_order_relaxed);
    std::string_view rows = text;
    while (!rows.empty()) {
        if (rows.starts_with(kTableEnd)) return eachLine(rows);
        // The run fills the block being gathered; it ends before a line feed, as every line
        // of `rows` does.
        std::size_t gathered = 0;
        if (blocks_ && blocks_->gathered.firstLine != 0)
            gathered = blocks_->gathered.text.size() + 1;
        const std::size_t from = std::min(bytes > gathered ? bytes - gathered : 0, rows.size() - 1);
        std::size_t cut = std::min(rows.find('\n', from), rows.size());
        std::string_view run = rows.substr(0, cut);
        LineScan scan = scanLines(run);
        if (scan.capitalE) {
            if (const void* hit = ::memmem(run.data(), run.size(), kEndAfterLineFeed.data(),
                                           kEndAfterLineFeed.size())) {
                cut = static_cast<std::size_t>(static_cast<const char*>(hit) - run.data());
                run = run.substr(0, cut);
                scan = scanLines(run);
            }
        }
        const std::size_t count = scan.lineFeeds + 1;
        if (!takesInBulk(count)) return eachLine(rows);
        rowsTaken_ += count;
        tableBytes_ += cut + 1;
        takeRows(run, count);
        rows.remove_prefix(std::min(cut + 1, rows.size()));
    }
    return true;
}

void ReportReader::finish() {
    drain();
    const std::uint64_t results = std::uint64_t{sensors_} * kResultsPerSensor;
    if (limits_.boundResults && rowsTaken_ > 0 && results > kRecordFloorBytes &&
        results > kRecordPerTableByte * tableBytes_) {
        throw std::length_error("the \"Data Points\" line names " + text::groupedCount(sensors_) +
                                " sensors over only " + text::groupedCount(rowsTaken_) +
                                " data-point line(s): their results would take more than " +
                                std::to_string(kRecordPerTableByte) +
                                " times the table's size in memory");
    }
    if (blocks_) blocks_->rows.moveTo(record_.tbl_rows, blocks_->pool);
}

bool LineSplitter::feed(std::string_view text, ReportReader& reader) {
    if (!pending_.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            pending_.append(text);
            return true;
        }
        pending_.append(text.substr(0, nl));
        const bool more = reader.line(pending_);
        pending_.clear();
        if (!more) return false;
        text.remove_prefix(nl + 1);
    }
    // The complete lines at once; the rest waits for the next piece.
    const std::size_t complete = text.rfind('\n') + 1;  // 0 when there is no line feed
    if (!reader.lines(text.substr(0, complete))) return false;
    pending_.assign(text.substr(complete));
    return true;
}

bool LineSplitter::finish(ReportReader& reader) {
    if (pending_.empty()) return true;
    const bool more = reader.line(pending_);
    pending_.clear();
    return more;
}

}  // namespace orvane
