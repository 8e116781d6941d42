#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "table/RegionalFormat.h"
#include "ui/Dialogs.h"

class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvane {
struct ConvertResult;
}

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
    // The size it opens at.
    static constexpr int openWidth = 600;
    static constexpr int openHeight = 420;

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
    // Converts one report file, given by its full path, logging its lines (and showing the box
    // of a report without data points). Returns false when it failed (the failure is logged).
    bool process_file(const QString& reportFilePath);
    // Shows the output folder in the desktop's file manager.
    void OpenOutputFolderBtn_LinkClicked();

    // The summary workbook of a run, in the output folder.
    static inline const QString summaryFileName = QStringLiteral("summary.xlsx");

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void InitializeComponent();
    void log(const QString& line);
    // What a run counted, for its summary line and closing message.
    struct RunCounts {
        std::size_t converted = 0, skipped = 0, failed = 0;
        QStringList failures;  // "<file name>: <reason>" of each failed file
    };
    // Logs what one file of a run gave, counts it and shows the box of a report without data.
    void takeResult(const std::string& reportPath, ConvertResult& result, RunCounts& counts);
    static QString counted(std::size_t n, const char* one, const char* many);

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
    LinkLabel* OpenOutputFolderBtn = nullptr;
    QProgressBar* ProcessProgressBar = nullptr;
    QListWidget* ProcessedFilesList = nullptr;
};

}  // namespace orvane::ui
