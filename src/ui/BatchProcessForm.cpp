#include "BatchProcessForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/BatchRun.h"
#include "batch/FolderWatch.h"
#include "batch/Provenance.h"
#include "batch/ReportInputs.h"
#include "batch/Summary.h"
#include "nn/NetworkLoad.h"
#include "run/Cores.h"
#include "table/NumberText.h"
#include "ui/Application.h"
#include "ui/BackgroundWork.h"
#include "ui/CoreText.h"
#include "ui/Labels.h"
#include "ui/Settings.h"
#include "ui/WindowText.h"
#include "ui/WorkbookCompressionSetting.h"

namespace orvane::ui {

namespace {

const QString kInputFolderKey = QStringLiteral("batch/inputFolder");
const QString kOutputFolderKey = QStringLiteral("batch/outputFolder");
const QString kStopForNoDataKey = QStringLiteral("batch/stopForReportsWithoutDataPoints");

}  // namespace

BatchProcessForm::BatchProcessForm(Dialogs& dialogs, const RegionalFormat& regional,
                                   QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), regional_(regional) {
    InitializeComponent();
}

BatchProcessForm::~BatchProcessForm() { stopWatching(); }

void BatchProcessForm::InitializeComponent() {
    setObjectName(QStringLiteral("BatchProcessForm"));
    setWindowTitle(windowTitleText());
    // A tool window: narrow caption, no minimise box; it can be resized and maximised, and the
    // log takes the room.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 12);
    layout->setSpacing(4);

    OpenInputDirBtn = new LinkLabel(tr("Open d&irectory with device reports"), this);
    OpenInputDirBtn->setObjectName(QStringLiteral("OpenInputDirBtn"));
    OpenOutputDirBtn = new LinkLabel(tr("Open directory where to save res&ults"), this);
    OpenOutputDirBtn->setObjectName(QStringLiteral("OpenOutputDirBtn"));
    OpenOutputDirBtn->setEnabled(false);
    // With "Write summary": the network that classifies every report for it.
    NetworkFileBtn = new LinkLabel(tr("&Network file for the summary's verdicts (optional)"), this);
    NetworkFileBtn->setObjectName(QStringLiteral("NetworkFileBtn"));
    NetworkFileBtn->setEnabled(false);
    for (LinkLabel* link : {OpenInputDirBtn, OpenOutputDirBtn, NetworkFileBtn}) {
        // The links later show a folder path, which must not widen the window.
        link->setElideMode(Qt::ElideMiddle);
        link->setMinimumWidth(link->sizeHint().width());
        layout->addWidget(link);
    }

    auto* row = new QHBoxLayout;
    ProcessBtn = new QPushButton(tr("&Process"), this);
    ProcessBtn->setObjectName(QStringLiteral("ProcessBtn"));
    ProcessBtn->setMinimumSize(75, 23);
    ProcessBtn->setAutoDefault(false);
    ProcessBtn->setEnabled(false);
    row->addWidget(ProcessBtn);
    WriteSummaryCheckBox = new QCheckBox(tr("Write &summary"), this);
    WriteSummaryCheckBox->setObjectName(QStringLiteral("WriteSummaryCheckBox"));
    WriteSummaryCheckBox->setToolTip(
        tr("Also write %1 with every report's features in one table").arg(summaryFileName));
    row->addWidget(WriteSummaryCheckBox);
    KeepWatchingCheckBox = new QCheckBox(tr("&Keep watching"), this);
    KeepWatchingCheckBox->setObjectName(QStringLiteral("KeepWatchingCheckBox"));
    KeepWatchingCheckBox->setToolTip(
        tr("After the run, convert each new or changed report of the input folder "
           "as it appears, until this is unticked or the window closes"));
    row->addWidget(KeepWatchingCheckBox);
    // On: a report without data points stops the run with a message until it is read; off: it
    // is logged and the run goes on, for a run nobody watches.
    StopForNoDataCheckBox = new QCheckBox(tr("S&top for reports without data points"), this);
    StopForNoDataCheckBox->setObjectName(QStringLiteral("StopForNoDataCheckBox"));
    StopForNoDataCheckBox->setChecked(userSettings().value(kStopForNoDataKey, true).toBool());
    connect(StopForNoDataCheckBox, &QCheckBox::toggled, this,
            [](bool on) { userSettings().setValue(kStopForNoDataKey, on); });
    // Shows how far a run has come; hidden between runs.
    ProcessProgressBar = new QProgressBar(this);
    ProcessProgressBar->setObjectName(QStringLiteral("ProcessProgressBar"));
    QSizePolicy barPolicy = ProcessProgressBar->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ProcessProgressBar->setSizePolicy(barPolicy);
    ProcessProgressBar->setFormat(QStringLiteral("%v / %m"));
    ProcessProgressBar->hide();
    row->addWidget(ProcessProgressBar, 1);
    layout->addLayout(row);
    // Below the run's row, where the log begins: what the run does with a report it cannot use.
    layout->addWidget(StopForNoDataCheckBox);

    // Enabled once the output folder is chosen.
    OpenOutputFolderBtn = new LinkLabel(tr("&Open output folder"), this);
    OpenOutputFolderBtn->setObjectName(QStringLiteral("OpenOutputFolderBtn"));
    OpenOutputFolderBtn->setEnabled(false);
    row->addWidget(OpenOutputFolderBtn);
    // Enabled once a run has written its summary.
    ShowTrendsBtn = new LinkLabel(tr("Show t&rends"), this);
    ShowTrendsBtn->setObjectName(QStringLiteral("ShowTrendsBtn"));
    ShowTrendsBtn->setEnabled(false);
    row->addWidget(ShowTrendsBtn);

    // While watching: what the watch has done so far.
    WatchCountsLbl = new QLabel(this);
    WatchCountsLbl->setObjectName(QStringLiteral("WatchCountsLbl"));
    WatchCountsLbl->hide();
    layout->addWidget(WatchCountsLbl);

    ProcessedFilesList = new QListWidget(this);
    ProcessedFilesList->setObjectName(QStringLiteral("ProcessedFilesList"));
    ProcessedFilesList->setMinimumSize(322, 120);
    // Long lines wrap at their spaces and are elided in the middle where a word is too long; the
    // tooltip holds the whole line.
    ProcessedFilesList->setWordWrap(true);
    ProcessedFilesList->setTextElideMode(Qt::ElideMiddle);
    ProcessedFilesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ProcessedFilesList->setResizeMode(QListView::Adjust);
    layout->addWidget(ProcessedFilesList, 1);

    const auto wire = [this](auto* sender, auto signal, void (BatchProcessForm::*handler)()) {
        connect(sender, signal, this, [this, handler] {
            runHandler(dialogs_, this, [this, handler] { (this->*handler)(); });
        });
    };
    wire(OpenInputDirBtn, &LinkLabel::linkClicked, &BatchProcessForm::OpenDirBtn_LinkClicked);
    wire(OpenOutputDirBtn, &LinkLabel::linkClicked,
         &BatchProcessForm::OpenOutputDirBtn_LinkClicked);
    wire(ProcessBtn, &QPushButton::clicked, &BatchProcessForm::ProcessBtn_Click);
    wire(NetworkFileBtn, &LinkLabel::linkClicked, &BatchProcessForm::NetworkFileBtn_LinkClicked);
    connect(WriteSummaryCheckBox, &QCheckBox::toggled, NetworkFileBtn, &QWidget::setEnabled);
    connect(KeepWatchingCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && watching_) runHandler(dialogs_, this, [this] { stopWatching(); });
    });

    wire(OpenOutputFolderBtn, &LinkLabel::linkClicked,
         &BatchProcessForm::OpenOutputFolderBtn_LinkClicked);
    wire(ShowTrendsBtn, &LinkLabel::linkClicked, &BatchProcessForm::ShowTrendsBtn_LinkClicked);

    // At least the designed client area (or what the fonts need); it opens wider, so that
    // folder paths and log lines are seen whole.
    setMinimumSize(QSize(designWidth, designHeight).expandedTo(minimumSizeHint()));
    resize(QSize(openWidth, openHeight).expandedTo(minimumSize()));
    // Size and place as it was last closed, and the folders used last.
    rememberGeometry(this, QStringLiteral("batch"));
    restoreFolders();
}

void BatchProcessForm::restoreFolders() {
    QSettings settings = userSettings();
    const QString input = settings.value(kInputFolderKey).toString();
    const QString output = settings.value(kOutputFolderKey).toString();
    // A folder that is gone since is not offered again.
    if (input.isEmpty() || !QFileInfo(input).isDir()) return;
    InputFolderPath = input;
    OpenOutputDirBtn->setEnabled(true);
    OpenInputDirBtn->setFullText(tr("&Input: %1").arg(escapeMnemonic(input)));
    if (output.isEmpty() || !QFileInfo(output).isDir()) return;
    OutputFolderPath = output;
    ProcessBtn->setEnabled(true);
    OpenOutputFolderBtn->setEnabled(true);
    OpenOutputDirBtn->setFullText(tr("O&utput: %1").arg(escapeMnemonic(output)));
}

void BatchProcessForm::OpenDirBtn_LinkClicked() {
    const QString folder = dialogs_.chooseFolder(this);
    if (folder.isEmpty()) return;
    InputFolderPath = folder;
    userSettings().setValue(kInputFolderKey, folder);
    OpenOutputDirBtn->setEnabled(true);
    OpenInputDirBtn->setFullText(tr("&Input: %1").arg(escapeMnemonic(folder)));
}

void BatchProcessForm::OpenOutputDirBtn_LinkClicked() {
    const QString folder = dialogs_.chooseFolder(this);
    if (folder.isEmpty()) return;
    OutputFolderPath = folder;
    userSettings().setValue(kOutputFolderKey, folder);
    ProcessBtn->setEnabled(true);
    OpenOutputFolderBtn->setEnabled(true);
    OpenOutputDirBtn->setFullText(tr("O&utput: %1").arg(escapeMnemonic(folder)));
}

void BatchProcessForm::NetworkFileBtn_LinkClicked() {
    const QString path = dialogs_.openFile(this, tr("NN dataset (*.nn)|*.nn"));
    if (path.isEmpty()) return;
    NetworkFilePath = path;
    NetworkFileBtn->setFullText(tr("&Network: %1").arg(escapeMnemonic(path)));
}

void BatchProcessForm::log(const QString& line) {
    // The list is narrow: a line cut at its edge can be read whole in its tooltip.
    auto* item = new QListWidgetItem(line);
    item->setToolTip(line);
    ProcessedFilesList->addItem(item);
    ProcessedFilesList->scrollToBottom();
}

void BatchProcessForm::closeEvent(QCloseEvent* event) {
    // Closing ends the watch; the report in hand is finished first.
    if (watching_) stopWatching();
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void BatchProcessForm::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window in the middle of a run.
    if (running_ && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BatchProcessForm::ProcessBtn_Click() {
    if (!InputFolderPath || !OutputFolderPath) return;
    // Entries named like reports that are not taken are logged as the command-line tool prints
    // them; a folder without reports starts no run and shows no message.
    std::vector<std::string> files, skippedEntries;
    try {
        files = listReportFiles(nativePath(*InputFolderPath), skippedEntries);
    } catch (const BatchError& e) {
        dialogs_.error(this, coreText(printable(e.what())));
        return;
    }
    for (const std::string& line : skippedEntries) log(coreText(line));
    if (files.empty() && !KeepWatchingCheckBox->isChecked()) return;

    const bool keepWatching = KeepWatchingCheckBox->isChecked();
    // Watched before the run, so that no report written meanwhile is missed; the reports still
    // being written wait for the watch.
    std::vector<ReportInput> writing;
    if (keepWatching && !startFolderWatch(files, writing)) return;
    const std::vector<std::string> watchedFiles = files;
    if (!startRun(WriteSummaryCheckBox->isChecked(), keepWatching)) {
        watch_.reset();
        return;
    }
    // Reports whose workbooks are up to date are left alone, as the command line's watch does.
    if (keepWatching) files = leaveUpToDate(std::move(files));
    // The trends are those of the summary this run writes, once it is written.
    ShowTrendsBtn->setEnabled(false);
    summaryPath_.clear();

    // The run works in the background; the window paints, its log scrolls and it can be moved
    // and resized, but the folders, the summary choice and Process wait for the end.
    const std::vector<QWidget*> blocked = {ProcessBtn,       OpenInputDirBtn,
                                           OpenOutputDirBtn, WriteSummaryCheckBox,
                                           NetworkFileBtn,   KeepWatchingCheckBox};
    BlockedControls before(blocked);
    running_ = true;
    ProcessProgressBar->setRange(0, static_cast<int>(files.size()));
    ProcessProgressBar->setValue(0);
    ProcessProgressBar->show();
    struct RunEnd {
        BatchProcessForm* w;
        BlockedControls& before;
        ~RunEnd() {
            w->ProcessProgressBar->hide();
            w->running_ = false;
            // A watch that follows keeps the run and the blocked controls until it stops.
            if (w->watching_) {
                w->blockedWhileWatching_ = std::move(before);
                return;
            }
            before.restore();
            w->run_.reset();
            w->watch_.reset();
        }
    } runEnd{this, before};

    const ConvertSettings& settings = run_->settings();
    ConvertFilesOptions options;
    options.jobs = run::usableCores();
    options.captureDiagnostics = true;
    options.tagDiagnostics = true;
    QStringList failures;
    const std::string outputFolder = nativePath(*OutputFolderPath);
    runInBackground([&] {
        convertFiles(
            files, outputFolder, settings, options,
            [&](std::size_t, const std::string& path, ConvertResult& result) {
                // Handed to the window's thread one file at a time, in file-name order; the
                // run waits meanwhile, also while a message box is open.
                QMetaObject::invokeMethod(
                    this, [&] { takeResult(path, result, failures); },
                    Qt::BlockingQueuedConnection);
            },
            [this](std::size_t finished, std::size_t) {
                QMetaObject::invokeMethod(
                    ProcessProgressBar,
                    [bar = ProcessProgressBar, finished] {
                        bar->setValue(static_cast<int>(finished));
                    },
                    Qt::QueuedConnection);
            });
    });
    ProcessProgressBar->setValue(static_cast<int>(files.size()));

    if (run_->summarizing()) {
        // The reports converted so far, also when some failed.
        const QString path = QDir(*OutputFolderPath).filePath(summaryFileName);
        try {
            std::string warning;
            runInBackground([&] {
                warning = run_->writeSummary(nativePath(path), DiskSync::Always,
                                             runFiles(watchedFiles, outputFolder));
            });
            if (!warning.empty()) log(tr("Warning: %1").arg(coreText(warning)));
            log(tr("Summary: %1 written").arg(summaryFileName));
            summaryPath_ = path;
            ShowTrendsBtn->setEnabled(true);
        } catch (const ExportError& e) {
            run_->countFailure();
            failures << coreText(e.what());
            log(tr("Failed: %1").arg(coreText(e.what())));
        }
    }

    if (keepWatching) {
        // No box to close: the watch goes on unattended.
        startWatching(std::move(writing), watchedFiles);
        return;
    }
    const QString done = coreText(run_->doneLine());
    log(done);
    if (failures.isEmpty()) {
        dialogs_.message(this, done + QLatin1Char('.'), windowTitleText(),
                         Dialogs::Icon::Information);
    } else {
        dialogs_.message(this,
                         QStringLiteral("%1.\n\n%2").arg(done, failures.join(QLatin1Char('\n'))),
                         windowTitleText(), Dialogs::Icon::Warning);
    }
}

bool BatchProcessForm::startRun(bool summary, bool keepWatching) {
    BatchRunOptions options;
    options.convert.threshold = 1.0;
    options.convert.stableCount = 5;
    options.convert.numberFormat = regional_;
    options.convert.compression = rememberedWorkbookCompression();
    options.summary = summary;
    if (summary && NetworkFilePath) options.networkPath = nativePath(*NetworkFilePath);
    options.program = programName();
    options.countUpToDate = keepWatching;
    try {
        run_ = std::make_unique<BatchRun>(std::move(options));
    } catch (const BatchError& e) {
        dialogs_.error(this, coreText(e.what()));
        return false;
    }
    if (keepWatching && summary) {
        run_->readIndexBeside(nativePath(QDir(*OutputFolderPath).filePath(summaryFileName)));
    }
    if (!run_->networkWarning().empty()) log(coreText(run_->networkWarning()));
    return true;
}

void BatchProcessForm::takeResult(const std::string& reportPath, ConvertResult& result,
                                  QStringList& failures, bool unattended) {
    for (const std::string& line : result.log) log(coreText(line));
    for (const std::string& warning : result.warnings) {
        log(tr("Warning: %1").arg(coreText(warning)));
    }
    // The calculations' notes go where they always went, in file order.
    if (!result.diagnostics.empty()) std::cerr << result.diagnostics << std::flush;
    const ConvertStatus status = result.status;
    const std::string failure =
        status == ConvertStatus::Failed ? failureLine(reportPath, result) : std::string();
    // The reason alone, so that the window can word it in its language after the file's name.
    const std::string reason = status == ConvertStatus::Failed ? result.reason : std::string();
    const std::optional<double> p = result.summary.pScore;
    if (const std::optional<Verdict> verdict = run_->take(reportPath, result)) {
        const QString word = *verdict == Verdict::Positive   ? tr("Positive")
                             : *verdict == Verdict::Negative ? tr("Negative")
                                                             : tr("Unclassifiable");
        log(tr("Verdict: %1: %2 (P score %3)")
                .arg(QString::fromStdString(printable(reportFileName(reportPath))), word,
                     QString::fromStdString(numberText(*p))));
    }
    if (status == ConvertStatus::NoDataPoints &&
        (unattended || !StopForNoDataCheckBox->isChecked())) {
        // Nobody may be watching: the log says it, and the run goes on at once.
        log(coreText(noDataPointsLine(reportPath)));
    } else if (status == ConvertStatus::NoDataPoints) {
        // Nothing was written or logged for this file; the run goes on once the box is closed.
        dialogs_.error(this, coreText(noDataPointsLine(reportPath)));
    } else if (status == ConvertStatus::Failed) {
        // The run goes on with the next report; the failure is logged here and listed at the
        // end.
        const QString error = reason.empty()
                                  ? coreText(failure)
                                  : QString::fromStdString(printable(reportFileName(reportPath))) +
                                        QStringLiteral(": ") + coreText(reason);
        log(tr("Failed: %1").arg(error));
        failures << error;
    }
}

bool BatchProcessForm::process_file(const QString& reportFilePath) {
    // One report as a run of its own.
    std::unique_ptr<BatchRun> outer = std::move(run_);
    if (!startRun(false)) {
        run_ = std::move(outer);
        return false;
    }
    ConvertResult result;
    runInBackground([&] {
        result = convertReport(nativePath(reportFilePath), nativePath(*OutputFolderPath),
                               run_->settings());
    });
    QStringList failures;
    takeResult(nativePath(reportFilePath), result, failures);
    run_ = std::move(outer);
    return failures.isEmpty();
}

bool BatchProcessForm::startFolderWatch(std::vector<std::string>& files,
                                        std::vector<ReportInput>& writing) {
    try {
        watch_ = std::make_unique<FolderWatch>(nativePath(*InputFolderPath), false, settle_);
    } catch (const BatchError& e) {
        dialogs_.error(this, coreText(e.what()));
        return false;
    }
    std::vector<ReportInput> complete;
    std::vector<ReportInput> all;
    for (const std::string& f : files) all.push_back({f, {}});
    FolderWatch::splitComplete(std::move(all), settle_, complete, writing);
    files.clear();
    for (const ReportInput& r : complete) {
        watch_->seen(r.path);
        files.push_back(r.path);
    }
    return true;
}

std::vector<std::string> BatchProcessForm::leaveUpToDate(std::vector<std::string> files) {
    std::vector<std::string> todo;
    for (std::string& f : files) {
        if (std::optional<ReportSummary> kept = run_->upToDate(f, nativePath(*OutputFolderPath))) {
            run_->takeUpToDate(f, std::move(*kept));
        } else {
            todo.push_back(std::move(f));
        }
    }
    return todo;
}

void BatchProcessForm::watchOne(const ReportInput& report, const std::string& outputFolder,
                                const std::string& summary, const std::vector<std::string>& files) {
    ConvertResult result = convertReport(report.path, outputFolder, run_->settings());
    QMetaObject::invokeMethod(
        this,
        [&] {
            QStringList failures;
            takeResult(report.path, result, failures, true);
            showWatchCounts();
        },
        Qt::BlockingQueuedConnection);
    if (!run_->summarizing()) return;
    QString failed;
    try {
        run_->writeSummary(summary, DiskSync::Always, runFiles(files, outputFolder));
    } catch (const ExportError& e) {
        failed = coreText(e.what());
    }
    if (failed.isEmpty()) return;
    QMetaObject::invokeMethod(
        this, [this, failed] { log(tr("Failed: %1").arg(failed)); }, Qt::BlockingQueuedConnection);
}

void BatchProcessForm::showWatchCounts() {
    const RunTally& t = run_->tally();
    WatchCountsLbl->setText(tr("Watching: %1 converted, %2 Positive, %3 Negative, %4 "
                               "failed")
                                .arg(t.converted)
                                .arg(t.positive)
                                .arg(t.negative)
                                .arg(t.failed));
    WatchCountsLbl->show();
}

void BatchProcessForm::startWatching(std::vector<ReportInput> writing,
                                     std::vector<std::string> files) {
    watching_ = true;
    stopWatch_ = false;
    KeepWatchingCheckBox->setEnabled(true);
    watch_->track(writing);
    log(tr("Watching %1").arg(*InputFolderPath));
    showWatchCounts();
    const std::string outputFolder = nativePath(*OutputFolderPath);
    const std::string summary = nativePath(QDir(*OutputFolderPath).filePath(summaryFileName));
    // The thread alone touches the run between the results it hands over, one at a time, to the
    // window's thread; stopWatching() waits for it with the window's events going on.
    watchThread_ = std::thread([this, outputFolder, summary, files = std::move(files)]() mutable {
        while (!stopWatch_.load()) {
            for (const ReportInput& r : watch_->wait(std::chrono::milliseconds(200))) {
                if (stopWatch_.load()) break;
                if (std::find(files.begin(), files.end(), r.path) == files.end())
                    files.push_back(r.path);
                watchOne(r, outputFolder, summary, files);
            }
        }
    });
}

void BatchProcessForm::stopWatching() {
    if (!watching_) return;
    stopWatch_ = true;
    if (watchThread_.joinable()) runInBackground([this] { watchThread_.join(); });
    watching_ = false;
    log(coreText(run_->doneLine()));
    blockedWhileWatching_.restore();
    KeepWatchingCheckBox->setEnabled(true);
    if (KeepWatchingCheckBox->isChecked()) {
        const QSignalBlocker quiet(KeepWatchingCheckBox);
        KeepWatchingCheckBox->setChecked(false);
    }
    run_.reset();
    watch_.reset();
}

void BatchProcessForm::ShowTrendsBtn_LinkClicked() {
    if (summaryPath_.isEmpty()) return;
    trendsRequested_ = true;
    accept();
}

void BatchProcessForm::OpenOutputFolderBtn_LinkClicked() {
    if (OutputFolderPath) dialogs_.openExternally(this, *OutputFolderPath);
}

}  // namespace orvane::ui
