// How the commands read reports: the code pages, and the reader's warnings on standard error.
#include <iostream>

#include "Commands.h"

namespace orvane::cli {

void printWarning(const std::string& warning) { std::cerr << "warning: " << warning << std::endl; }

std::unique_ptr<measurements_t> readReportWarning(const std::string& path) {
    ReportRead read = readReport(path);
    for (const std::string& warning : read.warnings) printWarning(warning);
    return std::move(read.record);
}

}  // namespace orvane::cli
