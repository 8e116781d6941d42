/*
 * Switches the running application to a locale's translations for the length of a scope: the
 * constructor installs them and the destructor removes the same ones. The application object must
 * exist throughout.
 */
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QTranslator>

#include "ui/Translation.h"

namespace orvane::test {

// The window's translation for `locale` while the object lives.
class Language {
  public:
    explicit Language(const QLocale& locale)
        : installed_(orvane::ui::installTranslations(*QCoreApplication::instance(), locale,
                                                     orvane::ui::translationFolder())) {}
    ~Language() { orvane::ui::removeTranslations(*QCoreApplication::instance(), installed_); }
    // A copy would hold the same translators and remove them twice.
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
    const QList<QTranslator*>& installed() const { return installed_; }

  private:
    QList<QTranslator*> installed_;
};

}  // namespace orvane::test
