// libFuzzer target for the report reader. The bytes of a report file are read two ways:
//  - the reference: the whole text decoded at once (decodeReportText: byte-order mark, UTF-16
//    without one, UTF-8 or the report code page), converted with MarshalString and handed to
//    parse_results, as the reader is defined;
//  - openReport's streaming reader, from an in-memory file, in pieces of a few bytes and of 4 KiB
//    (so that characters, byte-order marks and lines are split between reads).
// Each must give a record or one of the documented errors (std::invalid_argument,
// std::out_of_range), and both ways must agree: the same error kind, or equal records. Everything
// runs with the UTF-8 code page, again with Windows-1252, and once more with text that is not
// UTF-8 repaired instead of read from Windows-1252. Anything else escaping, a crash, a
// sanitizer report or a disagreement is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "report/measurements.h"

namespace {

using orvane::measurements_t;

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "report_fuzzer: " << what << std::endl;
    std::abort();
}

enum class Kind { record, invalid_argument, out_of_range };

struct Outcome {
    Kind kind = Kind::record;
    std::unique_ptr<measurements_t> record;
    std::string message;
};

const char* kindName(Kind k) {
    return k == Kind::record             ? "a record"
           : k == Kind::invalid_argument ? "invalid_argument"
                                         : "out_of_range";
}

template <class F>
Outcome readWith(const std::string& stage, F&& read) {
    Outcome o;
    try {
        o.record = read();
        if (!o.record) fail(stage + ": returned no record and raised no error");
    } catch (const std::invalid_argument& e) {
        o.kind = Kind::invalid_argument;
        o.message = e.what();
    } catch (const std::out_of_range& e) {
        o.kind = Kind::out_of_range;
        o.message = e.what();
    } catch (const std::exception& e) {
        fail(stage + ": undocumented error escaped: " + e.what());
    } catch (...) {
        fail(stage + ": a non-standard exception escaped");
    }
    return o;
}

bool sameDouble(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where two records differ, or "" when they are equal.
std::string difference(const measurements_t& a, const measurements_t& b) {
    if (a.date != b.date || a.time != b.time || a.experiment_name != b.experiment_name ||
        a.repeat_no != b.repeat_no) {
        return "header texts";
    }
    if (a.baseline != b.baseline || a.absorb != b.absorb || a.pause != b.pause ||
        a.desorb != b.desorb || a.flush != b.flush || a.wait != b.wait ||
        a.total_profile_time != b.total_profile_time ||
        a.points_per_second != b.points_per_second || a.points_stored != b.points_stored) {
        return "header integers";
    }
    if (a.tbl_rows.size() != b.tbl_rows.size()) {
        return "row count " + std::to_string(a.tbl_rows.size()) + " against " +
               std::to_string(b.tbl_rows.size());
    }
    for (std::size_t r = 0; r < a.tbl_rows.size(); ++r) {
        const auto& x = a.tbl_rows[r];
        const auto& y = b.tbl_rows[r];
        if (x.id != y.id || !sameDouble(x.humidity, y.humidity) ||
            x.readings.size() != y.readings.size()) {
            return "row " + std::to_string(r);
        }
        for (std::size_t k = 0; k < x.readings.size(); ++k) {
            if (!sameDouble(x.readings[k], y.readings[k]))
                return "row " + std::to_string(r) + " reading " + std::to_string(k);
        }
    }
    return "";
}

// The reader must hand back a record whose rows all have the table's sensor count.
void checkRecord(const std::string& stage, const measurements_t& record) {
    if (record.tbl_rows.empty()) return;
    const std::size_t n = record.tbl_rows.front().readings.size();
    for (const auto& row : record.tbl_rows) {
        if (row.readings.size() != n) fail(stage + ": rows of different widths");
    }
}

void expectAgreement(const std::string& stage, const Outcome& ref, const Outcome& got) {
    if (ref.kind != got.kind) {
        fail(stage + ": reference gives " + kindName(ref.kind) + " (" + ref.message +
             "), streaming gives " + kindName(got.kind) + " (" + got.message + ")");
    }
    if (ref.kind == Kind::record) {
        checkRecord(stage, *got.record);
        const std::string diff = difference(*ref.record, *got.record);
        if (!diff.empty()) fail(stage + ": records differ in " + diff);
    }
}

// An in-memory file that openReport can open by name, so that no input touches the disk.
int memoryFile() {
    static const int fd = [] {
        const int f = memfd_create("report", 0);
        if (f < 0) fail("memfd_create failed");
        return f;
    }();
    return fd;
}

std::string storeInMemoryFile(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0) fail("ftruncate failed");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) fail("pwrite failed");
        done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

void readBothWays(const std::string& codePage, std::string_view bytes, const std::string& path) {
    const Outcome ref = readWith(codePage + " reference", [&] {
        const std::string text = orvane::decodeReportText(bytes);
        std::string byteText;
        orvane::MarshalString(text, byteText);
        if (byteText.find('\0') != std::string::npos) fail("MarshalString left a NUL");
        return measurements_t::parse_results(byteText);
    });
    if (ref.kind == Kind::record) checkRecord(codePage + " reference", *ref.record);

    // Pieces of 1 to 5 bytes split everything; on longer inputs they only cost time.
    const std::size_t small = bytes.size() <= 2048 ? 1 + bytes.size() % 5 : 61 + bytes.size() % 7;
    for (const std::size_t piece : {small, std::size_t{4096}}) {
        const std::string stage = codePage + " pieces of " + std::to_string(piece);
        expectAgreement(stage, ref,
                        readWith(stage, [&] { return orvane::openReportInPieces(path, piece); }));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = storeInMemoryFile(data, size);

    readBothWays("UTF-8", bytes, path);
    if (!orvane::setAnsiCodePage("WINDOWS-1252")) fail("no Windows-1252 code page");
    readBothWays("Windows-1252", bytes, path);
    orvane::setAnsiCodePage("UTF-8");
    // Reports that are not UTF-8 repaired with U+FFFD instead of read from Windows-1252.
    orvane::setReportCodePage("UTF-8");
    readBothWays("UTF-8 with repair", bytes, path);
    orvane::setReportCodePage(orvane::kDefaultReportCodePage);

    // Byte text handed straight to the parser, as the batch job and tests do.
    (void)readWith("parse_results", [&] { return measurements_t::parse_results(bytes); });
    return 0;
}
