// The ANSI code page of byte text: the setting, MarshalString and the way back for display.
#include "AnsiCodePage.h"

#include <mutex>
#include <utility>

#include "measurements.h"
#include "text/CodePage.h"
#include "text/Utf8.h"

namespace orvane {

namespace {

// One mutex guards both settings. As a function-local static it is built on first use, so a call
// made during static initialization finds it ready.
std::mutex& codePageMutex() {
    static std::mutex m;
    return m;
}

CodePage& codePageSetting() {
    static CodePage cp;
    return cp;
}

// Until setReportCodePage succeeds, utf8 is false here, while the byte-text setting starts as
// UTF-8.
CodePage& reportCodePageSetting() {
    static CodePage cp{std::string(kDefaultReportCodePage), false};
    return cp;
}

// Without a NUL, find gives npos and substr keeps the whole text.
std::string_view beforeNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// `s` up to its first NUL, as well-formed UTF-8, in the code page.
void marshal(std::string_view s, const CodePage& cp, std::string& out) {
    s = beforeNul(s);
    const std::size_t bad = text::findInvalidUtf8(s);
    if (cp.utf8) {
        if (bad == std::string_view::npos) {
            out.assign(s);
        } else {
            out.reserve(s.size() + 16);
            // The bytes before the first bad one are known to be well formed, so only the tail
            // goes through the repair.
            out.assign(s.substr(0, bad));
            text::appendSanitizedUtf8(s.substr(bad), out);
        }
        return;
    }
    text::Iconv cd(cp.name, "UTF-8");
    if (bad == std::string_view::npos) {
        text::utf8ToCodePage(cd, s, out);
    } else {
        // The converter is opened for UTF-8 input, so malformed text is repaired before it gets
        // there.
        std::string clean;
        text::appendSanitizedUtf8(s, clean);
        text::utf8ToCodePage(cd, clean, out);
    }
    // In a code page with shift states the output must end in the initial state, or bytes appended
    // later would be misread.
    text::resetShiftState(cd, out);
}

}  // namespace

CodePage currentCodePage() {
    std::lock_guard lock(codePageMutex());
    return codePageSetting();
}

bool usableCodePage(std::string_view name, CodePage& cp) {
    if (text::isUtf8Name(name)) {
        // Every accepted spelling is stored as "UTF-8", so chooseCodePages can compare names
        // directly.
        cp = CodePage{"UTF-8", true};
        return true;
    }
    // A "//TRANSLIT" or "//IGNORE" suffix would change the "?" rule; an empty name would mean the
    // process locale's character set.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // Built aside, so a refused name leaves cp as it was.
    CodePage named{std::string(name), false};
    if (!text::keepsAscii(named.name)) return false;
    cp = std::move(named);
    return true;
}

bool setAnsiCodePage(std::string_view name) {
    CodePage cp;
    if (!usableCodePage(name, cp)) return false;
    // The name is checked before the lock is taken, so readers of the setting never wait for that
    // check.
    std::lock_guard lock(codePageMutex());
    codePageSetting() = std::move(cp);
    return true;
}

bool setReportCodePage(std::string_view name) {
    CodePage cp;
    if (!usableCodePage(name, cp)) return false;
    std::lock_guard lock(codePageMutex());
    reportCodePageSetting() = std::move(cp);
    return true;
}

std::string reportCodePage() { return currentReportCodePage().name; }

CodePage currentReportCodePage() {
    std::lock_guard lock(codePageMutex());
    return reportCodePageSetting();
}

std::string ansiCodePage() { return currentCodePage().name; }

// The result is built aside and swapped in last, so s may view os itself, and os keeps its text if
// the conversion throws.
void MarshalString(std::string_view s, std::string& os) {
    std::string out;
    marshal(s, currentCodePage(), out);
    os.swap(out);
}

std::string ansiToDisplay(std::string_view bytes) {
    // One copy serves the whole call, so the flag and the name belong together even if another
    // thread changes the setting meanwhile. Unlike MarshalString, this does not cut the bytes at
    // the first NUL.
    const CodePage cp = currentCodePage();
    std::string out;
    if (cp.utf8) {
        out.reserve(bytes.size());
        text::appendSanitizedUtf8(bytes, out);
        return out;
    }
    text::Iconv cd("UTF-8", cp.name);
    text::codePageToUtf8(cd, bytes, out, true);
    return out;
}

}  // namespace orvane
