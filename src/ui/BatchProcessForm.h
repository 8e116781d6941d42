#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "table/RegionalFormat.h"
#include "ui/Dialogs.h"

class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvane::ui {

class LinkLabel;

// The modal window that converts every report of one folder: a sensor-values workbook and a
// results workbook per report, with a log line for each written file.
class BatchProcessForm : public QDialog {
    Q_OBJECT

  public:
    static inline const QString windowTitleText =
        QStringLiteral("Computer results for entire directory");
    static constexpr int designWidth = 346;
    static constexpr int designHeight = 285;

    BatchProcessForm(Dialogs& dialogs, const RegionalFormat& regional, QWidget* parent = nullptr);
    ~BatchProcessForm() override;

    const std::optional<QString>& inputFolderPath() const { return InputFolderPath; }
    const std::optional<QString>& outputFolderPath() const { return OutputFolderPath; }

    void OpenDirBtn_LinkClicked();
    void OpenOutputDirBtn_LinkClicked();
    void ProcessBtn_Click();
    // Converts one report file, given by its full path. Returns false when the run must stop
    // (the message has been shown and the failure logged).
    bool process_file(const QString& reportFilePath);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void InitializeComponent();
    void log(const QString& line);
    void keepPainting();

    Dialogs& dialogs_;
    RegionalFormat regional_;
    std::optional<QString> InputFolderPath;
    std::optional<QString> OutputFolderPath;
    bool running_ = false;

    LinkLabel* OpenInputDirBtn = nullptr;
    LinkLabel* OpenOutputDirBtn = nullptr;
    QPushButton* ProcessBtn = nullptr;
    QProgressBar* ProcessProgressBar = nullptr;
    QListWidget* ProcessedFilesList = nullptr;
};

}  // namespace orvane::ui
