/*
 * Stores the compression choice as a word in the shared user settings and turns that word back
 * into the enum.
 */
#include "WorkbookCompressionSetting.h"

#include <QSettings>
#include <QString>

#include "ui/Settings.h"

namespace orvane::ui {

namespace {

const QString kKey = QStringLiteral("workbooks/compression");
const QString kSmall = QStringLiteral("small");
const QString kFast = QStringLiteral("fast");

QSettings settings() { return userSettings(); }

}  // namespace

Compression rememberedWorkbookCompression() {
    // Whatever is not "small" reads as Fast, a missing or unknown word included.
    return settings().value(kKey).toString() == kSmall ? Compression::Small : Compression::Fast;
}

void rememberWorkbookCompression(Compression compression) {
    settings().setValue(kKey, compression == Compression::Small ? kSmall : kFast);
}

}  // namespace orvane::ui
