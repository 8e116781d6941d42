#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "batch/Provenance.h"
#include "export/ExcelWrapper.h"
#include "nn/ModelCard.h"
#include "nn/NeuralNetwork.h"
#include "report/measurements.h"
#include "table/DataTable.h"
#include "table/RegionalFormat.h"
#include "ui/BackgroundWork.h"
#include "ui/Dialogs.h"

class QCheckBox;
class QComboBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace orvane {
enum class Verdict;
}
class QVBoxLayout;

namespace orvane::ui {

class DataTableModel;
class ElidedLabel;
class LinkLabel;
class HelpWindow;

// The main window: a six-page wizard over one report. It owns the opened report, the trained
// network and the two tables that the pages show; every computation belongs to the core, and
// each step reads its controls, calls the core and shows the result.
class MainFrm : public QWidget {
    Q_OBJECT

  public:
    // The pages in wizard order; the values are the tab indexes.
    enum class ApplStep {
        SelectFileStep = 0,
        NNTrainStep = 1,
        ReportOpenedStep = 2,
        EnterCalcParamsStep = 3,
        calcShowResults = 4,
        NNShowResultsStep = 5,
    };

    static QString windowTitleText() { return tr("Orvane PASS/FAIL user interface"); }
    static QString reportFilter() { return tr("Text report (*.txt)|*.txt|Any file (*.*)|*.*"); }
    static QString excelFilter() { return tr("Excel 2007 sheet (*.xlsx)|*.xlsx"); }
    static QString weightsFilter() { return tr("NN dataset (*.nn)|*.nn"); }
    // The client size the layout is designed for; the window opens at least this large.
    static constexpr int designWidth = 696;
    static constexpr int designHeight = 491;

    // `dialogs` answers every file, folder and message dialog; `regional` is the user's regional
    // number format (parsing the number boxes, the humidity cells, the score labels).
    MainFrm(Dialogs& dialogs, const RegionalFormat& regional, QWidget* parent = nullptr);
    ~MainFrm() override;

    // The About box's text: version, licence and the Qt version.
    static QString aboutText();
    // The sixteen lines of the first page's text, each ended by CR LF.
    static QString welcomeText();
    // The verdict's line under the scores: verdictText's words, in the window's language.
    static QString verdictLabelText(Verdict verdict);

    // State, for the tests and the screenshot program.
    const measurements_t* currentReport() const { return report.get(); }
    const NeuralNetwork* network() const { return NN.get(); }
    // What is known of the held network: its model card (sensors, settings, evidence), or null
    // for a network loaded without a usable card.
    const ModelCard* networkCard() const { return NNCard_ ? &*NNCard_ : nullptr; }
    const QString& openedReportPath() const { return reportFilePath; }
    const DataTable& sensorValues() const { return SensorValueDT; }
    const DataTable& results() const { return SensorReportDT; }
    const RegionalFormat& regionalFormat() const { return regional_; }
    // The seed of every later training instead of the clock (for the tests and the screenshot
    // program, whose trainings must come out the same every time); nothing: the clock again.
    void setTrainingSeed(std::optional<std::uint32_t> seed) { trainingSeed_ = seed; }

    // A training runs in the background (the window paints and takes input meanwhile).
    bool training() const;
    // A save is running in the background (the window paints and takes input meanwhile).
    bool saving() const { return saving_; }
    // The status line below the pages.
    QString statusText() const;

    // Wizard steps; each acts only when its own page is selected.
    void checkReportStep();
    void NNTrainStep();
    void enterCalculationParamsStep();
    void calculateResultsStep();
    void NNResultsStep();

    // Re-reads the opened report and rebuilds the report view page.
    void analyzeReport();
    // The ticked sensors, ascending.
    std::vector<std::int32_t> GetEnabledSensorList() const;
    // Classifies the opened report with the held network into the three result labels.
    void printPrediction();
    // What "Open report" does once a file is chosen (also used for a dropped file).
    void openReportFile(const QString& path);
    // Opens a "Trends" window on the summary (its reports in `reportsFolder` when they are not
    // beside it); a click on a run opens its report here. Shows an error when the summary does
    // not read.
    void showTrends(const QString& summaryPath, const QString& reportsFolder = {});

    // Handlers.
    void Form1_Load();
    void nextBtn_Click();
    void prevBtn_Click();
    void tabControl1_SelectedIndexChanged(int index);
    void BatchProcessWndShowBtn_LinkClicked();
    // "Print / Export PDF": the opened report's verdict by the held network as a one-page PDF.
    void NNResultsPdfBtn_Click();
    // "Trends": asks for a summary and shows its trends.
    void TrendsBtn_LinkClicked();
    void openReportBtn_Click();
    void reportCodePageBox_SelectedIndexChanged();
    void workbookCompressionBox_SelectedIndexChanged();
    void SaveTableBtn_Click();
    void reportNormalizeCheckBox_CheckedChanged();
    void ShowCurvesBtn_LinkClicked();
    void SaveResultTblBtn_Click();
    void NNTrainAddPositiveReportsBtn_Click();
    void NNTrainAddNegativeReportsBtn_Click();
    void NNTrainRmPositiveReportsBtn_Click();
    void NNTrainRmNegativeReportsBtn_Click();
    void NNTrainSaveDatasetBtn_LinkClicked();
    void NNTrainOpenDatasetBtn_LinkClicked();
    void NNTrainShowMapBtn_LinkClicked();
    void NNTrainCancelBtn_Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void InitializeComponent();
    QWidget* buildOpenFilePage();
    QWidget* buildTrainPage();
    void wireTrainPage();
    QWidget* buildReportViewPage();
    QWidget* buildParametersPage();
    QWidget* buildResultsPage();
    QWidget* buildNetworkResultsPage();
    QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);
    QLabel* makeTitle(const QString& name, const QString& text, QWidget* parent);
    QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent);
    LinkLabel* makeLink(const QString& name, const QString& text, QWidget* parent);
    QTableView* makeGrid(const QString& name, DataTableModel* model, bool rowHeaders,
                         QWidget* parent);
    template <class Handler>
    void wire(QPushButton* button, Handler handler);
    template <class Handler>
    void wire(LinkLabel* link, Handler handler);

    // Writes `path` off the UI thread: `work` runs in the background while the window paints and
    // takes input, with the controls that would change what it reads (or start another save)
    // blocked; a busy bar and the status line tell "Saving <path>…", then "Saved to <path>".
    // What `work` throws comes back here, after the controls are given back.
    void saveInBackground(const QString& path, const std::function<void()>& work);
    // "Save as" for a shown table: offers `suggestedPath`'s file name (the batch's name for the
    // same workbook), then writes the table as its one worksheet "Table" in the background.
    void saveTableAs(const DataTable& table, const std::string& suggestedPath,
                     const SaveOptions& options);
    void setStatus(const QString& text);
    void installShortcuts();
    // File (Open report, Recent reports, Save, Quit) and Help (User guide, About).
    void buildMenuBar();
    // Label buddies, accessible names and descriptions of the controls.
    void describeControls();
    void showAbout();
    // The title bar: the opened report's name and the program's title.
    void updateWindowTitle();
    // Puts back the training files removed last (Ctrl+Z).
    void undoRemovedFiles();
    // Enter: the focused button or link, otherwise Next.
    void activateDefault();
    // Opens the user guide in the help window (one per main window), or says it is missing.
    void showUserGuide();
    // The reports opened last, newest first, remembered across runs.
    static QStringList recentReports();
    void rememberRecentReport(const QString& path);
    void fillRecentReports();
    void recentReportsBox_Activated(int index);
    // False when a trained network has not been saved and the user keeps the window open.
    bool mayDiscardNetwork();

    int selectedStep() const;
    void selectStep(ApplStep step);
    void addReportFiles(QListWidget* list);
    void removeSelectedFiles(QListWidget* list);
    // What the last removal took from a training list, for Ctrl+Z: the rows and texts, ascending.
    struct RemovedFiles {
        QListWidget* list = nullptr;
        std::vector<std::pair<int, QString>> rows;
    };
    std::vector<RemovedFiles> removedFiles_;
    std::optional<double> parseRegionalDouble(const QString& text) const;
    // Shows the refusal of a number box (adding which decimal separator this computer uses when
    // `decimal`) and puts the focus back into the box, its text selected for retyping.
    void refuseNumber(QLineEdit* box, const QString& message, bool decimal);
    // Empties the pages computed from the report opened before: the results table, the network's
    // scores and verdict, and the labels naming the report they belong to.
    void clearComputedPages();
    void fillHeaderLabels(const measurements_t& record);
    void showGridTable(QTableView* grid, DataTableModel* model, const DataTable& table);
    // Reads the listed reports and trains a new network; false when the run was refused or
    // failed (the message was shown and the network held before stays).
    bool trainNetwork(double learningRate);
    // Shows how far the training run is on the bar across the lists.
    void showTrainingProgress(const BackgroundProgress::State& state);
    // The controls that would change a training run (or start another run) while one is under way.
    std::vector<QWidget*> trainingControls() const;
    void loadNetworkFile(const QString& path);
    // Ticks exactly the held network's sensors on the opened report, when its card names them
    // and the report has them, and says so beside the sensor list.
    void tickNetworkSensors();
    // The line under the sensor list: whether the ticks are the held network's sensors.
    void updateSensorNote();
    // The ticked entries of the sensor list, ascending (whatever report is held).
    std::vector<std::int32_t> tickedSensors() const;
    // Why the held network may not classify with the ticked sensors (its card names others).
    std::optional<QString> tickConflict() const;
    // A list, the epochs, the rate or the ticks changed: the next Next on the training page trains.
    void trainingInputsChanged();
    // "Show map" is enabled while the two training lists hold kMapMinimumReports reports or more.
    void updateShowMapLink();
    static constexpr int kMapMinimumReports = 3;
    // Shows the seed and the accuracy lines of the held network's card on the training page.
    void showEvidence();
    void setVerdict(const QString& text, const QColor& colour);
    // The network results page as before the first prediction.
    void resetPrediction();
    // Save options of a workbook of the opened report: its provenance and the print layout.
    SaveOptions saveOptionsFor(WorkbookKind kind) const;

    Dialogs& dialogs_;
    RegionalFormat regional_;
    HelpWindow* helpWindow_ = nullptr;

    // The window's state.
    std::unique_ptr<measurements_t> report;
    std::unique_ptr<NeuralNetwork> NN;
    std::optional<ModelCard> NNCard_;
    // The weights file the held network was loaded from or saved to; empty when not saved.
    QString NNPath_;
    std::optional<std::uint32_t> trainingSeed_;
    QString reportFilePath;
    // The parameters the results table was last computed with, for the saved workbooks.
    double resultsThreshold_ = 1.0;
    std::int32_t resultsStableCount_ = 5;
    DataTable SensorValueDT;
    DataTable SensorReportDT;
    // What the report view page shows, for "Show curves": the record cut to the ticked sensors
    // and, when normalising, the normalised readings, as the last analysis left them.
    std::unique_ptr<measurements_t> shownRecord_;
    std::vector<std::int32_t> shownSensors_;  // the report indexes of shownRecord_'s sensors
    std::unique_ptr<std::vector<std::vector<double>>> shownNormalized_;
    bool loaded_ = false;
    // A run of the training page (training or the map) is under way on a worker thread.
    bool busy_ = false;
    // The progress of the training under way (for Cancel), or null.
    BackgroundProgress* trainingProgress_ = nullptr;
    // Exit or closing the window was asked for during a training: it is stopped, then exits.
    bool exitAfterTraining_ = false;
    // The training page shows the result of its last training: the next Next moves on.
    bool trainingShown_ = false;
    // A save is under way; Next asked to be enabled meanwhile (by a page change).
    bool saving_ = false;
    bool enableNextAfterSave_ = false;
    // The held network was trained here and has not been saved since.
    bool networkUnsaved_ = false;

    DataTableModel* sensorValueModel_ = nullptr;
    DataTableModel* resultsModel_ = nullptr;

    // Frame.
    QVBoxLayout* tableLayoutPanel1 = nullptr;
    QTabWidget* tabControl1 = nullptr;
    QPushButton* prevBtn = nullptr;
    QPushButton* nextBtn = nullptr;
    ElidedLabel* statusLbl = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QProgressBar* statusProgressBar = nullptr;

    // Page 0.
    QPlainTextEdit* textBox1 = nullptr;
    QListWidget* SensorSelectListBox = nullptr;
    QPushButton* openReportBtn = nullptr;
    QComboBox* recentReportsBox = nullptr;
    ElidedLabel* reportFileLbl = nullptr;
    LinkLabel* BatchProcessWndShowBtn = nullptr;
    LinkLabel* TrendsBtn = nullptr;
    QLabel* SensorSelectNoteLbl = nullptr;
    QComboBox* reportCodePageBox = nullptr;
    QComboBox* workbookCompressionBox = nullptr;  // "fast" or "small", for every saved workbook
    QLabel* reportWarningLbl = nullptr;           // what looked wrong in the opened report

    // Page 1.
    LinkLabel* NNTrainOpenDatasetBtn = nullptr;
    QListWidget* NNTrainPositiveFileList = nullptr;
    QListWidget* NNTrainNegativeFileList = nullptr;
    QProgressBar* NNTrainProgressBar = nullptr;
    QSpinBox* NNTrainEpochsCountBox = nullptr;
    QLineEdit* NNTrainLearningRateBox = nullptr;
    LinkLabel* NNTrainSaveDatasetBtn = nullptr;
    QCheckBox* NNTrainCrossValidateCheckBox = nullptr;
    QComboBox* NNTrainInputsBox = nullptr;  // "relative to baseline" or "raw readings"
    QComboBox* NNTrainStartBox = nullptr;   // "from a linear fit" or "from random weights"
    QLabel* NNTrainEvidenceLbl = nullptr;
    QPushButton* NNTrainCancelBtn = nullptr;
    QPushButton* NNTrainAddPositiveReportsBtn = nullptr;
    QPushButton* NNTrainRmPositiveReportsBtn = nullptr;
    QPushButton* NNTrainAddNegativeReportsBtn = nullptr;
    QPushButton* NNTrainRmNegativeReportsBtn = nullptr;
    LinkLabel* NNTrainShowMapBtn = nullptr;

    // Page 2.
    QLabel* reportTSLbl = nullptr;
    QLabel* reportNameLbl = nullptr;
    QLabel* reportTotalProfileTimeValLbl = nullptr;
    QLabel* reportBaseLineValLbl = nullptr;
    QLabel* reportAbsorbValLbl = nullptr;
    QLabel* reportDataPointPerSecValLbl = nullptr;
    QLabel* reportPauseValLbl = nullptr;
    QLabel* reportDesorbValLbl = nullptr;
    QLabel* reportTotalPointsCountValLbl = nullptr;
    QLabel* reportFlushValLbl = nullptr;
    QLabel* reportWaitValLbl = nullptr;
    QLabel* reportSensorCountValLbl = nullptr;
    QTableView* reportSensorValGridView = nullptr;
    QPushButton* SaveParsedTableBtn = nullptr;
    QCheckBox* reportNormalizeCheckBox = nullptr;
    LinkLabel* ShowCurvesBtn = nullptr;

    // Page 3.
    QLineEdit* reportTimeToStabilizeThresholdBox = nullptr;
    QLineEdit* reportTimeToStabilizeStableCntBox = nullptr;

    // Page 4.
    QLabel* resultsReportLbl = nullptr;
    QTableView* reporResultTbl = nullptr;
    QPushButton* SaveResultTblBtn = nullptr;

    // Page 5.
    QLabel* NNResultsReportLbl = nullptr;
    QLabel* NNResultPScoreLbl = nullptr;
    QLabel* NNResultNScoreLbl = nullptr;
    QLineEdit* NNReportThresholdBox = nullptr;
    QLabel* NNResultTotalScoreLbl = nullptr;
    QPushButton* NNResultsPdfBtn = nullptr;
    QComboBox* NNResultsPaperBox = nullptr;
};

}  // namespace orvane::ui
