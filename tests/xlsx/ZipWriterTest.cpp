/*
 * Builds small ZIP files through ZipWriter and checks them from outside: Python and, if installed,
 * unzip read one back, and another is parsed byte by byte at fixed header offsets. The shared
 * helper feeds each part through a ChunkedDeflater whose output goes straight into the open entry,
 * so each entry runs beginEntry, writes, endEntry, and finish closes the archive. The last two
 * tests drive ZipWriter directly to provoke a WriteError.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Workbook.h"
#include "xlsx/Deflate.h"
#include "xlsx/WriteError.h"
#include "xlsx/ZipWriter.h"

#ifndef ORVANE_PYTHON
// Used only when the build does not define its own interpreter path.
#define ORVANE_PYTHON "/usr/bin/python3"
#endif

namespace orvane::xlsx {
namespace {

using test::readFile;
using test::runProcess;
using test::TempDir;

struct Part {
    std::string name;
    std::string data;
    // Passed to beginEntry as a declaration; it is independent of the size of data, so a tiny part
    // can take the ZIP64 path.
    bool zip64;
};

// The fatal assertion needs a void function and leaves only this helper, so a caller carries on
// after a failed open.
void writeArchive(const std::string& path, const std::vector<Part>& parts, std::size_t chunk) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ZipWriter zip(fd, 1766232000);  // 2025-12-20
    for (const Part& p : parts) {
        zip.beginEntry(p.name, p.zip64);
        ChunkedDeflater d(DeflateSettings{1, chunk, nullptr},
                          [&](std::string_view b) { zip.write(b); });
        std::size_t at = 0;
        // The strict comparison leaves the last piece, even a full chunk, for finish. The
        // 3288890-byte sheet at 65536 makes 50 add calls and a final 12090 bytes; an empty part
        // goes directly to finish.
        while (p.data.size() - at > chunk) {
            d.add(p.data.substr(at, chunk));
            at += chunk;
        }
        d.finish(p.data.substr(at));
        zip.endEntry(d.crc(), d.inputBytes());
    }
    zip.finish();
    ::close(fd);
}

std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: 50 4b 03 04 gives 0x04034b50. Without the unsigned cast a byte such as 0xFF
    // could sign-extend and overwrite the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Python's zipfile lists every entry with its size and checks every CRC.
std::string pythonListing(const std::string& path) {
    const auto r = runProcess(
        {ORVANE_PYTHON, "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "print('bad', z.testzip())\n"
         "for i in z.infolist(): print(i.filename, i.file_size, len(z.read(i.filename)))\n",
         path});
    // Non-fatal, because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(ZipWriter, ArchiveReadsBackInPythonAndUnzip) {
    TempDir dir;
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "<row r=\"" + std::to_string(i) + "\"/>";
    const std::vector<Part> parts = {
        {"[Content_Types].xml", "<Types/>", false},
        {"empty.xml", "", false},
        {"xl/worksheets/sheet1.xml", big, false},
        {"declared-large.xml", "small, but declared as possibly over 4 GiB", true},
    };
    const std::string path = dir / "a.zip";
    writeArchive(path, parts, 65536);
    EXPECT_EQ(pythonListing(path),
              "bad None\n[Content_Types].xml 8 8\nempty.xml 0 0\nxl/worksheets/sheet1.xml " +
                  std::to_string(big.size()) + " " + std::to_string(big.size()) +
                  "\ndeclared-large.xml 42 42\n");
    if (::access("/usr/bin/unzip", X_OK) == 0) {
        const auto r = runProcess({"/usr/bin/unzip", "-tq", path});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    }
}

TEST(ZipWriter, Zip64SizesOnlyInTheLocalHeaderOfADeclaredEntry) {
    TempDir dir;
    const std::string path = dir / "b.zip";
    writeArchive(path, {{"plain.xml", "abc", false}, {"large.xml", "defg", true}}, 1024);
    const std::string b = readFile(path);

    // Local headers: the plain entry has 32-bit sizes, the declared one 0xFFFFFFFF and a ZIP64
    // extra field with both real sizes.
    ASSERT_EQ(u32(b, 0), 0x04034b50u);
    EXPECT_EQ(u32(b, 22), 3u);
    EXPECT_EQ(u16(b, 28), 0u);
    // Fixed header, the 9-byte name, then the compressed size at offset 18; there is no extra
    // field to skip, as just checked.
    const std::size_t second = 30 + 9 + u32(b, 18);
    ASSERT_EQ(u32(b, second), 0x04034b50u);
    EXPECT_EQ(u16(b, second + 4), 45);
    EXPECT_EQ(u32(b, second + 18), 0xFFFFFFFFu);
    EXPECT_EQ(u32(b, second + 22), 0xFFFFFFFFu);
    // A 2-byte id, a 2-byte length and two 8-byte sizes make 20.
    EXPECT_EQ(u16(b, second + 28), 20);
    const std::size_t extra = second + 30 + 9;
    EXPECT_EQ(u16(b, extra), 1);
    EXPECT_EQ(u32(b, extra + 4), 4u);  // uncompressed size, low half

    // The central directory and end record carry plain 32-bit values only.
    const std::size_t end = b.size() - 22;
    ASSERT_EQ(u32(b, end), 0x06054b50u);
    const std::size_t cd = u32(b, end + 16);
    EXPECT_EQ(b.find("\xFF\xFF\xFF\xFF", cd), std::string::npos);
    EXPECT_EQ(b.find(std::string("PK\x06\x06", 4)), std::string::npos);
    // Each step skips the 46 fixed bytes, the name and the extra field; a wrong length lands off a
    // signature and stops the test.
    for (std::size_t at = cd; at < end; at += 46 + u16(b, at + 28) + u16(b, at + 30)) {
        ASSERT_EQ(u32(b, at), 0x02014b50u);
        EXPECT_EQ(u16(b, at + 30), 0) << "no extra fields in the central directory";
    }
}

TEST(ZipWriter, EntryOverflowingWithoutZip64IsRefused) {
    // An entry whose declared bound was wrong must fail loudly rather than wrap its sizes;
    // checked through the end of an entry that claims more than 4 GiB.
    TempDir dir;
    const int fd = ::open((dir / "c.zip").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ZipWriter zip(fd, 0);
    zip.beginEntry("x.xml", false);
    zip.write("\x03\x00");
    // One more than a 32-bit field can hold, so truncation would store 0. Only the claimed count
    // is this large.
    EXPECT_THROW(zip.endEntry(0, 0x100000000ull), WriteError);
    ::close(fd);
}

TEST(ZipWriter, WriteFailureCarriesTheSystemError) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    try {
        ZipWriter zip(fd, 0);
        zip.beginEntry("x.xml", false);
        // The error may surface here or in a later call, depending on buffering, so the try block
        // spans them all.
        zip.write(std::string(3 << 20, 'x'));
        zip.endEntry(0, 3);
        zip.finish();
        ADD_FAILURE() << "writing to /dev/full succeeded";
    } catch (const WriteError& e) {
        EXPECT_EQ(e.error(), ENOSPC) << e.what();
    }
    ::close(fd);
}

}  // namespace
}  // namespace orvane::xlsx
