#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A report file that cannot be opened or read; what() names the path and the reason.
class ReportFileError : public std::runtime_error {
  public:
    ReportFileError(const std::string& path, const std::string& message)
        : std::runtime_error(message), path_(path) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The report file does not exist.
class ReportFileNotFound : public ReportFileError {
  public:
    using ReportFileError::ReportFileError;
};

// The largest report a caller takes: a report with more data points or more sensors is refused
// while it is read, before its rows take the memory. 0: no limit.
struct ReportLimits {
    std::size_t maxDataPoints = 0;
    std::size_t maxSensors = 0;
    // The results of every sensor will be computed (convert, map): a caption of so many sensors
    // over so few lines that their results would take more than 8 times the table's text (and
    // more than 64 MiB) is refused once the table is read. No report a worksheet holds meets it.
    bool boundResults = false;
};

// A report beyond a ReportLimits; what() says which limit and by how much.
class ReportTooLarge : public std::runtime_error {
  public:
    enum class Limit { DataPoints, Sensors };
    // `count`: the sensors of the caption, or the data points read when reading stopped (one
    // more than the limit).
    ReportTooLarge(Limit limit, std::size_t count, std::size_t maximum);
    Limit limit() const { return limit_; }
    std::size_t count() const { return count_; }
    std::size_t maximum() const { return maximum_; }

  private:
    Limit limit_;
    std::size_t count_;
    std::size_t maximum_;
};

// One device report: the profile header and the data-point table. Byte texts hold characters in
// the system's ANSI code page (on Linux: the character set of the user's locale, normally UTF-8).
struct measurements_t {
    struct tbl_row_t {
        std::int32_t id = 0;
        std::vector<double> readings;  // one per sensor; position = sensor index
        double humidity = 0.0;

        tbl_row_t() = default;
        tbl_row_t(std::int32_t id_, std::vector<double> readings_, double humidity_)
            : id(id_), readings(std::move(readings_)), humidity(humidity_) {}
    };

    std::string date = "01/01/1970";
    std::string time = "00:00:00";
    std::string experiment_name;
    std::string repeat_no;
    std::int32_t baseline = 0;
    std::int32_t absorb = 0;
    std::int32_t pause = 0;
    std::int32_t desorb = 0;
    std::int32_t flush = 0;
    std::int32_t wait = 0;
    std::int32_t total_profile_time = 0;
    std::int32_t points_per_second = 0;
    std::int32_t points_stored = 0;
    std::vector<tbl_row_t> tbl_rows;

    // Parses a whole report (byte text) into a new record owned by the caller.
    // Throws std::invalid_argument / std::out_of_range on malformed text (what() gives the line,
    // the offending text and what was expected); no partly filled record escapes.
    static std::unique_ptr<measurements_t> parse_results(std::string_view data);

    // Appends one row per data-point line of `data` (which begins with its "Data Points" line);
    // on an error no row is appended. Line numbers in messages count from that first line.
    void parse_table(std::string_view data);

    // Copy of `str` without leading and trailing `ch`; std::out_of_range when `str` is empty or
    // consists only of `ch`.
    static std::string trim(std::string_view str, char ch);

    // Cuts every row to the listed sensor indices, in list order; no list leaves the record as is.
    // An index outside a row's readings is a std::out_of_range error, and the record is unchanged.
    void apply_sensor_list(const std::optional<std::vector<std::int32_t>>& sensor_list);

    // Console dump of the record to standard output: the 13 header lines, then the rows. Numbers
    // are written without the stream's locale or flags. After at least one row std::cout is left
    // in fixed notation with precision 2.
    void print() const;
    // The rows alone: "Data Point <id>: " then each reading with 3 decimals and a space, then
    // "Humidity: " with 2 decimals; one line (flushed) per row.
    void print_tbl_row_ts() const;
};

// One series per sensor: series j holds reading j of every row, in row order. The sensor count
// is that of the first row; a shorter later row is a std::invalid_argument error.
std::vector<std::vector<double>> transpose_sensor_values(
    const std::vector<measurements_t::tbl_row_t>& matrix);

// The same series from rows that are not needed afterwards: each row's readings are freed once
// copied, and their pages handed back as the series grow, so that the rows and the series are
// never held at once. The rows are left empty; on the error above they are unchanged.
std::vector<std::vector<double>> transpose_sensor_values(
    std::vector<measurements_t::tbl_row_t>&& matrix);

// Reads a report file into a new record owned by the caller. The file's bytes are decoded as its
// byte-order mark says (UTF-8, UTF-16 or UTF-32 of either byte order), as UTF-16 when its first
// lines show it without a mark, else as UTF-8, or from the report code page (setReportCodePage)
// when they are not valid UTF-8; malformed sequences become U+FFFD; the text is converted with
// MarshalString and parsed as parse_results does. The file is read in pieces while it is parsed,
// so its whole text is never held; reading stops at "End of iteration." or at the first NUL.
// File errors: ReportFileNotFound when the file is missing from an existing folder;
// ReportFileError otherwise (missing folder, no access, a folder, a device or pipe, a read
// error), both std::runtime_error with the path and the reason; parse errors as above.
std::unique_ptr<measurements_t> openReport(const std::string& reportFilePath);
// openReport that refuses a report beyond `limits` with ReportTooLarge as soon as its caption
// line or its rows show it, so that memory is never taken for a report that would be refused.
std::unique_ptr<measurements_t> openReportWithin(const std::string& reportFilePath,
                                                 const ReportLimits& limits);

// What reading a report file gave: the record, and a warning for each sign that the report,
// though it read without error, has lost its content on the way (the data-point lines hold no
// tab although the "Data Points" line names sensors; the text ends at a NUL with more text after
// it). Each warning is one line that names the file and what looked wrong.
// The lengths of the texts that show a record's table as numbers (numberText of every reading
// and of the humidity, the id in decimal), found while the report is read: a field that is
// already the number text of its value (isOwnNumberText, table/NumberText.h) counts with its own
// length, any other with the length of the text made from the value it reads as. Lets the
// widths of a sheet of the table be known before its cells are made, so that each is made once.
struct TableTextSizes {
    struct Texts {
        std::size_t widest = 0;   // bytes of the longest (number texts are ASCII)
        std::uint64_t bytes = 0;  // of them all
        std::uint64_t count = 0;
        void add(std::size_t length) {
            widest = length > widest ? length : widest;
            bytes += length;
            ++count;
        }
        void join(const Texts& o) {
            widest = o.widest > widest ? o.widest : widest;
            bytes += o.bytes;
            count += o.count;
        }
    };
    std::size_t rows = 0;
    Texts ids;
    std::vector<Texts> readings;  // one per sensor, a missing reading as the "0" it reads as
    // The humidity's finite texts by their "." (0 or 1) and "-" (0 to 2, one in an exponent):
    // [dots * 3 + minuses]; the characters that a regional format writes its own way.
    std::array<Texts, 6> humidity;
    std::uint64_t humidityNaN = 0, humidityInfinity = 0, humidityMinusInfinity = 0;

    void join(const TableTextSizes& next);
};

// Whether readReport also finds the TableTextSizes of the record.
enum class TextSizes { skip, measure };

struct ReportRead {
    std::unique_ptr<measurements_t> record;
    std::vector<std::string> warnings;
    // With TextSizes::measure: the sizes of the record's table as read.
    std::optional<TableTextSizes> textSizes;
};

// openReport (openReportWithin `limits`) with the warnings; the same record and the same errors.
ReportRead readReport(const std::string& reportFilePath, const ReportLimits& limits = {},
                      TextSizes sizes = TextSizes::skip);

// Converts display text (UTF-8) to byte text in the system's ANSI code page: characters the code
// page cannot represent become "?", ill-formed UTF-8 counts as U+FFFD, and the result ends at the
// first NUL.
void MarshalString(std::string_view s, std::string& os);

// The process-wide ANSI code page that byte text is held in: an iconv character set name such as
// "UTF-8" (the default), "WINDOWS-1252" or "ISO-8859-15". Both programs set it once at start from
// the character set of the user's locale (chooseCodePages in CodePages.h); the reader never reads
// the process locale itself.
// Returns false, and keeps the current code page, for a name that iconv does not know or a
// character set that does not keep ASCII as it is (the reader relies on "=", tab and line feed).
// Safe to call from any thread.
bool setAnsiCodePage(std::string_view name);
std::string ansiCodePage();

// The code page of reports that are not UTF-8: report text without a byte-order mark (and not
// recognised as UTF-16) that is not valid UTF-8 is decoded from it, as a report written on a
// Windows PC in its ANSI code page is. "WINDOWS-1252" by default; "UTF-8" keeps such text UTF-8
// with U+FFFD for its ill-formed sequences. Programs set it with chooseCodePages (CodePages.h).
// Returns false, and keeps the current one, for a name that setAnsiCodePage would refuse.
// Safe to call from any thread.
inline constexpr std::string_view kDefaultReportCodePage = "WINDOWS-1252";
bool setReportCodePage(std::string_view name);
std::string reportCodePage();

// Byte text in the ANSI code page as UTF-8 for display (labels); bytes that are not valid in the
// code page become U+FFFD.
std::string ansiToDisplay(std::string_view bytes);

// Time between two data points in seconds: 1 / points_per_second, or 1 when that is not > 0.
double timeStep(const measurements_t& report);

}  // namespace orvane
