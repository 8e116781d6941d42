#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace orvane::ui {

// The folder of the window's compiled translations (orvane_<language>.qm), found relative to
// the program as the user guide is: share/orvane/translations of the installation or of the
// build tree. Empty when there is none.
QString translationFolderFrom(const QString& programFolder);
QString translationFolder();

// Installs the window's translation for the first of the locale's languages that has one, and
// with it Qt's own (the buttons and file dialogs of Qt), so that the window speaks one language.
// A language without translation keeps the window in English. Returns the translators
// installed (parented to the application), none for English.
QList<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                        const QString& folder);

// Removes and deletes what installTranslations installed: the window is English again.
void removeTranslations(QCoreApplication& app, const QList<QTranslator*>& translators);

}  // namespace orvane::ui
