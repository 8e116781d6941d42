#pragma once

#include <QSettings>
#include <QString>

class QWidget;

namespace orvane::ui {

// The one settings file of the windows (on Linux ~/.config/orvane/orvane.conf): the folders and
// reports used last, the code page, the compression, the size and place of every window. What an
// older version kept in ~/.config/Orvane/orvane.conf is taken over once, key by key, where this
// file has no value of its own.
QSettings userSettings();

// Restores the size and place `window` had when it was last closed (under `key`) when it is first
// shown, and remembers them whenever it is hidden or closed. A size that no longer fits the
// screen is left to the window system.
void rememberGeometry(QWidget* window, const QString& key);

}  // namespace orvane::ui
