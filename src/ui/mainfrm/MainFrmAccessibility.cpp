// MainFrm: the names and descriptions that screen readers and keyboard users get: label buddies
// for the boxes and accessible names and descriptions for the lists, grids and the page bar.

#include <QAbstractItemView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <utility>

#include "ui/Labels.h"
#include "ui/MainFrm.h"

namespace orvane::ui {

// Finds the controls by object name, so the pages must be built before it runs. A name that is not
// found is skipped without a message: after renaming a control's objectName, change it in these
// tables too, or the control loses its description unnoticed.
void MainFrm::describeControls() {
    // Each caption labels the box beside it (its accessible name, and the box it focuses).
    const std::pair<const char*, const char*> buddies[] = {
        {"label27", "NNTrainEpochsCountBox"},
        {"label28", "NNTrainLearningRateBox"},
        {"label13", "reportTimeToStabilizeThresholdBox"},
        {"label17", "reportTimeToStabilizeStableCntBox"},
        {"label29", "NNReportThresholdBox"},
        {"reportCodePageLbl", "reportCodePageBox"},
        {"workbookCompressionLbl", "workbookCompressionBox"},
        {"NNTrainInputsLbl", "NNTrainInputsBox"},
        {"NNTrainStartLbl", "NNTrainStartBox"},
        {"label23", "NNTrainPositiveFileList"},
        {"label24", "NNTrainNegativeFileList"},
    };
    // The buddy also makes the caption's mnemonic work: Alt+E on "&Epochs:" moves the focus to the
    // epochs box.
    for (const auto& [label, box] : buddies) {
        auto* caption = findChild<QLabel*>(QString::fromLatin1(label));
        auto* control = findChild<QWidget*>(QString::fromLatin1(box));
        if (caption == nullptr || control == nullptr) continue;
        caption->setBuddy(control);
        // Trimming drops the trailing space of captions such as "Report &code page: "; the colon
        // goes after it, so that a screen reader gets the bare words.
        control->setAccessibleName(
            withoutMnemonic(caption->text()).trimmed().remove(QLatin1Char(':')));
    }
    struct Description {
        const char* control;
        const char* name;
        const char* description;
    };
    // QT_TR_NOOP only marks the texts for the translation tools; tr() in the loop below looks them
    // up at run time. A null name or description leaves that property as it is, which is how the
    // two file lists keep the names they got from their captions above.
    const Description descriptions[] = {
        {"textBox1", QT_TR_NOOP("Welcome text"),
         QT_TR_NOOP("What this program does with a report")},
        {"SensorSelectListBox", QT_TR_NOOP("Sensors"),
         QT_TR_NOOP("One entry per sensor of the opened report; the ticked ones are shown and "
                    "trained on")},
        {"recentReportsBox", QT_TR_NOOP("Recent reports"),
         QT_TR_NOOP("Opens one of the reports opened last")},
        {"NNTrainPositiveFileList", nullptr,
         QT_TR_NOOP("The reports marked Positive; Delete removes the selected ones, Ctrl+Z puts "
                    "them back")},
        {"NNTrainNegativeFileList", nullptr,
         QT_TR_NOOP("The reports marked Negative; Delete removes the selected ones, Ctrl+Z puts "
                    "them back")},
        {"reportSensorValGridView", QT_TR_NOOP("Sensor values"),
         QT_TR_NOOP(
             "One row per data point: its ID, the ticked sensors' readings and the humidity")},
        {"reporResultTbl", QT_TR_NOOP("Calculation results"),
         QT_TR_NOOP("The nine curve features of every sensor of the report, one row each")},
        {"NNTrainProgressBar", QT_TR_NOOP("Training progress"), nullptr},
    };
    for (const Description& d : descriptions) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(d.control));
        if (control == nullptr) continue;
        if (d.name != nullptr) control->setAccessibleName(tr(d.name));
        if (d.description != nullptr) control->setAccessibleDescription(tr(d.description));
    }
    // Set on the tab bar as well as on the tab widget, because the bar is the part that takes the
    // keyboard focus.
    tabControl1->tabBar()->setAccessibleName(tr("Wizard pages"));
    tabControl1->setAccessibleName(tr("Wizard pages"));
}

}  // namespace orvane::ui
