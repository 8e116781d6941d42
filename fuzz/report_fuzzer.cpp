// libFuzzer target for the report reader: the bytes of a report file go through the whole
// openReport path (byte-order-mark detection, decoding, MarshalString, parse_results) and, on
// their own, straight into parse_results as byte text. Either a record comes back or one of the
// reader's documented errors (std::invalid_argument, std::out_of_range); anything else escaping,
// a crash, a sanitizer report or a record that breaks its own invariants is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "report/measurements.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::cerr << "report_fuzzer: " << what << ": " << detail << std::endl;
    std::abort();
}

// The reader must hand back a record whose rows all have the table's sensor count.
void checkRecord(const orvane::measurements_t& record) {
    if (record.tbl_rows.empty()) return;
    const std::size_t n = record.tbl_rows.front().readings.size();
    for (const auto& row : record.tbl_rows) {
        if (row.readings.size() != n) fail("rows of different widths", std::to_string(n));
    }
}

template <class F>
void expectRecordOrDocumentedError(const char* stage, F&& read) {
    try {
        auto record = read();
        if (!record) fail(stage, "returned no record and raised no error");
        checkRecord(*record);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    } catch (const std::exception& e) {
        fail(stage, std::string("undocumented error escaped: ") + e.what());
    } catch (...) {
        fail(stage, "a non-standard exception escaped");
    }
}

// An in-memory file that openReport can open by name, so that no input touches the disk.
int memoryFile() {
    static const int fd = [] {
        int f = memfd_create("report", 0);
        if (f < 0) fail("setup", "memfd_create failed");
        return f;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    expectRecordOrDocumentedError("parse_results",
                                  [&] { return orvane::measurements_t::parse_results(bytes); });

    std::string marshalled;
    orvane::MarshalString(bytes, marshalled);
    if (marshalled.find('\0') != std::string::npos) fail("MarshalString", "NUL in byte text");

    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0) fail("setup", "ftruncate failed");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) fail("setup", "pwrite failed");
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    expectRecordOrDocumentedError("openReport", [&] { return orvane::openReport(path); });
    return 0;
}
