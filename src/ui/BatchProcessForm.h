#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "table/RegionalFormat.h"
#include "ui/BlockedControls.h"
#include "ui/Dialogs.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvane {
struct ConvertResult;
struct ReportInput;
class BatchRun;
class FolderWatch;
}  // namespace orvane

namespace orvane::ui {

class LinkLabel;

// The modal window that converts every report of one folder: a sensor-values workbook and a
// results workbook per report, with a log line for each written file.
class BatchProcessForm : public QDialog {
    Q_OBJECT

  public:
    static QString windowTitleText() { return tr("Computer results for entire directory"); }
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
    // "Show trends", enabled once a run wrote its summary: closes the window and asks its opener
    // to show the summary's trends (trendsRequested).
    void ShowTrendsBtn_LinkClicked();
    bool trendsRequested() const { return trendsRequested_; }
    // The summary the last run wrote; empty before.
    const QString& summaryPath() const { return summaryPath_; }

    // The summary workbook of a run, in the output folder.
    static inline const QString summaryFileName = QStringLiteral("summary.xlsx");

    // With "Keep watching": whether the window is watching the input folder, and stops it.
    bool watching() const { return watching_; }
    void stopWatching();
    // How long a report without its end line must keep its size before it is taken.
    void setSettleTime(std::chrono::milliseconds settle) { settle_ = settle; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void InitializeComponent();
    // The input and output folders used last, where they still exist.
    void restoreFolders();
    void log(const QString& line);
    // Logs what one file of the run gave, counts it and shows the box of a report without data;
    // a failure goes into `failures` ("<file name>: <reason>").
    void takeResult(const std::string& reportPath, ConvertResult& result, QStringList& failures,
                    bool unattended = false);
    // After the run: converts each new or changed report of the input folder as it appears,
    // on a thread of its own, until stopWatching().
    void startWatching(std::vector<ReportInput> writing, std::vector<std::string> files);
    void showWatchCounts();
    // Starts watch_ and leaves in `files` the reports complete now, the rest in `writing`;
    // false (the error shown) when the folder cannot be watched.
    bool startFolderWatch(std::vector<std::string>& files, std::vector<ReportInput>& writing);
    // The reports of `files` whose workbooks are not up to date; the others are counted.
    std::vector<std::string> leaveUpToDate(std::vector<std::string> files);
    // On the watch's thread: converts one report, hands it to the window, rewrites the summary.
    void watchOne(const ReportInput& report, const std::string& outputFolder,
                  const std::string& summary, const std::vector<std::string>& files);
    // The run's settings as the window chooses them; false (the error shown) when the network
    // cannot be used.
    bool startRun(bool summary, bool keepWatching = false);

    Dialogs& dialogs_;
    RegionalFormat regional_;
    std::optional<QString> InputFolderPath;
    std::optional<QString> OutputFolderPath;
    std::optional<QString> NetworkFilePath;
    bool running_ = false;
    // The run in progress: its summary, network and tally.
    std::unique_ptr<BatchRun> run_;

    LinkLabel* OpenInputDirBtn = nullptr;
    LinkLabel* OpenOutputDirBtn = nullptr;
    QPushButton* ProcessBtn = nullptr;
    QCheckBox* WriteSummaryCheckBox = nullptr;
    QCheckBox* StopForNoDataCheckBox = nullptr;
    LinkLabel* NetworkFileBtn = nullptr;
    LinkLabel* OpenOutputFolderBtn = nullptr;
    LinkLabel* ShowTrendsBtn = nullptr;
    bool trendsRequested_ = false;
    QString summaryPath_;
    QProgressBar* ProcessProgressBar = nullptr;
    QListWidget* ProcessedFilesList = nullptr;
    QCheckBox* KeepWatchingCheckBox = nullptr;
    QLabel* WatchCountsLbl = nullptr;

    // While watching: the folder's watch, the thread that converts, the controls to give back.
    bool watching_ = false;
    std::chrono::milliseconds settle_{2000};
    std::unique_ptr<FolderWatch> watch_;
    std::thread watchThread_;
    std::atomic<bool> stopWatch_{false};
    BlockedControls blockedWhileWatching_;
};

}  // namespace orvane::ui
