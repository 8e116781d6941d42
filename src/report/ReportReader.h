#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "measurements.h"

namespace orvane {

// The report reader, fed one line at a time (without its line feed): the header pass up to the
// "Data Points" line, then the table pass up to "End of iteration.". parse_results and
// parse_table feed it the lines of their text; openReport feeds it lines while the file is still
// being read, so that the file's text never has to be held whole.
//
// Header fields go into the record as they are read; rows are collected apart and appended by
// finish(), so a failed read never leaves rows behind. Errors are thrown as the reader's
// documented kinds (std::invalid_argument, std::out_of_range) with the line number in the text.
//
// Data-point lines are gathered into blocks of 256 KiB that are parsed on the
// process's worker pool and handed back in order, so a big table is parsed on every core. The
// result is the serial one: the same rows, and the error of the first bad line, by line number.
// An error may therefore surface a few blocks after its line was taken; drain() (and finish())
// wait for every block taken so far.
class ReportReader {
  public:
    enum class Start { header, table };

    // `limits`: a caption line of more sensors, or more data points than they allow, throw
    // ReportTooLarge at once.
    ReportReader(measurements_t& record, Start start, const ReportLimits& limits = {});
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    // Takes the next line. Returns false once the table has ended: later lines are not read.
    bool line(std::string_view text);
    // Takes the lines of `text`, each ended by a line feed, as line() would one by one. In the
    // data-point table a whole run of lines is looked at once: its end line found with one
    // search, its lines counted, and copied into the blocks a block at a time.
    bool lines(std::string_view text);
    // Parses every data-point line taken so far; throws the first one's error.
    void drain();
    // drain(), then appends the rows read to the record.
    void finish();

    // Data-point lines without a tab although the "Data Points" line names sensors: their
    // readings all read as 0 (a table separated by spaces reads this way). The first one's line
    // number, 0 when there is none.
    std::size_t linesWithoutTab() const { return linesWithoutTab_; }
    std::size_t firstLineWithoutTab() const { return firstLineWithoutTab_; }
    std::size_t sensors() const { return sensors_; }

    // Finds the TableTextSizes of the rows read from here on (call before the first row).
    void measureTexts();
    // The sizes of the rows that finish() appended (empty unless measureTexts was called).
    const TableTextSizes& textSizes() const { return sizes_; }

    // The text per block of data-point lines (0: the default, 256 KiB); returns the
    // previous one. For tests and benchmarks that compare block sizes: a reading takes the size
    // when its lines reach a block's end.
    static std::size_t setBlockBytes(std::size_t bytes);

  private:
    enum class State { header, caption, rows, done };
    struct Blocks;

    void takeRow(std::string_view text);
    bool tableLines(std::string_view text);
    bool eachLine(std::string_view text);
    bool takesInBulk(std::size_t lines) const;
    void takeRows(std::string_view text, std::size_t lines);

    measurements_t& record_;
    State state_;
    ReportLimits limits_;
    std::size_t lineNo_ = 0;
    std::size_t sensors_ = 0;
    std::size_t linesWithoutTab_ = 0;
    std::size_t firstLineWithoutTab_ = 0;
    std::size_t rowsTaken_ = 0;
    // Of the "Data Points" line and the data-point lines taken, line ends included.
    std::uint64_t tableBytes_ = 0;
    bool measure_ = false;
    TableTextSizes sizes_;
    std::unique_ptr<Blocks> blocks_;
};

// Cuts text that arrives in pieces into lines at line feeds; a line split between two pieces is
// joined. A final line feed opens no further, empty line.
class LineSplitter {
  public:
    // Hands every complete line of `text` to `reader`; false once the reader wants no more.
    bool feed(std::string_view text, ReportReader& reader);
    // The last line, when the text did not end with a line feed.
    bool finish(ReportReader& reader);

  private:
    std::string pending_;
};

}  // namespace orvane
