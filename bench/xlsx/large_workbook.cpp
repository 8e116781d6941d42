// Writes a workbook whose one sheet holds more than 4 GiB of XML (1,048,576 rows of 200 numbers),
// the case that needs ZIP64 sizes, for scripts/test-zip64.sh to check with independent readers.
// Cell (r, c) holds r * 1000 + c, so a reader can check any cell it reads.
//
//   large_workbook FILE [ROWS]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "xlsx/Workbook.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: large_workbook FILE [ROWS]\n");
        return 2;
    }
    const unsigned long rows = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1048576;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    try {
        orvane::xlsx::Workbook book(fd);
        orvane::xlsx::Sheet& sheet = book.addSheet("Table");  // size unknown: ZIP64 sizes
        for (unsigned long r = 0; r < rows; ++r) {
            sheet.beginRow();
            for (int c = 0; c < 200; ++c) sheet.number(static_cast<double>(r) * 1000 + c);
        }
        book.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "large_workbook: %s\n", e.what());
        return 1;
    }
    return ::close(fd) == 0 ? 0 : 1;
}
