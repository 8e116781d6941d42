// MainFrm: the keyboard shortcuts, the user guide (F1, in a HelpWindow), the recent reports and the
// question before an unsaved network is lost.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>

#include "ui/HelpWindow.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/Settings.h"

namespace orvane::ui {

namespace {

const QString kRecentKey = QStringLiteral("recentReports");
constexpr int kRecentCount = 8;

}  // namespace

void MainFrm::installShortcuts() {
    const auto add = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
        return shortcut;
    };
    // Each does what clicking its control does, and nothing while that control is disabled.
    add(QKeySequence::Open, [this] { openReportBtn->animateClick(); });
    add(QKeySequence::Save, [this] {
        if (selectedStep() == static_cast<int>(ApplStep::ReportOpenedStep))
            SaveParsedTableBtn->animateClick();
        else if (selectedStep() == static_cast<int>(ApplStep::calcShowResults))
            SaveResultTblBtn->animateClick();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { prevBtn->animateClick(); });
    add(QKeySequence::HelpContents, [this] { showUserGuide(); });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        add(QKeySequence(key), [this] { activateDefault(); });
    }
}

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
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    if (guide.isEmpty() || !helpWindow_->showGuide(guide)) {
        dialogs_.error(this, QStringLiteral("The user guide workflow.md was not found beside the "
                                            "program (share/doc/orvane)."));
        return;
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

QStringList MainFrm::recentReports() { return userSettings().value(kRecentKey).toStringList(); }

void MainFrm::rememberRecentReport(const QString& path) {
    QStringList recent = recentReports();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount) recent.removeLast();
    userSettings().setValue(kRecentKey, recent);
    fillRecentReports();
}

void MainFrm::fillRecentReports() {
    const QSignalBlocker quiet(recentReportsBox);
    recentReportsBox->clear();
    recentReportsBox->addItem(QStringLiteral("Recent reports"));
    for (const QString& path : recentReports()) {
        recentReportsBox->addItem(QFileInfo(path).fileName(), path);
        recentReportsBox->setItemData(recentReportsBox->count() - 1, path, Qt::ToolTipRole);
    }
    recentReportsBox->setEnabled(recentReportsBox->count() > 1);
    recentReportsBox->setCurrentIndex(0);
}

void MainFrm::recentReportsBox_Activated(int index) {
    const QString path = recentReportsBox->itemData(index).toString();
    {
        const QSignalBlocker quiet(recentReportsBox);
        recentReportsBox->setCurrentIndex(0);
    }
    if (!path.isEmpty()) openReportFile(path);
}

bool MainFrm::mayDiscardNetwork() {
    if (!networkUnsaved_ || !NN) return true;
    if (!dialogs_.ask(this,
                      QStringLiteral("The trained network has not been saved. Exit without "
                                     "saving it?"),
                      QStringLiteral("Exit"))) {
        return false;
    }
    networkUnsaved_ = false;
    return true;
}

}  // namespace orvane::ui
