/*
 * Settles which code page byte text is held in and which one is used for reports that are not
 * UTF-8. The decision and its effect are separate steps: chooseCodePages only fills a
 * CodePageChoice, and nothing changes process-wide until applyCodePages stores both names.
 * environmentCodeset can supply the locale's name for the decision.
 */
#include "CodePages.h"

#include <langinfo.h>
#include <locale.h>

#include "AnsiCodePage.h"
#include "measurements.h"

namespace orvane {

namespace {

bool isAsciiName(std::string_view name) {
    return name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII" || name == "646";
}

}  // namespace

bool isUsableCodePage(std::string_view name) {
    CodePage cp;
    return usableCodePage(name, cp);
}

CodePageChoice chooseCodePages(std::string_view localeCodeset, std::string_view chosen) {
    CodePageChoice choice;
    CodePage cp;
    if (localeCodeset.empty() || isAsciiName(localeCodeset)) {
        choice.byteText = "UTF-8";
    } else if (usableCodePage(localeCodeset, cp)) {
        choice.byteText = cp.name;
    } else {
        choice.byteText = "UTF-8";
        choice.warning = "the character set " + std::string(localeCodeset) +
                         " of the locale cannot hold report text; using UTF-8";
    }
    // A locale of ISO-8859-15, when usable, serves for both byte text and reports. With byte text
    // in UTF-8, reports fall back to kDefaultReportCodePage instead, since this page is for text
    // that is not UTF-8.
    const std::string fallback =
        choice.byteText == "UTF-8" ? std::string(kDefaultReportCodePage) : choice.byteText;
    if (chosen.empty()) {
        choice.reports = fallback;
    } else if (usableCodePage(chosen, cp)) {
        choice.reports = cp.name;
    } else {
        choice.reports = fallback;
        // There is room for one warning: if the locale's name was refused too, this message
        // replaces that one.
        choice.warning = "the code page " + std::string(chosen) +
                         " cannot be used for reports (unknown, or it does not keep ASCII); "
                         "using " +
                         fallback;
    }
    return choice;
}

void applyCodePages(const CodePageChoice& choice) {
    // Both names were checked by chooseCodePages.
    setAnsiCodePage(choice.byteText);
    setReportCodePage(choice.reports);
}

std::string environmentCodeset() {
    const locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    // This is a name isAsciiName knows, so a locale that cannot be loaded leads chooseCodePages to
    // UTF-8 without a warning.
    if (loc == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
    const char* name = nl_langinfo_l(CODESET, loc);
    // Copied before freelocale, because the returned string may belong to loc.
    std::string codeset = name != nullptr ? name : "ANSI_X3.4-1968";
    freelocale(loc);
    return codeset;
}

const std::vector<std::string>& commonReportCodePages() {
    static const std::vector<std::string> pages = {
        "WINDOWS-1252",  // Western Europe and the Americas
        "WINDOWS-1250",  // Central Europe
        "WINDOWS-1251",  // Cyrillic
        "WINDOWS-1253",  // Greek
        "WINDOWS-1254",  // Turkish
        "WINDOWS-1257",  // Baltic
        "ISO-8859-1",   "ISO-8859-15", "CP437", "CP850", "SHIFT_JIS", "GBK", "UTF-8",
    };
    return pages;
}

}  // namespace orvane
