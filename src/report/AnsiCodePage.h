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

}  // namespace orvane
