// Writes the fast level's sheet code (the ISA-L Huffman tables that sheetCodeSample gives) as
// the bytes of an initializer list into the file named by its argument, for Deflate.cpp.
#include <isa-l/igzip_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "SheetCode.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sheet_code OUTPUT\n");
        return 2;
    }
    auto code = std::make_unique<isal_hufftables>();
    if (!orvane::xlsx::makeSheetCode(*code)) {
        std::fprintf(stderr, "make_sheet_code: ISA-L made no code\n");
        return 1;
    }
    unsigned char bytes[sizeof(isal_hufftables)];
    std::memcpy(bytes, code.get(), sizeof bytes);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by make_sheet_code: the ISA-L Huffman tables of the sheet sample.\n";
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        out << static_cast<unsigned>(bytes[i]) << ((i + 1) % 16 == 0 ? ",\n" : ",");
    }
    out << "\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_sheet_code: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
