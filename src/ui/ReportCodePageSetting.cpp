#include "ReportCodePageSetting.h"

#include <QSettings>

namespace orvane::ui {

namespace {

const QString kKey = QStringLiteral("reports/codePage");

QSettings settings() { return QSettings(QStringLiteral("Orvane"), QStringLiteral("orvane")); }

}  // namespace

QString rememberedReportCodePage() { return settings().value(kKey).toString(); }

void rememberReportCodePage(const QString& name) { settings().setValue(kKey, name); }

}  // namespace orvane::ui
