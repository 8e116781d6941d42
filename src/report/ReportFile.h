#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "measurements.h"

namespace orvane {

// openReport with the file read `pieceSize` bytes at a time (openReport uses 1 MiB). The record
// does not depend on the piece size; tests read with tiny pieces to reach every place where a
// character or a line is split between two reads.
std::unique_ptr<measurements_t> openReportInPieces(const std::string& reportFilePath,
                                                   std::size_t pieceSize,
                                                   const ReportLimits& limits = {});

// readReport with the file read `pieceSize` bytes at a time.
ReportRead readReportInPieces(const std::string& reportFilePath, std::size_t pieceSize,
                              const ReportLimits& limits = {}, TextSizes sizes = TextSizes::skip);

}  // namespace orvane
