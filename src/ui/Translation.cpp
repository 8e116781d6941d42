#include "ui/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace orvane::ui {

QString translationFolderFrom(const QString& programFolder) {
    const QDir dir(programFolder);
    for (const QString& relative : {QStringLiteral("../share/orvane/translations"),
                                    QStringLiteral("../../share/orvane/translations")}) {
        const QFileInfo candidate(dir.filePath(relative));
        if (candidate.isDir()) return candidate.canonicalFilePath();
    }
    return {};
}

QString translationFolder() {
    return translationFolderFrom(QCoreApplication::applicationDirPath());
}

QList<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                        const QString& folder) {
    QList<QTranslator*> installed;
    if (folder.isEmpty()) return installed;
    auto* own = new QTranslator(&app);
    // Tries the locale's languages in the user's order (LANGUAGE, then LC_MESSAGES and LANG on
    // Linux): "de_DE", then "de".
    if (!own->load(locale, QStringLiteral("orvane"), QStringLiteral("_"), folder)) {
        delete own;
        return installed;
    }
    app.installTranslator(own);
    installed << own;
    // Qt's texts in the same language; without them (package qt6-translations-l10n) the
    // standard buttons stay English.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qt);
        installed << qt;
    } else {
        delete qt;
    }
    return installed;
}

void removeTranslations(QCoreApplication& app, const QList<QTranslator*>& translators) {
    for (QTranslator* translator : translators) {
        app.removeTranslator(translator);
        delete translator;
    }
}

}  // namespace orvane::ui
