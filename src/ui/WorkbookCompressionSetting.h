#pragma once

#include "export/ExcelWrapper.h"

namespace orvane::ui {

// How hard the window's workbooks are compressed, as the user last chose it, remembered between
// runs (QSettings, organisation "orvane", application "orvane", key "workbooks/compression",
// "fast" or "small"); Fast when it was never chosen. Every workbook the window saves, the batch
// run's included, is written with it.
Compression rememberedWorkbookCompression();
void rememberWorkbookCompression(Compression compression);

}  // namespace orvane::ui
