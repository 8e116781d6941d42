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

    // `sizeHint`: about how many bytes of text the report has in all, used only to reserve room
    // for the rows once the first of them show how long a line is.
    ReportReader(measurements_t& record, Start start, std::size_t sizeHint);

    // Takes the next line. Returns false once the table has ended: later lines are not read.
    bool line(std::string_view text);
    // Appends the rows read to the record.
    void finish();

  private:
    enum class State { header, caption, rows, done };
    void reserveRows();

    measurements_t& record_;
    State state_;
    std::size_t sizeHint_;
    std::size_t lineNo_ = 0;
    std::size_t consumed_ = 0;    // bytes of the lines taken so far, with their line feeds
    std::size_t tableBytes_ = 0;  // bytes of the data-point lines so far
    std::size_t sensors_ = 0;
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
