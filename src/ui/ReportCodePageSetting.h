#pragma once

#include <QString>

namespace orvane::ui {

// The code page of reports that are not UTF-8 as the user last chose it in the window,
// remembered between runs (QSettings, organisation "orvane", application "orvane", key
// "reports/codePage"); empty when it was never chosen.
QString rememberedReportCodePage();
void rememberReportCodePage(const QString& name);

}  // namespace orvane::ui
