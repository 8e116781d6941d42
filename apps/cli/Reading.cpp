// How the commands read reports: the code pages, and the reader's warnings on standard error.
#include <CLI/CLI.hpp>
#include <iostream>

#include "Commands.h"
#include "report/CodePages.h"

namespace orvane::cli {

void printWarning(const std::string& warning) { std::cerr << "warning: " << warning << std::endl; }

void addCodePageOption(CLI::App& app, std::string& codePage) {
    const CLI::Validator usable(
        [](const std::string& name) -> std::string {
            if (isUsableCodePage(name)) return {};
            return "\"" + name +
                   "\" is not a code page that reports can be read in (unknown, or it does not "
                   "keep ASCII)";
        },
        "");
    for (CLI::App* command : app.get_subcommands({})) {
        command
            ->add_option("--code-page", codePage,
                         "Code page of reports that are neither UTF-8 nor UTF-16/32 (those written "
                         "in a Windows code page), an iconv name such as WINDOWS-1252, "
                         "WINDOWS-1250, ISO-8859-15 or UTF-8 (then such bytes read as U+FFFD). "
                         "Default: WINDOWS-1252 where the locale's character set is UTF-8, "
                         "otherwise the locale's character set")
            ->type_name("NAME")
            ->check(usable);
    }
}

void useCodePages(const std::string& chosen) {
    const CodePageChoice choice = chooseCodePages(environmentCodeset(), chosen);
    if (!choice.warning.empty()) printWarning(choice.warning);
    applyCodePages(choice);
}

std::unique_ptr<measurements_t> readReportWarning(const std::string& path) {
    ReportRead read = readReport(path);
    for (const std::string& warning : read.warnings) printWarning(warning);
    return std::move(read.record);
}

}  // namespace orvane::cli
