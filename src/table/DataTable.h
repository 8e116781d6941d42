#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RegionalFormat.h"

namespace orvane {

class DataTable;

// A row under construction: one text cell per column of the table that made it.
class DataRow {
  public:
    std::size_t size() const { return cells_.size(); }
    // Sets cell `column` to a text. Out-of-range positions are an error (std::out_of_range).
    void set(std::size_t column, std::string_view text);
    void set(std::size_t column, std::string text);
    void set(std::size_t column, const char* text) { set(column, std::string_view(text)); }
    // Sets cell `column` to a number, written with the table's regional number format.
    void setNumber(std::size_t column, double value);
    std::string_view operator[](std::size_t column) const { return cells_.at(column); }

  private:
    friend class DataTable;
    DataRow(std::size_t columns, const RegionalFormat* format) : cells_(columns), format_(format) {}
    std::vector<std::string> cells_;
    const RegionalFormat* format_;
};

// An in-memory table: a name, named columns and rows of text cells. Cells are stored packed
// (one arena of text with 4-byte offsets) so that a table of millions of cells costs little more
// than its text.
class DataTable {
  public:
    explicit DataTable(std::string name = {}, RegionalFormat format = RegionalFormat::invariant());
    DataTable(const DataTable& other);
    DataTable& operator=(const DataTable& other);
    DataTable(DataTable&&) noexcept;
    DataTable& operator=(DataTable&&) noexcept;
    ~DataTable();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The format used for numbers handed to cells as numbers (DataRow::setNumber).
    const RegionalFormat& numberFormat() const { return *format_; }
    void setNumberFormat(RegionalFormat format);

    void addColumn(std::string name);
    // Removes all columns, and with them all rows.
    void clearColumns();
    std::size_t columnCount() const { return columns_.size(); }
    const std::string& columnName(std::size_t column) const { return columns_.at(column); }
    const std::vector<std::string>& columnNames() const { return columns_; }

    // A new, empty row with one cell per current column; not part of the table until addRow.
    DataRow newRow() const;
    void addRow(const DataRow& row);
    void clearRows();
    std::size_t rowCount() const { return rows_.size(); }
    // Cell text; empty for a cell past the width that the row had when it was added.
    // Row out of range is an error (std::out_of_range).
    std::string_view cell(std::size_t row, std::size_t column) const;
    // Number of cells stored for a row.
    std::size_t rowWidth(std::size_t row) const;

    // Bytes of cell storage in use (text and offsets), for memory figures.
    std::size_t storageBytes() const;

  private:
    struct Chunk;
    char* allocate(std::size_t bytes);
    void copyFrom(const DataTable& other);

    std::string name_;
    std::unique_ptr<RegionalFormat> format_;  // stable address: rows made by newRow point to it
    std::vector<std::string> columns_;
    std::vector<const char*> rows_;  // each: [uint32 n][uint32 end offsets × n][text]
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t bytesInUse_ = 0;
};

}  // namespace orvane
