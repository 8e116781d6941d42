/*
 * Stores rows of text as packed records inside large memory chunks, with one pointer per row. A
 * row is built as separate strings in a DataRow, and addRow copies it into one record of cell
 * count, end offsets and text. Reading a cell looks up its offsets and returns a view into that
 * record. Records do not move once written, so such views stay valid while more rows are added,
 * but clearRows ends them.
 */
#include "DataTable.h"

#include <cstring>
#include <stdexcept>

namespace orvane {

namespace {
constexpr std::size_t kChunkBytes = 1 << 20;

std::uint32_t readU32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

void DataRow::set(std::size_t column, std::string_view text) { cells_.at(column).assign(text); }

void DataRow::set(std::size_t column, std::string text) { cells_.at(column) = std::move(text); }

void DataRow::setNumber(std::size_t column, double value) {
    std::string& cell = cells_.at(column);
    cell.clear();
    format_->appendNumber(cell, value);
}

DataTable::DataTable(std::string name, RegionalFormat format)
    : name_(std::move(name)), format_(std::make_unique<RegionalFormat>(std::move(format))) {}

DataTable::DataTable(const DataTable& other)
    : name_(other.name_), format_(std::make_unique<RegionalFormat>(*other.format_)) {
    copyFrom(other);
}

DataTable& DataTable::operator=(const DataTable& other) {
    if (this != &other) {
        name_ = other.name_;
        *format_ = *other.format_;
        clearColumns();
        copyFrom(other);
    }
    return *this;
}

DataTable::DataTable(DataTable&&) noexcept = default;
DataTable& DataTable::operator=(DataTable&&) noexcept = default;
DataTable::~DataTable() = default;

void DataTable::copyFrom(const DataTable& other) {
    columns_ = other.columns_;
    rows_.reserve(other.rows_.size());
    for (std::size_t r = 0; r < other.rows_.size(); ++r) {
        const char* src = other.rows_[r];
        std::uint32_t n = readU32(src);
        // The last end offset, at 4 * n, is the length of all the text; a row without cells has no
        // offset to read.
        std::uint32_t textBytes = n ? readU32(src + 4 * n) : 0;
        std::size_t bytes = 4 * (std::size_t{n} + 1) + textBytes;
        char* dst = allocate(bytes);
        std::memcpy(dst, src, bytes);
        rows_.push_back(dst);
    }
}

// Assigned in place, not replaced, so rows already made by newRow keep a valid pointer and write
// later numbers in the new format.
void DataTable::setNumberFormat(RegionalFormat format) { *format_ = std::move(format); }

void DataTable::addColumn(std::string name) { columns_.push_back(std::move(name)); }

void DataTable::clearColumns() {
    clearRows();
    columns_.clear();
}

DataRow DataTable::newRow() const { return DataRow(columns_.size(), format_.get()); }

char* DataTable::allocate(std::size_t bytes) {
    bytes = (bytes + 3) & ~std::size_t{3};  // keep row headers 4-byte aligned
    if (chunks_.empty() || chunkUsed_ + bytes > chunkSize_) {
        // A row larger than the usual chunk gets one of its own size. The unused tail of the
        // previous chunk is left behind, as only the last chunk is filled.
        std::size_t size = bytes > kChunkBytes ? bytes : kChunkBytes;
        // Not cleared: every byte handed out is written before it is read.
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        chunkSize_ = size;
        chunkUsed_ = 0;
    }
    char* p = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += bytes;
    bytesInUse_ += bytes;
    return p;
}

void DataTable::addRow(const DataRow& row) {
    std::size_t n = row.cells_.size();
    std::size_t text = 0;
    for (const auto& c : row.cells_) text += c.size();
    // Offsets are 32-bit, so the text must fit in that range. The limit on n also keeps the 32-bit
    // product 4 * n in copyFrom from wrapping.
    if (n > UINT32_MAX / 4 || text > UINT32_MAX)
        throw std::length_error("DataTable: row too large");
    std::size_t header = 4 * (n + 1);
    char* p = allocate(header + text);
    std::uint32_t n32 = static_cast<std::uint32_t>(n);
    std::memcpy(p, &n32, 4);
    // For the cells "ab", "" and "cde" the end offsets are 2, 2 and 5 after a 16-byte header: 21
    // bytes, which allocate rounds up to 24.
    std::uint32_t end = 0;
    char* out = p + header;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& c = row.cells_[i];
        std::memcpy(out + end, c.data(), c.size());
        end += static_cast<std::uint32_t>(c.size());
        std::memcpy(p + 4 * (i + 1), &end, 4);
    }
    rows_.push_back(p);
}

void DataTable::clearRows() {
    rows_.clear();
    rows_.shrink_to_fit();
    chunks_.clear();
    chunkUsed_ = chunkSize_ = bytesInUse_ = 0;
}

std::size_t DataTable::rowWidth(std::size_t row) const { return readU32(rows_.at(row)); }

std::string_view DataTable::cell(std::size_t row, std::size_t column) const {
    const char* p = rows_.at(row);
    std::uint32_t n = readU32(p);
    if (column >= n) return {};
    // A cell begins where the one before it ends. Column 0 is a special case because the word
    // before its end offset is the cell count.
    std::uint32_t begin = column == 0 ? 0 : readU32(p + 4 * column);
    std::uint32_t end = readU32(p + 4 * (column + 1));
    return std::string_view(p + 4 * (std::size_t{n} + 1) + begin, end - begin);
}

std::size_t DataTable::storageBytes() const {
    return bytesInUse_ + rows_.capacity() * sizeof(const char*);
}

}  // namespace orvane
