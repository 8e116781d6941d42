#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The process-wide ANSI code page that byte text is held in (set by setAnsiCodePage), as the
// report decoder and MarshalString use it.
struct CodePage {
    std::string name = "UTF-8";
    bool utf8 = true;
};

// A copy of the current setting; safe to call from any thread.
CodePage currentCodePage();

// The code page that report text without a byte-order mark is decoded from when it is not valid
// UTF-8 (setReportCodePage); utf8 when such text is to be repaired with U+FFFD instead.
CodePage currentReportCodePage();

// The checked form of a code page name: UTF-8 in any spelling, or a character set that iconv
// knows and that keeps ASCII as it is; false for anything else.
bool usableCodePage(std::string_view name, CodePage& cp);

}  // namespace orvane
