#include "BatchProcessForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/Provenance.h"
#include "batch/Summary.h"
#include "nn/NetworkLoad.h"
#include "ui/Application.h"
#include "ui/BackgroundWork.h"
#include "ui/Labels.h"
#include "ui/WindowText.h"
#include "ui/WorkbookCompressionSetting.h"

namespace orvane::ui {

struct BatchProcessForm::SummaryRun {
    LoadedNetwork network;
    SummaryBuilder builder;
    std::optional<ConvertNetwork> convertNetwork;
};

BatchProcessForm::BatchProcessForm(Dialogs& dialogs, const RegionalFormat& regional,
                                   QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), regional_(regional) {
    InitializeComponent();
}

BatchProcessForm::~BatchProcessForm() = default;

void BatchProcessForm::InitializeComponent() {
    setObjectName(QStringLiteral("BatchProcessForm"));
    setWindowTitle(windowTitleText);
    // A tool window: narrow caption, no minimise box; it can be resized and maximised, and the
    // log takes the room.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 12);
    layout->setSpacing(4);

    OpenInputDirBtn = new LinkLabel(QStringLiteral("Open directory with device reports"), this);
    OpenInputDirBtn->setObjectName(QStringLiteral("OpenInputDirBtn"));
    OpenOutputDirBtn = new LinkLabel(QStringLiteral("Open directory where to save results"), this);
    OpenOutputDirBtn->setObjectName(QStringLiteral("OpenOutputDirBtn"));
    OpenOutputDirBtn->setEnabled(false);
    // With "Write summary": the network that classifies every report for it.
    NetworkFileBtn =
        new LinkLabel(QStringLiteral("Network file for the summary's verdicts (optional)"), this);
    NetworkFileBtn->setObjectName(QStringLiteral("NetworkFileBtn"));
    NetworkFileBtn->setEnabled(false);
    for (LinkLabel* link : {OpenInputDirBtn, OpenOutputDirBtn, NetworkFileBtn}) {
        // The links later show a folder path, which must not widen the window.
        link->setElideMode(Qt::ElideMiddle);
        link->setMinimumWidth(link->sizeHint().width());
        layout->addWidget(link);
    }

    auto* row = new QHBoxLayout;
    ProcessBtn = new QPushButton(QStringLiteral("Process"), this);
    ProcessBtn->setObjectName(QStringLiteral("ProcessBtn"));
    ProcessBtn->setMinimumSize(75, 23);
    ProcessBtn->setAutoDefault(false);
    ProcessBtn->setEnabled(false);
    row->addWidget(ProcessBtn);
    WriteSummaryCheckBox = new QCheckBox(QStringLiteral("Write summary"), this);
    WriteSummaryCheckBox->setObjectName(QStringLiteral("WriteSummaryCheckBox"));
    WriteSummaryCheckBox->setToolTip(
        QStringLiteral("Also write %1 with every report's features in one table")
            .arg(summaryFileName));
    row->addWidget(WriteSummaryCheckBox);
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

    // Enabled once the output folder is chosen.
    OpenOutputFolderBtn = new LinkLabel(QStringLiteral("Open output folder"), this);
    OpenOutputFolderBtn->setObjectName(QStringLiteral("OpenOutputFolderBtn"));
    OpenOutputFolderBtn->setEnabled(false);
    row->addWidget(OpenOutputFolderBtn);

    ProcessedFilesList = new QListWidget(this);
    ProcessedFilesList->setObjectName(QStringLiteral("ProcessedFilesList"));
    ProcessedFilesList->setMinimumSize(322, 120);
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

    wire(OpenOutputFolderBtn, &LinkLabel::linkClicked,
         &BatchProcessForm::OpenOutputFolderBtn_LinkClicked);

    // At least the designed client area (or what the fonts need); it opens wider, so that
    // folder paths and log lines are seen whole.
    setMinimumSize(QSize(designWidth, designHeight).expandedTo(minimumSizeHint()));
    resize(QSize(openWidth, openHeight).expandedTo(minimumSize()));
}

void BatchProcessForm::OpenDirBtn_LinkClicked() {
    const QString folder = dialogs_.chooseFolder(this);
    if (folder.isEmpty()) return;
    InputFolderPath = folder;
    OpenOutputDirBtn->setEnabled(true);
    OpenInputDirBtn->setFullText(QStringLiteral("Input: %1").arg(folder));
}

void BatchProcessForm::OpenOutputDirBtn_LinkClicked() {
    const QString folder = dialogs_.chooseFolder(this);
    if (folder.isEmpty()) return;
    OutputFolderPath = folder;
    ProcessBtn->setEnabled(true);
    OpenOutputFolderBtn->setEnabled(true);
    OpenOutputDirBtn->setFullText(QStringLiteral("Output: %1").arg(folder));
}

void BatchProcessForm::NetworkFileBtn_LinkClicked() {
    const QString path = dialogs_.openFile(this, QStringLiteral("NN dataset (*.nn)|*.nn"));
    if (path.isEmpty()) return;
    NetworkFilePath = path;
    NetworkFileBtn->setFullText(QStringLiteral("Network: %1").arg(path));
}

void BatchProcessForm::log(const QString& line) {
    // The list is narrow: a line cut at its edge can be read whole in its tooltip.
    auto* item = new QListWidgetItem(line);
    item->setToolTip(line);
    ProcessedFilesList->addItem(item);
    ProcessedFilesList->scrollToBottom();
}

void BatchProcessForm::closeEvent(QCloseEvent* event) {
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
        dialogs_.error(this, QString::fromStdString(printable(e.what())));
        return;
    }
    for (const std::string& line : skippedEntries) log(QString::fromStdString(line));
    if (files.empty()) return;

    if (WriteSummaryCheckBox->isChecked()) {
        SummarySettings settings;
        settings.program = programName();
        LoadedNetwork network;
        if (NetworkFilePath) {
            network = loadNetwork(nativePath(*NetworkFilePath));
            if (!network.network) {
                dialogs_.error(this, QString::fromStdString(network.error));
                return;
            }
            if (!network.warning.empty()) log(QString::fromStdString(network.warning));
            settings.networkFile = nativePath(*NetworkFilePath);
            settings.networkSha256 = network.sha256;
        }
        summary_.reset(new SummaryRun{std::move(network), SummaryBuilder(settings), {}});
        if (summary_->network.network) {
            summary_->convertNetwork =
                ConvertNetwork{summary_->network.network.get(), summary_->network.sensors, 0.5};
        }
    }

    // The run works in the background; the window paints, its log scrolls and it can be moved
    // and resized, but the folders, the summary choice and Process wait for the end.
    const std::vector<QWidget*> blocked = {ProcessBtn, OpenInputDirBtn, OpenOutputDirBtn,
                                           WriteSummaryCheckBox, NetworkFileBtn};
    std::vector<std::pair<QWidget*, bool>> before;
    for (QWidget* w : blocked) {
        before.emplace_back(w, w->isEnabled());
        w->setEnabled(false);
    }
    running_ = true;
    ProcessProgressBar->setRange(0, static_cast<int>(files.size()));
    ProcessProgressBar->setValue(0);
    ProcessProgressBar->show();
    struct RunEnd {
        BatchProcessForm* w;
        std::vector<std::pair<QWidget*, bool>>& before;
        ~RunEnd() {
            w->ProcessProgressBar->hide();
            for (auto& [widget, enabled] : before) widget->setEnabled(enabled);
            w->running_ = false;
            w->summary_.reset();
        }
    } runEnd{this, before};

    ConvertSettings settings;
    settings.threshold = 1.0;
    settings.stableCount = 5;
    settings.numberFormat = regional_;
    settings.compression = rememberedWorkbookCompression();
    if (summary_) {
        settings.keepSummary = true;
        settings.network = summary_->convertNetwork;
    }
    ConvertFilesOptions options;
    options.jobs = std::max(1, QThread::idealThreadCount());
    options.captureDiagnostics = true;
    options.tagDiagnostics = true;
    RunCounts counts;
    const std::string outputFolder = nativePath(*OutputFolderPath);
    runInBackground([&] {
        convertFiles(
            files, outputFolder, settings, options,
            [&](std::size_t, const std::string& path, ConvertResult& result) {
                // Handed to the window's thread one file at a time, in file-name order; the
                // run waits meanwhile, also while a message box is open.
                QMetaObject::invokeMethod(
                    this, [&] { takeResult(path, result, counts); }, Qt::BlockingQueuedConnection);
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

    if (summary_) {
        // The reports converted so far, also when some failed.
        const QString path = QDir(*OutputFolderPath).filePath(summaryFileName);
        try {
            runInBackground([&] { saveSummary(summary_->builder.tables(), nativePath(path)); });
            log(QStringLiteral("Summary: %1 written").arg(summaryFileName));
        } catch (const ExportError& e) {
            ++counts.failed;
            counts.failures << QString::fromStdString(e.what());
            log(QStringLiteral("Failed: %1").arg(QString::fromStdString(e.what())));
        }
    }

    const QString summary =
        QStringLiteral("%1, %2 skipped (no data points), %3 failed")
            .arg(counted(counts.converted, "report converted", "reports converted"))
            .arg(counts.skipped)
            .arg(counts.failed);
    log(QStringLiteral("Done: %1").arg(summary));
    if (counts.failures.isEmpty()) {
        dialogs_.message(this, QStringLiteral("Done: %1.").arg(summary), windowTitleText,
                         Dialogs::Icon::Information);
    } else {
        dialogs_.message(
            this,
            QStringLiteral("Done: %1.\n\n%2").arg(summary, counts.failures.join(QLatin1Char('\n'))),
            windowTitleText, Dialogs::Icon::Warning);
    }
}

QString BatchProcessForm::counted(std::size_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

void BatchProcessForm::takeResult(const std::string& reportPath, ConvertResult& result,
                                  RunCounts& counts) {
    for (const std::string& line : result.log) log(QString::fromStdString(line));
    for (const std::string& warning : result.warnings) {
        log(QStringLiteral("Warning: %1").arg(QString::fromStdString(warning)));
    }
    // The calculations' notes go where they always went, in file order.
    if (!result.diagnostics.empty()) std::cerr << result.diagnostics << std::flush;
    if (summary_) summary_->builder.add(reportFileName(reportPath), result);
    const QString name = QString::fromStdString(printable(reportFileName(reportPath)));
    switch (result.status) {
        case ConvertStatus::Converted:
            ++counts.converted;
            return;
        case ConvertStatus::NoDataPoints:
            // Nothing was written or logged for this file; the run goes on once the box is
            // closed.
            ++counts.skipped;
            dialogs_.error(
                this, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(kNoDataPointsMessage)));
            return;
        case ConvertStatus::Failed:
            break;
    }
    // The run goes on with the next report; the failure is logged here and listed at the end.
    ++counts.failed;
    const QString error = result.error.empty() ? name + QStringLiteral(": out of memory")
                                               : QString::fromStdString(result.error);
    log(QStringLiteral("Failed: %1").arg(error));
    counts.failures << error;
}

bool BatchProcessForm::process_file(const QString& reportFilePath) {
    ConvertSettings settings;
    settings.threshold = 1.0;
    settings.stableCount = 5;
    settings.numberFormat = regional_;
    settings.compression = rememberedWorkbookCompression();
    ConvertResult result;
    runInBackground([&] {
        result = convertReport(nativePath(reportFilePath), nativePath(*OutputFolderPath), settings);
    });
    RunCounts counts;
    takeResult(nativePath(reportFilePath), result, counts);
    return counts.failed == 0;
}

void BatchProcessForm::OpenOutputFolderBtn_LinkClicked() {
    if (OutputFolderPath) dialogs_.openExternally(this, *OutputFolderPath);
}

}  // namespace orvane::ui
