#pragma once

#include <cstddef>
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
class ReportReader {
  public:
    enum class Start { header, table };

    // `limits`: a caption line of more sensors, or more data points than they allow, throw
    // ReportTooLarge at once.
    ReportReader(measurements_t& record, Start start, const ReportLimits& limits = {});

    // Takes the next line. Returns false once the table has ended: later lines are not read.
    bool line(std::string_view text);
    // Appends the rows read to the record.
    void finish();

    // Data-point lines without a tab although the "Data Points" line names sensors: their
    // readings all read as 0 (a table separated by spaces reads this way). The first one's line
    // number, 0 when there is none.
    std::size_t linesWithoutTab() const { return linesWithoutTab_; }
    std::size_t firstLineWithoutTab() const { return firstLineWithoutTab_; }
    std::size_t sensors() const { return sensors_; }

  private:
    enum class State { header, caption, rows, done };

    measurements_t& record_;
    State state_;
    ReportLimits limits_;
    std::size_t lineNo_ = 0;
    std::size_t sensors_ = 0;
    std::size_t linesWithoutTab_ = 0;
    std::size_t firstLineWithoutTab_ = 0;
    std::vector<measurements_t::tbl_row_t> rows_;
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
