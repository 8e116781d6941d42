/*
 * Implements the dialogs twice: with Qt's own boxes, and with queued answers that need no screen.
 * The Qt file and folder dialogs share the "lastFolder" setting: each starts there, and an
 * accepted choice updates it. Filters arrive as name and pattern pairs and are converted before Qt
 * sees them. The scripted side takes one answer from the front of a queue per call, so answers
 * must be queued in the order the calls will come.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

#include "ui/Settings.h"

namespace orvane::ui {

// Keeps the even parts, the names, and drops the patterns, since Qt reads those from the
// parentheses in each name. "Text (*.txt)|*.txt|Any (*.*)|*.*" becomes "Text (*.txt);;Any (*.*)".
// A last name without a pattern is left out.
QString qtFilterFromPairs(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
    return names.join(";;");
}

QString QtDialogs::lastFolder() {
    return userSettings().value(QStringLiteral("lastFolder")).toString();
}

void QtDialogs::rememberFolderOf(const QString& path, bool isFolder) {
    // A cancelled dialog passes an empty path, which must not overwrite the folder remembered
    // earlier.
    if (path.isEmpty()) return;
    // absolutePath drops the last part of a path, so a chosen folder is stored as it is; otherwise
    // "/data/runs" would be remembered as "/data".
    userSettings().setValue(QStringLiteral("lastFolder"),
                            isFolder ? path : QFileInfo(path).absolutePath());
}

QString QtDialogs::openFile(QWidget* parent, const QString& filter) {
    const QString file =
        QFileDialog::getOpenFileName(parent, QString(), lastFolder(), qtFilterFromPairs(filter));
    rememberFolderOf(file);
    return file;
}

QStringList QtDialogs::openFiles(QWidget* parent, const QString& filter) {
    const QStringList files =
        QFileDialog::getOpenFileNames(parent, QString(), lastFolder(), qtFilterFromPairs(filter));
    if (!files.isEmpty()) rememberFolderOf(files.front());
    return files;
}

QString defaultSuffixOfPairs(const QString& filter) {
    const QStringList parts = filter.split('|');
    if (parts.size() < 2) return {};
    // Only the first pattern counts: "*.xlsx;*.csv" gives "*.xlsx" and then "xlsx". A pattern such
    // as "*.*" leaves "*", which is no usable extension, so the result is empty.
    const QString pattern = parts[1].section(';', 0, 0).trimmed();
    if (!pattern.startsWith(QStringLiteral("*."))) return {};
    const QString suffix = pattern.mid(2);
    return suffix.contains('*') ? QString() : suffix;
}

QString QtDialogs::saveFile(QWidget* parent, const QString& filter) {
    return saveFileAs(parent, filter, QString());
}

QString QtDialogs::saveFileAs(QWidget* parent, const QString& filter,
                              const QString& suggestedName) {
    // A dialog object rather than the static call, so that a name typed without extension gets
    // the one of the filter ("results" is saved as "results.xlsx").
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilterFromPairs(filter));
    dialog.setDefaultSuffix(defaultSuffixOfPairs(filter));
    const QString folder = lastFolder();
    // The folder is set before the suggested name, which has no folder of its own and is offered
    // in this one.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    // Cancelling returns here, before the folder is remembered.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    rememberFolderOf(files.front());
    return files.front();
}

QString QtDialogs::chooseFolder(QWidget* parent) {
    const QString folder = QFileDialog::getExistingDirectory(parent, QString(), lastFolder());
    rememberFolderOf(folder, true);
    return folder;
}

// No is the default button, so pressing Enter without choosing does not confirm. Whatever closes
// the box other than Yes counts as false.
bool Dialogs::ask(QWidget* parent, const QString& text, const QString& caption) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::message(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    // Messages carry reader errors and paths verbatim, so never read them as rich text; their
    // line breaks are CR LF, which the box shows as one break.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    box.setStandardButtons(QMessageBox::Ok);
    switch (icon) {
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    box.exec();
}

void Dialogs::openExternally(QWidget* parent, const QString& path) {
    // openUrl returns false when the desktop could not open the path. The error goes through the
    // virtual message, so a derived class decides how it is shown.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        error(parent, QCoreApplication::translate("orvane::ui::Dialogs",
                                                  "%1: no program of this desktop opens it")
                          .arg(path));
    }
}

QString ScriptedDialogs::openFile(QWidget*, const QString& filter) {
    // The filter is recorded before the queue is looked at, so a call answered with "cancel" is
    // recorded too.
    filtersAsked.push_back(filter);
    if (fileAnswers.empty()) return {};
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    // An empty list in the queue also means "cancel", but unlike an empty queue it is used up, so
    // a test can cancel one call and answer the next.
    return answer.isEmpty() ? QString() : answer.front();
}

QStringList ScriptedDialogs::openFiles(QWidget*, const QString& filter) {
    filtersAsked.push_back(filter);
    if (fileAnswers.empty()) return {};
    // Draws on the same queue as openFile but hands back the whole list, so a test mixing both
    // calls must queue their answers in one sequence.
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& filter) {
    filtersAsked.push_back(filter);
    if (saveAnswers.empty()) return {};
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::chooseFolder(QWidget*) {
    if (folderAnswers.empty()) return {};
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& caption, Icon icon) {
    // Returns at once without waiting for a click, so the calling code runs on as if OK had been
    // pressed.
    messages.push_back({text, caption, icon});
}

void ScriptedDialogs::openExternally(QWidget*, const QString& path) {
    openedExternally.push_back(path);
}

QString ScriptedDialogs::saveFileAs(QWidget* parent, const QString& filter,
                                    const QString& suggestedName) {
    suggestedNames.push_back(suggestedName);
    // saveFile records the filter and takes the answer, so one call adds one entry to both
    // suggestedNames and filtersAsked.
    return saveFile(parent, filter);
}

bool ScriptedDialogs::ask(QWidget*, const QString& text, const QString&) {
    // Questions are kept apart from messages, and the caption is not recorded. To test a refusal,
    // queue false beforehand.
    questions.push_back(text);
    if (askAnswers.empty()) return true;
    const bool answer = askAnswers.front();
    askAnswers.pop_front();
    return answer;
}

}  // namespace orvane::ui
