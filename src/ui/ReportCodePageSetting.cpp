/*
 * Keeps one text value in the shared user settings, opened anew through userSettings() for each
 * read and write.
 */
#include "ReportCodePageSetting.h"

#include <QSettings>

#include "ui/Settings.h"

namespace orvane::ui {

namespace {

const QString kKey = QStringLiteral("reports/codePage");

QSettings settings() { return userSettings(); }

}  // namespace

QString rememberedReportCodePage() { return settings().value(kKey).toString(); }

void rememberReportCodePage(const QString& name) { settings().setValue(kKey, name); }

}  // namespace orvane::ui
