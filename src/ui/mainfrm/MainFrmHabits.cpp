// MainFrm: the keyboard shortcuts, the user guide (F1, in a HelpWindow), the recent reports and the
// question before an unsaved network is lost.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "nn/ModelCard.h"
#include "ui/Application.h"
#include "ui/HelpWindow.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/Settings.h"

namespace orvane::ui {

namespace {

// Shared by recentReports() and rememberRecentReport(); a changed key would leave the stored list
// behind.
const QString kRecentKey = QStringLiteral("recentReports");
constexpr int kRecentCount = 8;

}  // namespace

// Needs the training lists and their buttons, so it runs after the pages are built.
void MainFrm::installShortcuts() {
    const auto add = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
        return shortcut;
    };
    // Qt tells the main Return key from the keypad's Enter, so both are bound.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        add(QKeySequence(key), [this] { activateDefault(); });
    }
    // On a training list, Delete removes its selected files and Ctrl+Z brings back the files
    // removed last (the text boxes keep both keys for their own editing).
    for (QListWidget* list : {NNTrainPositiveFileList, NNTrainNegativeFileList}) {
        QPushButton* remove = list == NNTrainPositiveFileList ? NNTrainRmPositiveReportsBtn
                                                              : NNTrainRmNegativeReportsBtn;
        auto* del = new QShortcut(QKeySequence::Delete, list);
        // Active only while the list itself has the focus, so the two lists can use the same keys
        // without becoming ambiguous.
        del->setContext(Qt::WidgetShortcut);
        // Goes through the button, so the key runs the same wired handler as a click. The button
        // is also the context object: the connection ends with it, and the captured pointer is not
        // used afterwards.
        connect(del, &QShortcut::activated, remove, [remove] {
            if (remove->isEnabled()) remove->animateClick();
        });
        auto* undo = new QShortcut(QKeySequence::Undo, list);
        undo->setContext(Qt::WidgetShortcut);
        connect(undo, &QShortcut::activated, this, [this] { undoRemovedFiles(); });
    }
}

// Uses the pages' buttons, so it runs after they are built, and before fillRecentReports(), which
// fills the submenu created here.
void MainFrm::buildMenuBar() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    // Each does what clicking its control does, and nothing while that control is disabled.
    QMenu* file = menuBar_->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* open = file->addAction(tr("&Open report…"), this, [this] {
        if (openReportBtn->isEnabled()) openReportBtn->animateClick();
    });
    open->setObjectName(QStringLiteral("openReportAction"));
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(tr("&Recent reports"));
    recentMenu_->setObjectName(QStringLiteral("recentReportsMenu"));
    // The page shown decides which table is saved: the parsed readings or the calculated results.
    // On other pages the action does nothing.
    QAction* save = file->addAction(tr("&Save table"), this, [this] {
        if (selectedStep() == static_cast<int>(ApplStep::ReportOpenedStep))
            SaveParsedTableBtn->animateClick();
        else if (selectedStep() == static_cast<int>(ApplStep::calcShowResults))
            SaveResultTblBtn->animateClick();
    });
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    file->addSeparator();
    QAction* trends = file->addAction(tr("&Trends…"), this, [this] {
        // The trends control is a link, which has no animateClick(), so its handler is run
        // directly, wrapped in runHandler as wire() does it.
        runHandler(dialogs_, this, [this] { TrendsBtn_LinkClicked(); });
    });
    trends->setObjectName(QStringLiteral("trendsAction"));
    QAction* pdf = file->addAction(tr("&Print / Export PDF…"), this,
                                   [this] { NNResultsPdfBtn->animateClick(); });
    pdf->setObjectName(QStringLiteral("exportPdfAction"));
    pdf->setShortcut(QKeySequence::Print);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { prevBtn->animateClick(); });
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* help = menuBar_->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    QAction* guide = help->addAction(tr("&User guide"), this, [this] { showUserGuide(); });
    guide->setObjectName(QStringLiteral("userGuideAction"));
    guide->setShortcut(QKeySequence::HelpContents);
    QAction* about = help->addAction(tr("&About Orvane PASS/FAIL"), this, [this] { showAbout(); });
    about->setObjectName(QStringLiteral("aboutAction"));
    // The actions that have a shortcut; a new one with a shortcut belongs in this list.
    for (QAction* action : {open, save, pdf, quit, guide})
        action->setShortcutContext(Qt::WindowShortcut);
    // The window is a plain QWidget, so the layout holds the menu bar and places it above its
    // rows.
    tableLayoutPanel1->setMenuBar(menuBar_);
}

QString MainFrm::aboutText() {
    // arg() with both texts at once replaces the two places in one pass, so a percent sign inside
    // the version text is not taken for a placeholder.
    return tr("Orvane PASS/FAIL %1\n\nReads the reports of a gas-sensor array, computes the "
              "features of every sensor's curve and classifies reports with a network trained "
              "on reports marked Positive or Negative.\n\nLicence: GPL-3.0-or-later\nQt %2")
        .arg(QString::fromStdString(programVersion()), QString::fromLatin1(qVersion()));
}

void MainFrm::showAbout() {
    dialogs_.message(this, aboutText(), tr("About Orvane PASS/FAIL"), Dialogs::Icon::Information);
}

void MainFrm::updateWindowTitle() {
    // The report's name first, as desktop programs name their document.
    setWindowTitle(reportFilePath.isEmpty() ? windowTitleText()
                                            : QFileInfo(reportFilePath).fileName() +
                                                  QStringLiteral(" - ") + windowTitleText());
}

// Return presses the focused button or link of this window, else Next. A focused control that is
// disabled still ends the search, so that Return on it does not unexpectedly move to the next
// page.
void MainFrm::activateDefault() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* button = qobject_cast<QAbstractButton*>(focus);
        button != nullptr && isAncestorOf(button)) {
        if (button->isEnabled()) button->click();
        return;
    }
    if (auto* link = qobject_cast<LinkLabel*>(focus); link != nullptr && isAncestorOf(link)) {
        if (link->isEnabled()) emit link->linkClicked();
        return;
    }
    if (nextBtn->isEnabled()) nextBtn->click();
}

void MainFrm::showUserGuide() {
    const QString guide = HelpWindow::guidePath();
    // Created on first use and then kept; as a child of this window it is deleted with it.
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    if (guide.isEmpty() || !helpWindow_->showGuide(guide)) {
        dialogs_.error(this, tr("The user guide workflow.md was not found beside the "
                                "program (share/doc/orvane)."));
        return;
    }
    helpWindow_->show();
    // The guide may already be open behind this window, where show() alone would change nothing.
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

QStringList MainFrm::recentReports() { return userSettings().value(kRecentKey).toStringList(); }

// Moves the report to the front of the stored list. The absolute path makes the same file, opened
// by a relative and by a full path, one entry. With eight stored, a new ninth pushes out the
// oldest. The list is saved before fillRecentReports(), which reads it back from the settings.
void MainFrm::rememberRecentReport(const QString& path) {
    QStringList recent = recentReports();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount) recent.removeLast();
    userSettings().setValue(kRecentKey, recent);
    fillRecentReports();
}

// Rebuilds the box and the submenu from the stored list. Entry 0 of the box is a caption without a
// path, so the box is enabled from a count of 2 on.
void MainFrm::fillRecentReports() {
    const QSignalBlocker quiet(recentReportsBox);
    recentReportsBox->clear();
    recentReportsBox->addItem(tr("Recent reports"));
    for (const QString& path : recentReports()) {
        recentReportsBox->addItem(QFileInfo(path).fileName(), path);
        recentReportsBox->setItemData(recentReportsBox->count() - 1, path, Qt::ToolTipRole);
    }
    recentReportsBox->setEnabled(recentReportsBox->count() > 1);
    recentReportsBox->setCurrentIndex(0);
    // The menu bar may not be built yet; the box is filled all the same.
    if (recentMenu_ == nullptr) return;
    recentMenu_->clear();
    for (const QString& path : recentReports()) {
        // The path is captured by value, because the action outlives the loop's list.
        QAction* action = recentMenu_->addAction(QFileInfo(path).fileName(), this, [this, path] {
            if (openReportBtn->isEnabled())
                runHandler(dialogs_, this, [&] { openReportFile(path); });
        });
        action->setToolTip(path);
    }
    recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

// Makes the box behave like a menu: it returns to its caption, and the path read beforehand is
// opened. Choosing the caption itself gives an empty path and does nothing.
void MainFrm::recentReportsBox_Activated(int index) {
    const QString path = recentReportsBox->itemData(index).toString();
    {
        const QSignalBlocker quiet(recentReportsBox);
        recentReportsBox->setCurrentIndex(0);
    }
    if (!path.isEmpty()) openReportFile(path);
}

// Tells whether the window may close. It asks only while networkUnsaved_ is set and NN is not
// empty. Agreeing clears the flag, so that a second call during the same exit does not ask again;
// refusing leaves it set.
bool MainFrm::mayDiscardNetwork() {
    if (!networkUnsaved_ || !NN) return true;
    if (!dialogs_.ask(this,
                      tr("The trained network has not been saved. Exit without "
                         "saving it?"),
                      tr("Exit"))) {
        return false;
    }
    networkUnsaved_ = false;
    return true;
}

}  // namespace orvane::ui
