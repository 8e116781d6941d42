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
#include <QVBoxLayout>

#include "batch/BatchJob.h"
#include "batch/Provenance.h"
#include "batch/Summary.h"
#include "nn/NetworkLoad.h"
#include "ui/Application.h"
#include "ui/Labels.h"
#include "ui/WindowText.h"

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
    // A tool window: narrow caption, no minimise or maximise box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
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

    ProcessedFilesList = new QListWidget(this);
    ProcessedFilesList->setObjectName(QStringLiteral("ProcessedFilesList"));
    ProcessedFilesList->setMinimumSize(322, 199);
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

    // Fixed size: the designed client area, or what the fonts need.
    setFixedSize(QSize(designWidth, designHeight).expandedTo(minimumSizeHint()));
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

void BatchProcessForm::keepPainting() {
    repaint();
    // Paint and window-system events only; clicks and keys wait for the end of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
    const std::vector<std::string> files = listReportFiles(nativePath(*InputFolderPath));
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

    running_ = true;
    ProcessBtn->setEnabled(false);
    ProcessProgressBar->setRange(0, static_cast<int>(files.size()));
    ProcessProgressBar->setValue(0);
    ProcessProgressBar->show();
    struct RunEnd {
        BatchProcessForm* w;
        ~RunEnd() {
            w->ProcessProgressBar->hide();
            w->ProcessBtn->setEnabled(true);
            w->running_ = false;
            w->summary_.reset();
        }
    } runEnd{this};
    keepPainting();

    int done = 0;
    for (const std::string& file : files) {
        const bool goOn = process_file(QFile::decodeName(QByteArray::fromStdString(file)));
        ProcessProgressBar->setValue(++done);
        keepPainting();
        if (!goOn) break;
    }
    if (summary_) {
        // The reports converted so far, also when the run stopped early.
        const QString path = QDir(*OutputFolderPath).filePath(summaryFileName);
        try {
            saveSummary(summary_->builder.tables(), nativePath(path));
            log(QStringLiteral("Summary: %1 written").arg(summaryFileName));
        } catch (const ExportError& e) {
            log(QStringLiteral("Failed: %1").arg(QString::fromStdString(e.what())));
            dialogs_.error(this, QString::fromStdString(e.what()));
        }
    }
}

bool BatchProcessForm::process_file(const QString& reportFilePath) {
    ConvertSettings settings;
    settings.threshold = 1.0;
    settings.stableCount = 5;
    settings.numberFormat = regional_;
    if (summary_) {
        settings.keepSummary = true;
        settings.network = summary_->convertNetwork;
    }
    ConvertHooks hooks;
    hooks.beforeFirstWrite = [this] { keepPainting(); };
    hooks.logLine = [this](const std::string& line) {
        log(QString::fromStdString(line));
        keepPainting();
    };
    ConvertResult result =
        convertReport(nativePath(reportFilePath), nativePath(*OutputFolderPath), settings, hooks);
    for (const std::string& warning : result.warnings) {
        log(QStringLiteral("Warning: %1").arg(QString::fromStdString(warning)));
    }
    if (summary_) summary_->builder.add(reportFileName(nativePath(reportFilePath)), result);
    switch (result.status) {
        case ConvertStatus::Converted:
            return true;
        case ConvertStatus::NoDataPoints:
            // Nothing was written or logged for this file; the run goes on once the box is
            // closed.
            dialogs_.error(this, QString::fromUtf8(kNoDataPointsMessage));
            return true;
        case ConvertStatus::Failed:
            break;
    }
    // The run stops here; the lines logged so far stay, and one line tells of the failure.
    const QString error = QString::fromStdString(result.error);
    log(QStringLiteral("Failed: %1").arg(error));
    keepPainting();
    dialogs_.error(this, QStringLiteral("The run stopped at the report %1").arg(error));
    return false;
}

}  // namespace orvane::ui
