#pragma once

#include <string>

#include "batch/BatchJob.h"

// Whether a report's outputs from an earlier run still stand for it, so that an incremental run
// can leave it alone.
namespace orvane {

// True when the files a conversion with `settings` writes for the report at `reportPath` into
// `outputFolder` all exist as regular files, none older than the report, and both workbooks'
// document properties name `sha256` (the report's SHA-256 as it is now) and the settings'
// threshold and stable count. With OutputFormat::Csv (no properties to check) always false.
// Cheap checks first: the report's bytes are hashed only by the caller, once the times agree
// (see outputsNotOlder).
bool outputsUpToDate(const std::string& reportPath, const std::string& outputFolder,
                     const std::string& sha256, const ConvertSettings& settings);

// Whether every output file exists and none is older than the report; false for a report that
// cannot be looked at.
bool outputsNotOlder(const std::string& reportPath, const std::string& outputFolder,
                     OutputFormat format);

}  // namespace orvane
