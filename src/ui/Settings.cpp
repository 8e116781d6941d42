/*
 * Opens the user's settings, fills them once from the older store and keeps window geometry in
 * them. The geometry filter reads and writes through userSettings() as well, so the takeover has
 * run before it looks for a saved size.
 */
#include "Settings.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace orvane::ui {

namespace {

const QString kOrganisation = QStringLiteral("orvane");
const QString kApplication = QStringLiteral("orvane");
// Where the code page and the compression were kept before there was one file.
const QString kOldOrganisation = QStringLiteral("Orvane");

void takeOverOldSettings(QSettings& settings) {
    const QString done = QStringLiteral("settings/takenOver");
    // The marker makes this a one-time step: a key removed later does not come back from the old
    // store.
    if (settings.value(done).toBool()) return;
    QSettings old(kOldOrganisation, kApplication);
    if (old.fileName() != settings.fileName()) {
        for (const QString& key : old.allKeys()) {
            if (!settings.contains(key)) settings.setValue(key, old.value(key));
        }
    }
    settings.setValue(done, true);
}

// Restores at the first show, saves at every hide and close.
class GeometryKeeper : public QObject {
  public:
    GeometryKeeper(QWidget* window, QString key)
        : QObject(window), window_(window), key_(QStringLiteral("geometry/") + key) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Show && !restored_) {
            // A hidden window that is shown again keeps the place it has; only the first show
            // restores.
            restored_ = true;
            const QByteArray saved = userSettings().value(key_).toByteArray();
            if (!saved.isEmpty()) window_->restoreGeometry(saved);
        } else if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            // Before the first show the window has only its initial geometry, which must not
            // replace the saved one.
            if (restored_) userSettings().setValue(key_, window_->saveGeometry());
        }
        return false;
    }

  private:
    QWidget* window_;
    QString key_;
    bool restored_ = false;
};

}  // namespace

QSettings userSettings() {
    QSettings settings(kOrganisation, kApplication);
    takeOverOldSettings(settings);
    // QSettings can be neither copied nor moved, so the local object cannot be returned; this one
    // is built directly in the caller.
    return QSettings(kOrganisation, kApplication);
}

void rememberGeometry(QWidget* window, const QString& key) {
    window->installEventFilter(new GeometryKeeper(window, key));
}

}  // namespace orvane::ui
