#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "table/RegionalFormat.h"
#include "ui/Dialogs.h"

class QCheckBox;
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
    const std::optional<QString>& networkFilePath() const { return NetworkFilePath; }

    void OpenDirBtn_LinkClicked();
    void OpenOutputDirBtn_LinkClicked();
    // Chooses the network that classifies the reports for the summary (optional).
    void NetworkFileBtn_LinkClicked();
    void ProcessBtn_Click();
    // Converts one report file, given by its full path. Returns false when the run must stop
    // (the message has been shown and the failure logged).
    bool process_file(const QString& reportFilePath);

    // The summary workbook of a run, in the output folder.
    static inline const QString summaryFileName = QStringLiteral("summary.xlsx");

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
    std::optional<QString> NetworkFilePath;
    bool running_ = false;
    // While a run writes a summary: what it collects, and the network that classifies.
    struct SummaryRun;
    std::unique_ptr<SummaryRun> summary_;

    LinkLabel* OpenInputDirBtn = nullptr;
    LinkLabel* OpenOutputDirBtn = nullptr;
    QPushButton* ProcessBtn = nullptr;
    QCheckBox* WriteSummaryCheckBox = nullptr;
    LinkLabel* NetworkFileBtn = nullptr;
    QProgressBar* ProcessProgressBar = nullptr;
    QListWidget* ProcessedFilesList = nullptr;
};

}  // namespace orvane::ui
