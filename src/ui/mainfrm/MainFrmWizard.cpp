// MainFrm: the frame around the steps (page switching, Next and Exit, window events, dropping
// a file) and the helpers the steps share.

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <algorithm>

#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/CoreText.h"
#include "ui/DataTableModel.h"
#include "ui/MainFrm.h"

namespace orvane::ui {

namespace {

// How many of a column's longest texts are measured for its width (texts of one length differ a
// little in width in proportional fonts).
constexpr int kMeasuredPerColumn = 64;

}  // namespace

int MainFrm::selectedStep() const { return tabControl1->currentIndex(); }

void MainFrm::selectStep(ApplStep step) { tabControl1->setCurrentIndex(static_cast<int>(step)); }

void MainFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(dialogs_, this, [this] { Form1_Load(); });
    }
}

void MainFrm::closeEvent(QCloseEvent* event) {
    if (training()) {
        // The training is stopped first; the window then exits as Exit does.
        exitAfterTraining_ = true;
        trainingProgress_->requestStop();
        event->ignore();
        return;
    }
    if (busy_ || saving_ || !mayDiscardNetwork()) {
        // A run on the worker ends on its own (a map, a save): the window stays until then.
        event->ignore();
        return;
    }
    // MainFrm_FormClosing: the report record is released once, here.
    report.reset();
    event->accept();
}

void MainFrm::Form1_Load() { textBox1->setPlainText(welcomeText()); }

void MainFrm::nextBtn_Click() {
    // The steps run from the last page to the first, so that a step that moves the wizard on
    // never sets off the next page's step in the same press.
    NNResultsStep();
    if (selectedStep() == static_cast<int>(ApplStep::calcShowResults)) {
        selectStep(ApplStep::NNShowResultsStep);
    }
    calculateResultsStep();
    enterCalculationParamsStep();
    NNTrainStep();
    checkReportStep();
}

void MainFrm::prevBtn_Click() {
    if (training()) {
        exitAfterTraining_ = true;
        trainingProgress_->requestStop();
        return;
    }
    if (!mayDiscardNetwork()) return;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainFrm::tabControl1_SelectedIndexChanged(int index) {
    if (index == static_cast<int>(ApplStep::NNShowResultsStep)) return;
    // During a save Next stays blocked; it is enabled when the save ends.
    if (saving_)
        enableNextAfterSave_ = true;
    else
        nextBtn->setEnabled(true);
}

void MainFrm::BatchProcessWndShowBtn_LinkClicked() {
    BatchProcessForm form(dialogs_, regional_, this);
    form.exec();
    if (form.trendsRequested())
        showTrends(form.summaryPath(), form.inputFolderPath().value_or(QString()));
}

std::optional<double> MainFrm::parseRegionalDouble(const QString& text) const {
    return regional_.parseDouble(text.toStdString());
}

void MainFrm::refuseNumber(QLineEdit* box, const QString& message, bool decimal) {
    dialogs_.error(
        this, decimal ? message + QLatin1Char('\n') + coreText(regional_.decimalSeparatorNote())
                      : message);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void MainFrm::showGridTable(QTableView* grid, DataTableModel* model, const DataTable& table) {
    model->bind(&table);
    // Each column as wide as its widest value over every row (Qt's own sizing looks at a sample
    // of rows only and cuts the longest values of a large table). The texts of one column are
    // compared by length and only the longest are measured, so this stays fast for large
    // tables; the user can still drag the widths.
    const QFontMetrics metrics = grid->fontMetrics();
    const int padding =
        2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1 + 8;
    QHeaderView* header = grid->horizontalHeader();
    for (std::size_t c = 0; c < table.columnCount(); ++c) {
        std::size_t longest = 0;
        for (std::size_t r = 0; r < table.rowCount(); ++r)
            longest = std::max(longest, table.cell(r, c).size());
        const QString name = QString::fromStdString(table.columnNames()[c]);
        int width = header->fontMetrics().horizontalAdvance(name) +
                    2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                    padding;
        int measured = 0;
        for (std::size_t r = 0; r < table.rowCount() && measured < kMeasuredPerColumn; ++r) {
            const std::string_view text = table.cell(r, c);
            if (text.size() != longest) continue;
            ++measured;
            width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(
                                        text.data(), static_cast<qsizetype>(text.size()))) +
                                        padding);
        }
        header->resizeSection(static_cast<int>(c), width);
    }
}

// Dropping a report file onto the window opens it.

void MainFrm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!busy_ && !saving_ && urls.size() == 1 && urls.front().isLocalFile() &&
        !QFileInfo(urls.front().toLocalFile()).isDir()) {
        event->acceptProposedAction();
    }
}

void MainFrm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (busy_ || saving_ || urls.size() != 1 || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    runHandler(dialogs_, this, [this, &path] { openReportFile(path); });
}

}  // namespace orvane::ui
