// MainFrm: saving files in the background and the status line that tells what was saved.

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <utility>
#include <vector>

#include "export/ExcelWrapper.h"
#include "ui/BackgroundWork.h"
#include "ui/BlockedControls.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/WindowText.h"

namespace orvane::ui {

QString MainFrm::statusText() const { return statusLbl->text(); }

void MainFrm::setStatus(const QString& text) { statusLbl->setFullText(text); }

void MainFrm::saveTableAs(const DataTable& table, const std::string& suggestedPath,
                          const SaveOptions& options) {
    const QString path = dialogs_.saveFileAs(
        this, excelFilter(), QFileInfo(QString::fromStdString(suggestedPath)).fileName());
    if (path.isEmpty()) return;
    const std::string target = nativePath(path);
    saveInBackground(path, [&table, &target, &options] {
        ExcelWrapper::SaveDataTable(table, target, "Table", options);
    });
}

void MainFrm::saveInBackground(const QString& path, const std::function<void()>& work) {
    // What a save reads (the shown tables, the network and its card) changes only through these
    // controls; the other pages, the grids, the chart and the batch window stay usable.
    const std::vector<QWidget*> conflicting = {
        openReportBtn,         nextBtn,
        SensorSelectListBox,   reportNormalizeCheckBox,
        NNTrainOpenDatasetBtn, NNTrainSaveDatasetBtn,
        SaveParsedTableBtn,    SaveResultTblBtn,
    };
    BlockedControls blocked(conflicting);
    saving_ = true;
    enableNextAfterSave_ = false;
    setStatus(tr("Saving %1…").arg(path));
    statusProgressBar->show();
    struct SaveEnd {
        MainFrm* w;
        BlockedControls& blocked;
        ~SaveEnd() {
            blocked.restore();
            if (w->enableNextAfterSave_) w->nextBtn->setEnabled(true);
            w->statusProgressBar->hide();
            w->saving_ = false;
        }
    } saveEnd{this, blocked};
    try {
        runInBackground(work);
    } catch (...) {
        setStatus(tr("Not saved: %1").arg(path));
        throw;
    }
    setStatus(tr("Saved to %1").arg(path));
}

}  // namespace orvane::ui
