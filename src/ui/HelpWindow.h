#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace orvane::ui {

// The user guide in a window of its own: the Markdown guide rendered with its pictures (which
// lie beside it), links within it followed in place, links elsewhere opened by the desktop.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    static QString titleText() { return tr("Orvane PASS/FAIL user guide"); }

    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the guide at `path`; false when it cannot be read.
    bool showGuide(const QString& path);
    QTextBrowser* browser() const { return browser_; }
    // The pictures the shown guide names that could not be loaded.
    QStringList missingPictures() const;

    // The guide of the program that runs: share/doc/orvane/workflow.md of its installation (in
    // the folder above the program's), else of its build tree, which holds a copy in the same
    // place two folders up (build/<preset>/share/doc/orvane beside apps/gui and tests/ui).
    // Empty when neither exists.
    static QString guidePath();
    // The guide beside a program in `programFolder`, as guidePath finds it.
    static QString guidePathFrom(const QString& programFolder);

  private:
    QTextBrowser* browser_;
};

}  // namespace orvane::ui
