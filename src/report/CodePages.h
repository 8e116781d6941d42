#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The two code pages that a program reads reports with, decided in one place for the window and
// the command-line tool.
struct CodePageChoice {
    std::string byteText;  // the ANSI code page of byte text (setAnsiCodePage)
    std::string reports;   // the code page of reports that are not UTF-8 (setReportCodePage)
    std::string warning;   // why a name was not taken, one line; empty when all was taken
};

// Decides the code pages from `localeCodeset`, the character set of the user's locale, and
// `chosen`, the code page that the user chose for reports (empty: none):
//  - byte text is held in the locale's character set; a plain ASCII one (the C locale) counts as
//    UTF-8, and one that cannot hold report text gives UTF-8 and a warning;
//  - reports that are not UTF-8 are read in `chosen` when it is usable (a warning when it is
//    not), otherwise in Windows-1252 where byte text is UTF-8 and in the locale's character set
//    where it is not.
CodePageChoice chooseCodePages(std::string_view localeCodeset, std::string_view chosen);

// Sets both code pages of `choice` process-wide.
void applyCodePages(const CodePageChoice& choice);

// True for a name that setAnsiCodePage and setReportCodePage accept: UTF-8 in any spelling, or a
// character set that iconv knows and that keeps ASCII as it is.
bool isUsableCodePage(std::string_view name);

// The character set of the locale that the environment names (LC_ALL, LC_CTYPE, LANG), as
// nl_langinfo(CODESET) gives it, without changing the process locale; "ANSI_X3.4-1968" for the
// C locale and for a locale the system does not have.
std::string environmentCodeset();

// Code pages that reports written on Windows PCs commonly use, for a choice in the window;
// Windows-1252 first.
const std::vector<std::string>& commonReportCodePages();

}  // namespace orvane
