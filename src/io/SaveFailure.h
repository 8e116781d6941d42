#pragma once

#include <string>

#include "io/AtomicFile.h"

namespace orvane::io {

// The words for the user of why a file could not be saved, the same for workbooks, CSV files,
// weights files, model cards and maps.

// Words for an errno value met while creating, writing or replacing a file: "no permission to
// write there", "no such folder", "a part of the path is not a folder", "the disk is full (no
// space left on the device)", ...; errnoText for a value without words of its own.
std::string saveFailureText(int err);

// Words for a failed step of an AtomicFile: what() where it is worded for the user already (the
// output rules' words for the path: "the folder \"/x\" does not exist", "a part of the path is
// not a folder") or the step failed for a reason of its own, else saveFailureText of its errno.
std::string saveFailureText(const AtomicFileError& e);

// Why a write into `folder` failed: the words of errno where they say what went wrong (full,
// read-only, no permission, an input/output error), a full disk where the folder's file system
// has no space left whatever errno said, else `detail` with the words of errno in brackets (or
// `detail` alone for errno 0).
std::string writeFailureText(int err, const std::string& folder, const std::string& detail);

}  // namespace orvane::io
