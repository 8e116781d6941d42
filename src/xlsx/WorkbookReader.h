#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xlsx {

// A small reader of workbooks as this program writes them (and as spreadsheet programs save them
// again): the ZIP container, the sheet names and the cells of one sheet, values only. No styles,
// formulas are read as their cached values.
struct ReadCell {
    enum class Kind { Empty, Number, Text, Boolean };
    Kind kind = Kind::Empty;
    std::string text;  // a number's text as stored ("12.5", "4.2E-05"), or the text itself
};

struct ReadSheet {
    std::string name;
    // Row by row from the first row of the sheet; each row as wide as its last cell. A row or cell
    // that the sheet leaves out is empty.
    std::vector<std::vector<ReadCell>> rows;

    const ReadCell& at(std::size_t row, std::size_t column) const;
};

// A file that is not a workbook this reader understands: the message says what is wrong.
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WorkbookReader {
  public:
    // Reads the container's directory. Throws ReadError.
    explicit WorkbookReader(const std::string& path);
    // The same from the workbook's bytes; `name` stands for the file in messages.
    WorkbookReader(std::string bytes, std::string name);

    // The sheet names, in the workbook's order.
    const std::vector<std::string>& sheetNames() const { return sheetNames_; }

    // The sheet of that name; throws ReadError when there is none or it does not read.
    ReadSheet sheet(const std::string& name) const;

  private:
    void open();

    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;  // of the local header
    };

    // The uncompressed bytes of the part at `name` ("xl/workbook.xml"); empty when `optional`
    // and the part is missing.
    std::string part(const std::string& name, bool optional = false) const;
    // One cell from its start tag and what stands between it and its end tag.
    ReadCell readCell(std::string_view tag, std::string_view body,
                      const std::string& sheetName) const;

    std::string path_;
    std::string bytes_;
    std::vector<Entry> entries_;
    std::vector<std::string> sheetNames_;
    std::vector<std::string> sheetParts_;  // part name of each sheet
    std::vector<std::string> sharedStrings_;
};

}  // namespace orvane::xlsx
