#pragma once

#include <string>

#if ORVANE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace orvane::xlsx {

// The fast level codes the big chunks of a sheet (its rows of numbers) with one Huffman code,
// made from this sample of such rows: about 1 MiB of rows of twelve number cells, from a fixed
// sequence, so the same in every build and process. The code is made from it when the program
// is built (make_sheet_code writes it into the library), not each time a program starts.
std::string sheetCodeSample();

#if ORVANE_HAVE_ISAL
// Makes the code from the sample into `code`; false when ISA-L makes none.
bool makeSheetCode(isal_hufftables& code);
#endif

// Whether the code built into the library is the one the sample gives with the ISA-L the
// program runs with (true where the build has no ISA-L).
bool builtInSheetCodeIsTheSamples();

}  // namespace orvane::xlsx
