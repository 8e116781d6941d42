#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace orvane::ui {

// Every file, folder and message dialog of the windows goes through this interface, so that
// tests can answer the dialogs and read the messages that were shown.
class Dialogs {
  public:
    enum class Icon { Error, Warning, Information };

    virtual ~Dialogs() = default;

    // Filters are written "Text report (*.txt)|*.txt|Any file (*.*)|*.*". An empty result means
    // the user cancelled.
    virtual QString openFile(QWidget* parent, const QString& filter) = 0;
    virtual QStringList openFiles(QWidget* parent, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& filter) = 0;
    // A save dialog that offers `suggestedName` (a file name without folder) in the folder last
    // used; the scripted dialogs record the suggestion and answer as saveFile does.
    virtual QString saveFileAs(QWidget* parent, const QString& filter,
                               const QString& suggestedName) {
        (void)suggestedName;
        return saveFile(parent, filter);
    }
    // A question with Yes and No; true for Yes.
    virtual bool ask(QWidget* parent, const QString& text, const QString& caption);
    virtual QString chooseFolder(QWidget* parent) = 0;
    // A message box with one OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& caption,
                         Icon icon) = 0;

    // Shows a folder or a document (the user guide) in the program the desktop opens it with.
    // The real dialogs ask the desktop; the scripted ones record the path.
    virtual void openExternally(QWidget* parent, const QString& path);

    // The "Error" box of the windows: caption "Error", an OK button and the error icon.
    void error(QWidget* parent, const QString& text) {
        message(parent, text, QCoreApplication::translate("orvane::ui::Dialogs", "Error"),
                Icon::Error);
    }
};

// The real dialogs of the platform.
class QtDialogs : public Dialogs {
  public:
    QString openFile(QWidget* parent, const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& filter) override;
    QString saveFileAs(QWidget* parent, const QString& filter,
                       const QString& suggestedName) override;
    QString chooseFolder(QWidget* parent) override;
    void message(QWidget* parent, const QString& text, const QString& caption, Icon icon) override;

    // The folder every file and folder dialog starts in: the one last used, remembered across
    // runs in the user's settings.
    static QString lastFolder();
    static void rememberFolderOf(const QString& path, bool isFolder = false);
};

// For tests: answers come from queues (an empty queue answers "cancel"), and every message
// shown is recorded.
class ScriptedDialogs : public Dialogs {
  public:
    struct Message {
        QString text;
        QString caption;
        Icon icon;
    };

    std::deque<QStringList> fileAnswers;  // openFile takes the first entry of each answer
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    std::vector<Message> messages;
    std::vector<QString> filtersAsked;  // the filter of every file dialog, in order
    std::vector<QString> openedExternally;
    std::vector<QString> suggestedNames;  // of every saveFileAs, in order
    std::deque<bool> askAnswers;          // an empty queue answers Yes
    std::vector<QString> questions;

    QString openFile(QWidget* parent, const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& filter) override;
    QString chooseFolder(QWidget* parent) override;
    void message(QWidget* parent, const QString& text, const QString& caption, Icon icon) override;
    void openExternally(QWidget* parent, const QString& path) override;
    QString saveFileAs(QWidget* parent, const QString& filter,
                       const QString& suggestedName) override;
    bool ask(QWidget* parent, const QString& text, const QString& caption) override;
};

// Turns "Name (*.a)|*.a|Other (*.*)|*.*" into the filter list of a Qt file dialog.
QString qtFilterFromPairs(const QString& filter);
// The extension of the first pattern of such a filter ("xlsx" for "*.xlsx"), or empty.
QString defaultSuffixOfPairs(const QString& filter);

}  // namespace orvane::ui
