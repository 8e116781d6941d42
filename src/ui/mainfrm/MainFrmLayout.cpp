// MainFrm: construction and the layout of the frame and its six pages.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "report/CodePages.h"
#include "report/measurements.h"
#include "ui/Application.h"
#include "ui/DataTableModel.h"
#include "ui/GridCopy.h"
#include "ui/Labels.h"
#include "ui/MainFrm.h"
#include "ui/Settings.h"
#include "ui/Style.h"
#include "ui/WindowText.h"
#include "ui/WorkbookCompressionSetting.h"
#include "ui/pdf/VerdictPdf.h"

namespace orvane::ui {

// The regional format is stored before InitializeComponent() runs, because the pages read it for
// the default numbers in their boxes and for the decimal separator of copied cells.
MainFrm::MainFrm(Dialogs& dialogs, const RegionalFormat& regional, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      regional_(regional),
      SensorValueDT("sensor-values", regional),
      SensorReportDT("report-values", regional) {
    InitializeComponent();
}

MainFrm::~MainFrm() = default;

// Builds the text line by line, so that each line is a translation unit of its own. The string in
// the table is the lookup key: changing a line here drops its translation until the catalogue
// follows.
QString MainFrm::welcomeText() {
    static const char* const lines[] = {
        QT_TR_NOOP(
            "This Orvane PASS/FAIL application was made because no real hardware was available: it "
            "is a proof of concept that tests the calculation code which will later be moved onto "
            "the real device."),
        "",
        QT_TR_NOOP(
            "With application could be analyzed a report file from the device(like: "
            "'Test-report-2806241141.txt').In the first step, the application will be trying to "
            "open and parse it and do next calculations per sensor : "),
        "",
        QT_TR_NOOP("* Finding minimum and maximum values in sensors values "),
        QT_TR_NOOP("* Calculating 'Enclosed trapezoidal area' "),
        QT_TR_NOOP("* Calculating 'Time to stabilize' "),
        QT_TR_NOOP("* Calculating 'Ratio of standard deviations' "),
        QT_TR_NOOP("* Calculating 'Maximum and minimum gradients'"),
        QT_TR_NOOP("* Calculating 'Smoothness'"),
        QT_TR_NOOP("* Calculating 'Curve length'"),
        QT_TR_NOOP("* Calculating 'Skewness of curve'"),
        QT_TR_NOOP("* Calculating 'Surface area to volume ratio (about revolution)'"),
        "",
        QT_TR_NOOP(
            "The next values will be compared with some relative values, which are next gives an "
            "answer, was tested measurement pass or fail"),
        "",
    };
    QString text;
    for (const char* line : lines) {
        // An empty entry stands for a blank line: it is not looked up, but still gets its line
        // break. The last line ends in a break too.
        if (*line != '\0') text += tr(line);
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Plain text is forced, because a QLabel otherwise guesses the format, and a file name or report
// name that looks like markup would be rendered instead of shown. The object name matters beyond
// styling: describeControls() finds captions by it.
QLabel* MainFrm::makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* MainFrm::makeTitle(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = makeLabel(name, text, parent);
    setPointSize(label, kTitlePointSize100);
    return label;
}

// Auto-default is off because Return is handled in one place, by activateDefault(). Callers that
// need another size set it again afterwards, as prevBtn does.
QPushButton* MainFrm::makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    setDesignSize(button, 75, 23);
    return button;
}

LinkLabel* MainFrm::makeLink(const QString& name, const QString& text, QWidget* parent) {
    auto* link = new LinkLabel(text, parent);
    link->setObjectName(name);
    return link;
}

// Makes a read-only grid over a model that it does not own: setModel() takes no ownership, so the
// model has to live as long as the grid. InitializeComponent() therefore creates the models with
// the window as their parent. `rowHeaders` has to suit the model's own RowHeaders setting.
QTableView* MainFrm::makeGrid(const QString& name, DataTableModel* model, bool rowHeaders,
                              QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Ranges of cells can be selected and copied (Ctrl+C) as tab-separated text, every number
    // with the regional decimal separator.
    enableRangeCopy(grid, QString::fromStdString(regional_.decimalSeparator));
    // Qt would break "0.333..." at its point if cells wrapped.
    grid->setWordWrap(false);
    // The corner button would select the whole table on a stray click.
    grid->setCornerButtonEnabled(false);
    grid->verticalHeader()->setVisible(rowHeaders);
    // Every row has one line of text: a fixed row height keeps large tables fast.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 6 px of air: a font 16 px high gives rows of 22 px. The height is
    // taken once, when the grid is made.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return grid;
}

template <class Handler>
void MainFrm::wire(QPushButton* button, Handler handler) {
    // The slot takes no argument, so the button's checked state is dropped. Each click goes
    // through runHandler with this window's dialogs, which gives the wired handlers one common way
    // in; a handler connected directly would bypass it.
    connect(button, &QPushButton::clicked, this, [this, handler] {
        runHandler(dialogs_, this, [this, handler] { (this->*handler)(); });
    });
}

template <class Handler>
void MainFrm::wire(LinkLabel* link, Handler handler) {
    // The same path for links, which report linkClicked instead of clicked. The overload is chosen
    // by the control's type, so both kinds are wired with the same call.
    connect(link, &LinkLabel::linkClicked, this, [this, handler] {
        runHandler(dialogs_, this, [this, handler] { (this->*handler)(); });
    });
}

// Builds the window in an order that later steps depend on: the models before the grids that show
// them, the pages before the signals that watch them, and the controls before the menu, the
// descriptions and the shortcuts that refer to them.
void MainFrm::InitializeComponent() {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(windowTitleText());
    setAcceptDrops(true);

    // Both models exist before the pages, because buildReportViewPage() and buildResultsPage()
    // pass them to makeGrid(); created later, the grids would get null pointers.
    sensorValueModel_ = new DataTableModel(this, DataTableModel::RowHeaders::None);
    resultsModel_ = new DataTableModel(this, DataTableModel::RowHeaders::Numbers);

    tableLayoutPanel1 = new QVBoxLayout(this);
    tableLayoutPanel1->setObjectName(QStringLiteral("tableLayoutPanel1"));
    tableLayoutPanel1->setContentsMargins(3, 3, 3, 0);
    tableLayoutPanel1->setSpacing(3);

    tabControl1 = new QTabWidget(this);
    tabControl1->setObjectName(QStringLiteral("tabControl1"));
    // The window opens wide enough for all six page headers; made narrower (a small screen at a
    // large scale), the headers are shortened, each keeping its whole text as its tooltip.
    tabControl1->setUsesScrollButtons(false);
    tabControl1->setElideMode(Qt::ElideRight);
    // A page's index is its place in this order, counted from 0, and it is the number that the
    // handler of currentChanged receives. Inserting a page in the middle shifts the ones after it.
    // The tab widget takes ownership of the pages, which are built without a parent.
    tabControl1->addTab(buildOpenFilePage(), tr("Open report file"));
    tabControl1->addTab(buildTrainPage(), tr("Train neural network"));
    tabControl1->addTab(buildReportViewPage(), tr("View report results"));
    tabControl1->addTab(buildParametersPage(), tr("Enter a calculation parameters"));
    tabControl1->addTab(buildResultsPage(), tr("Results"));
    tabControl1->addTab(buildNetworkResultsPage(), tr("Neural network results"));
    tabControl1->setCurrentIndex(0);
    tableLayoutPanel1->addWidget(tabControl1, 1);

    auto* buttonRow = new QWidget(this);
    auto* tableLayoutPanel2 = new QHBoxLayout(buttonRow);
    tableLayoutPanel2->setObjectName(QStringLiteral("tableLayoutPanel2"));
    tableLayoutPanel2->setContentsMargins(0, 3, 0, 3);
    tableLayoutPanel2->setSpacing(6);
    prevBtn = makeButton(QStringLiteral("prevBtn"), tr("E&xit"), buttonRow);
    // Two pixels higher than the 23 that makeButton() gives.
    setDesignSize(prevBtn, 75, 25);
    nextBtn = makeButton(QStringLiteral("nextBtn"), tr("&Next"), buttonRow);
    // Disabled at the start; activateDefault() checks this too, so Return cannot get past it.
    nextBtn->setEnabled(false);
    // The status line: what the last save did, and a busy bar while one runs.
    tableLayoutPanel2->addSpacing(9);
    statusProgressBar = new QProgressBar(buttonRow);
    statusProgressBar->setObjectName(QStringLiteral("statusProgressBar"));
    // A range from 0 to 0 turns the bar into a busy indicator that moves without showing a
    // percentage.
    statusProgressBar->setRange(0, 0);
    statusProgressBar->setMaximumWidth(80);
    statusProgressBar->setTextVisible(false);
    statusProgressBar->hide();
    tableLayoutPanel2->addWidget(statusProgressBar);
    statusLbl = new ElidedLabel(QString(), buttonRow);
    statusLbl->setObjectName(QStringLiteral("statusLbl"));
    statusLbl->setElideMode(Qt::ElideMiddle);
    statusLbl->setMinimumWidth(0);
    // The Ignored policy, with a minimum width of 0, keeps a long message from widening the
    // window: the label takes what the row has left and shortens its text in the middle. Its
    // stretch also pushes the two buttons to the right.
    statusLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tableLayoutPanel2->addWidget(statusLbl, 1);
    tableLayoutPanel2->addWidget(prevBtn);
    tableLayoutPanel2->addWidget(nextBtn);
    // "Next" keeps the rest of its 100-pixel column and a 20-pixel strip from the right edge.
    tableLayoutPanel2->addSpacing(100 - 75 - 6 + 20);
    buttonRow->setMinimumHeight(37);
    tableLayoutPanel1->addWidget(buttonRow);
    tableLayoutPanel1->addSpacing(10);

    wire(prevBtn, &MainFrm::prevBtn_Click);
    wire(nextBtn, &MainFrm::nextBtn_Click);
    // Connected only now, so that adding the pages does not count as selecting one.
    connect(tabControl1, &QTabWidget::currentChanged, this, [this](int index) {
        runHandler(dialogs_, this, [this, index] { tabControl1_SelectedIndexChanged(index); });
    });

    for (int i = 0; i < tabControl1->count(); ++i)
        tabControl1->setTabToolTip(i, tabControl1->tabText(i));
    // Open at the designed client size, larger only where the fonts need more room for the page
    // headers and the controls.
    resize(QSize(designWidth, designHeight)
               .expandedTo(minimumSizeHint())
               .expandedTo(QSize(tabControl1->tabBar()->sizeHint().width() + 12, 0)));
    // The order counts: the menu creates the submenu that fillRecentReports() fills, and
    // describeControls() and installShortcuts() need the finished controls. rememberGeometry()
    // follows the resize above, which would override a size set before it.
    buildMenuBar();
    describeControls();
    fillRecentReports();
    installShortcuts();
    rememberGeometry(this, QStringLiteral("main"));
}

// Builds the first page: the welcome text, the sensor list with its note, the row that opens
// reports, and the settings for reading and saving files. The signals of the buttons and setting
// boxes are connected at the end, once the boxes hold their starting values.
QWidget* MainFrm::buildOpenFilePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("openFileTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(3, 3, 3, 3);

    layout->addWidget(makeTitle(QStringLiteral("label1"), tr("Open report file"), page));

    textBox1 = new QPlainTextEdit(page);
    textBox1->setObjectName(QStringLiteral("textBox1"));
    textBox1->setReadOnly(true);
    // Word-wrapped, as a multi-line box with both scroll bars shows it: the horizontal bar
    // only comes into play for a word wider than the box.
    textBox1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks at word boundaries where it can, and inside a word that is longer than a line.
    textBox1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretches 214 and 124 share the free height, so the text gets about 63 percent (214 of
    // 338) and the sensor list the rest.
    layout->addWidget(textBox1, 214);

    SensorSelectListBox = new QListWidget(page);
    SensorSelectListBox->setObjectName(QStringLiteral("SensorSelectListBox"));
    // Entries run down and then into further columns, like a multi-column list.
    SensorSelectListBox->setFlow(QListView::TopToBottom);
    // Wrapping turns the downward flow into columns; Adjust lays them out again when the list is
    // resized, which would otherwise keep its old columns.
    SensorSelectListBox->setWrapping(true);
    SensorSelectListBox->setResizeMode(QListView::Adjust);
    SensorSelectListBox->setUniformItemSizes(true);
    SensorSelectListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(SensorSelectListBox, 124);
    // The line below says on every tick whether the ticks are the held network's sensors.
    connect(SensorSelectListBox, &QListWidget::itemChanged, this, [this] {
        // itemChanged is also sent when code sets a tick, so filling the list runs both calls for
        // each changed entry. The ticked sensors are what a network is trained on, hence
        // trainingInputsChanged().
        updateSensorNote();
        trainingInputsChanged();
    });
    // Says when the ticks follow the sensors of the held network.
    SensorSelectNoteLbl = makeLabel(QStringLiteral("SensorSelectNoteLbl"), QString(), page);
    SensorSelectNoteLbl->setWordWrap(true);
    // A hidden label takes no room in the layout, so the list reaches down to the buttons until
    // there is something to say.
    SensorSelectNoteLbl->hide();
    layout->addWidget(SensorSelectNoteLbl);

    auto* row = new QHBoxLayout;
    openReportBtn = makeButton(QStringLiteral("openReportBtn"), tr("&Open report"), page);
    row->addWidget(openReportBtn);
    recentReportsBox = new QComboBox(page);
    recentReportsBox->setObjectName(QStringLiteral("recentReportsBox"));
    recentReportsBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box grows with its longest file name, but no further than this, so that the report's
    // name beside it keeps some room.
    recentReportsBox->setMaximumWidth(160);
    row->addWidget(recentReportsBox);
    // activated is sent for the user's choice and not for an index set by code, so refilling the
    // box opens nothing. It is also sent when the entry chosen is already the current one.
    connect(recentReportsBox, &QComboBox::activated, this, [this](int index) {
        runHandler(dialogs_, this, [this, index] { recentReportsBox_Activated(index); });
    });
    row->addWidget(makeLabel(QStringLiteral("label2"), tr("Report: "), page));
    reportFileLbl = new ElidedLabel(QString(), page);
    reportFileLbl->setObjectName(QStringLiteral("reportFileLbl"));
    // Shortened in the middle, so that both the beginning and the file name's end stay readable.
    reportFileLbl->setElideMode(Qt::ElideMiddle);
    row->addWidget(reportFileLbl, 1);
    BatchProcessWndShowBtn =
        makeLink(QStringLiteral("BatchProcessWndShowBtn"), tr("&Use entire folder"), page);
    row->addWidget(BatchProcessWndShowBtn);
    TrendsBtn = makeLink(QStringLiteral("TrendsBtn"), tr("&Trends"), page);
    TrendsBtn->setToolTip(
        tr("A column of a folder's summary over the runs, with "
           "control limits"));
    row->addWidget(TrendsBtn);
    row->addSpacing(20);
    layout->addLayout(row);

    // What looked wrong in the opened report, and the code page of reports that are not UTF-8.
    auto* textRow = new QHBoxLayout;
    reportWarningLbl = new QLabel(page);
    reportWarningLbl->setObjectName(QStringLiteral("reportWarningLbl"));
    reportWarningLbl->setWordWrap(true);
    reportWarningLbl->setStyleSheet(QStringLiteral("color: #a04000;"));
    // Shown only when there is something to report; until then its place in the row is given up.
    reportWarningLbl->hide();
    textRow->addWidget(reportWarningLbl, 1);
    textRow->addWidget(
        makeLabel(QStringLiteral("reportCodePageLbl"), tr("Report &code page: "), page));
    reportCodePageBox = new QComboBox(page);
    reportCodePageBox->setObjectName(QStringLiteral("reportCodePageBox"));
    reportCodePageBox->setToolTip(
        tr("Code page of reports that are neither UTF-8 nor UTF-16/32, such as those "
           "written on a Windows PC"));
    for (const std::string& name : commonReportCodePages()) {
        reportCodePageBox->addItem(QString::fromStdString(name));
    }
    const QString current = QString::fromStdString(reportCodePage());
    // The code page in use may be missing from the common ones. It is added then, because
    // setCurrentText() on a box that cannot be edited selects an existing entry and does nothing
    // without a match; the box would go on showing its first entry.
    if (reportCodePageBox->findText(current) < 0) reportCodePageBox->addItem(current);
    reportCodePageBox->setCurrentText(current);
    textRow->addWidget(reportCodePageBox);
    textRow->addSpacing(12);
    textRow->addWidget(
        makeLabel(QStringLiteral("workbookCompressionLbl"), tr("&Workbook compression: "), page));
    workbookCompressionBox = new QComboBox(page);
    workbookCompressionBox->setObjectName(QStringLiteral("workbookCompressionBox"));
    workbookCompressionBox->setToolTip(
        tr("How the saved workbooks are compressed: fast writes several times faster, "
           "small gives files about a sixth smaller"));
    workbookCompressionBox->addItem(tr("fast"));
    workbookCompressionBox->addItem(tr("small"));
    // The index stands for the setting, 0 for fast and 1 for small, so the two entries above have
    // to keep their order. A setting other than Small shows as fast.
    workbookCompressionBox->setCurrentIndex(
        rememberedWorkbookCompression() == Compression::Small ? 1 : 0);
    textRow->addWidget(workbookCompressionBox);
    textRow->addSpacing(20);
    layout->addLayout(textRow);

    wire(openReportBtn, &MainFrm::openReportBtn_Click);
    // Connected to activated, as the recent reports are: the selection made above while the page
    // is built does not count as a choice by the user.
    connect(reportCodePageBox, &QComboBox::activated, this, [this] {
        runHandler(dialogs_, this, [this] { reportCodePageBox_SelectedIndexChanged(); });
    });
    connect(workbookCompressionBox, &QComboBox::activated, this, [this] {
        runHandler(dialogs_, this, [this] { workbookCompressionBox_SelectedIndexChanged(); });
    });
    wire(BatchProcessWndShowBtn, &MainFrm::BatchProcessWndShowBtn_LinkClicked);
    wire(TrendsBtn, &MainFrm::TrendsBtn_LinkClicked);
    return page;
}

// Builds the training page: the two file lists with their buttons, the progress bar laid over
// them, the training settings and the line of results. wireTrainPage() comes last, so that the
// starting values set here do not count as changed inputs.
QWidget* MainFrm::buildTrainPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NNTrainTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(3, 3, 3, 3);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        makeTitle(QStringLiteral("label22"), tr("Training simple neural network"), page));
    titleRow->addSpacing(12);
    NNTrainOpenDatasetBtn =
        makeLink(QStringLiteral("NNTrainOpenDatasetBtn"), tr("or &open dataset"), page);
    titleRow->addWidget(NNTrainOpenDatasetBtn, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    // The listed reports (and the opened one) on their principal components.
    NNTrainShowMapBtn = makeLink(QStringLiteral("NNTrainShowMapBtn"), tr("Show &map"), page);
    // Starts disabled because both lists are empty; updateShowMapLink() runs whenever rows are
    // added or removed.
    NNTrainShowMapBtn->setEnabled(false);
    titleRow->addWidget(NNTrainShowMapBtn, 0, Qt::AlignVCenter);
    titleRow->addSpacing(20);
    layout->addLayout(titleRow);
    layout->addSpacing(12);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->addWidget(
        makeLabel(QStringLiteral("label23"), tr("List with files marked &Positive (P)"), page), 0,
        0);
    grid->addWidget(
        makeLabel(QStringLiteral("label24"), tr("List with files marked Ne&gative (N)"), page), 0,
        1);
    NNTrainPositiveFileList = new QListWidget(page);
    NNTrainPositiveFileList->setObjectName(QStringLiteral("NNTrainPositiveFileList"));
    NNTrainNegativeFileList = new QListWidget(page);
    NNTrainNegativeFileList->setObjectName(QStringLiteral("NNTrainNegativeFileList"));
    for (QListWidget* list : {NNTrainPositiveFileList, NNTrainNegativeFileList}) {
        // Several files can be selected (Shift, Ctrl) and removed at once.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Shortened in the middle, so that files with the same beginning can still be told apart
        // by their ends.
        list->setTextElideMode(Qt::ElideMiddle);
    }
    grid->addWidget(NNTrainPositiveFileList, 1, 0);
    grid->addWidget(NNTrainNegativeFileList, 1, 1);

    // The bar lies across both lists while training runs; it keeps its place when hidden, so
    // that showing it needs no new layout while the window is busy.
    NNTrainProgressBar = new QProgressBar(page);
    NNTrainProgressBar->setObjectName(QStringLiteral("NNTrainProgressBar"));
    QSizePolicy barPolicy = NNTrainProgressBar->sizePolicy();
    // Without this, hiding the bar would free its place and showing it would move the controls
    // around it.
    barPolicy.setRetainSizeWhenHidden(true);
    NNTrainProgressBar->setSizePolicy(barPolicy);
    NNTrainProgressBar->setMinimumHeight(23);
    // Cancel stops the training; the network held before stays.
    NNTrainCancelBtn = makeButton(QStringLiteral("NNTrainCancelBtn"), tr("&Cancel"), page);
    // The button keeps its place for the same reason; otherwise the bar would change its width
    // whenever the button came or went.
    QSizePolicy cancelPolicy = NNTrainCancelBtn->sizePolicy();
    cancelPolicy.setRetainSizeWhenHidden(true);
    NNTrainCancelBtn->setSizePolicy(cancelPolicy);
    NNTrainCancelBtn->hide();
    auto* barBox = new QHBoxLayout;
    barBox->setContentsMargins(12, 0, 12, 0);
    barBox->addWidget(NNTrainProgressBar, 1);
    barBox->addWidget(NNTrainCancelBtn);
    // Row 1 across both columns is the place of the two lists, so the grid lays the bar over them,
    // centred in height, instead of giving it a row of its own.
    grid->addLayout(barBox, 1, 0, 1, 2, Qt::AlignVCenter);
    // Widgets that share a cell are covered by whichever is higher in the stack; raising these two
    // keeps them in front of the lists.
    NNTrainProgressBar->raise();
    NNTrainCancelBtn->raise();
    NNTrainProgressBar->hide();

    // The chained assignments store each button in its member and give it a short local name for
    // the rows below.
    auto* addP = NNTrainAddPositiveReportsBtn =
        makeButton(QStringLiteral("NNTrainAddPositiveReportsBtn"), tr("&Add P file"), page);
    auto* rmP = NNTrainRmPositiveReportsBtn =
        makeButton(QStringLiteral("NNTrainRmPositiveReportsBtn"), tr("&Delete P file"), page);
    auto* addN = NNTrainAddNegativeReportsBtn =
        makeButton(QStringLiteral("NNTrainAddNegativeReportsBtn"), tr("Add N f&ile"), page);
    auto* rmN = NNTrainRmNegativeReportsBtn =
        makeButton(QStringLiteral("NNTrainRmNegativeReportsBtn"), tr("Dele&te N file"), page);
    auto* pButtons = new QHBoxLayout;
    pButtons->setSpacing(6);
    pButtons->addWidget(addP);
    pButtons->addWidget(rmP);
    pButtons->addStretch(1);
    auto* nButtons = new QHBoxLayout;
    nButtons->setSpacing(6);
    nButtons->addWidget(addN);
    nButtons->addWidget(rmN);
    nButtons->addStretch(1);
    grid->addLayout(pButtons, 2, 0);
    grid->addLayout(nButtons, 2, 1);
    // Only the row of the lists takes extra height; the captions and buttons keep theirs.
    grid->setRowStretch(1, 1);
    // The two columns share the width almost equally, 313 to 322.
    grid->setColumnStretch(0, 313);
    grid->setColumnStretch(1, 322);
    layout->addLayout(grid, 1);

    auto* settings = new QHBoxLayout;
    settings->addSpacing(9);
    settings->addWidget(makeLabel(QStringLiteral("label27"), tr("&Epochs:"), page));
    NNTrainEpochsCountBox = new QSpinBox(page);
    NNTrainEpochsCountBox->setObjectName(QStringLiteral("NNTrainEpochsCountBox"));
    // The range has to come before the value: a QSpinBox starts with a maximum of 99, and setting
    // 100 first would leave 99.
    NNTrainEpochsCountBox->setRange(1, 10000);
    NNTrainEpochsCountBox->setValue(100);
    setDesignSize(NNTrainEpochsCountBox, 120, 20);
    settings->addWidget(NNTrainEpochsCountBox);
    settings->addSpacing(40);
    settings->addWidget(makeLabel(QStringLiteral("label28"), tr("&Learning rate:"), page));
    // The default goes through defaultNumberText() with the regional format, as the other decimal
    // defaults of this window do. The box gets no validator here, so code that reads it has to
    // expect text that is not a number.
    NNTrainLearningRateBox = new QLineEdit(defaultNumberText("0.01", regional_), page);
    NNTrainLearningRateBox->setObjectName(QStringLiteral("NNTrainLearningRateBox"));
    setDesignSize(NNTrainLearningRateBox, 100, 20);
    NNTrainLearningRateBox->setMaximumWidth(100);
    settings->addWidget(NNTrainLearningRateBox);
    settings->addSpacing(20);
    NNTrainCrossValidateCheckBox = new QCheckBox(tr("Cross-&validate"), page);
    NNTrainCrossValidateCheckBox->setObjectName(QStringLiteral("NNTrainCrossValidateCheckBox"));
    // Set before wireTrainPage() connects toggled, so that the default does not count as a change.
    NNTrainCrossValidateCheckBox->setChecked(true);
    settings->addWidget(NNTrainCrossValidateCheckBox);
    settings->addStretch(1);
    NNTrainSaveDatasetBtn =
        makeLink(QStringLiteral("NNTrainSaveDatasetBtn"), tr("&Save dataset (NN dataset)"), page);
    // Disabled at the start, when there is no trained network to save.
    NNTrainSaveDatasetBtn->setEnabled(false);
    settings->addWidget(NNTrainSaveDatasetBtn);
    layout->addLayout(settings);
    // How the network reads each report: on a row of its own, so that the page stays narrow.
    auto* inputs = new QHBoxLayout;
    inputs->addSpacing(9);
    inputs->addWidget(makeLabel(QStringLiteral("NNTrainInputsLbl"), tr("Inp&uts:"), page));
    NNTrainInputsBox = new QComboBox(page);
    NNTrainInputsBox->setObjectName(QStringLiteral("NNTrainInputsBox"));
    // The index carries the meaning, whatever the language of the texts: 0 is relative to
    // baseline, 1 is raw readings. A new choice belongs at the end.
    NNTrainInputsBox->addItem(tr("relative to baseline"));
    NNTrainInputsBox->addItem(tr("raw readings"));
    inputs->addWidget(NNTrainInputsBox);
    // Where the network begins: the linear fit (kept as it is when it tells the reports apart;
    // the epochs and learning rate then only serve random starts that follow a fit that does
    // not), or random weights trained for the epochs.
    inputs->addSpacing(20);
    inputs->addWidget(makeLabel(QStringLiteral("NNTrainStartLbl"), tr("Sta&rt:"), page));
    NNTrainStartBox = new QComboBox(page);
    NNTrainStartBox->setObjectName(QStringLiteral("NNTrainStartBox"));
    // Again the index is what counts: 0 starts from the linear fit and is the default, 1 starts
    // from random weights.
    NNTrainStartBox->addItem(tr("from a linear fit"));
    NNTrainStartBox->addItem(tr("from random weights"));
    inputs->addWidget(NNTrainStartBox);
    inputs->addStretch(1);
    layout->addLayout(inputs);

    // The seed and the accuracy lines of the last training.
    NNTrainEvidenceLbl = makeLabel(QStringLiteral("NNTrainEvidenceLbl"), QString(), page);
    // Selectable, so that the seed can be copied. Word wrap keeps a long line from widening the
    // page.
    NNTrainEvidenceLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NNTrainEvidenceLbl->setWordWrap(true);
    layout->addWidget(NNTrainEvidenceLbl);

    wireTrainPage();
    return page;
}

// Connects the training page; called once, as the last step of buildTrainPage(), because a second
// call would make each click run its handler twice.
void MainFrm::wireTrainPage() {
    wire(NNTrainAddPositiveReportsBtn, &MainFrm::NNTrainAddPositiveReportsBtn_Click);
    wire(NNTrainRmPositiveReportsBtn, &MainFrm::NNTrainRmPositiveReportsBtn_Click);
    wire(NNTrainAddNegativeReportsBtn, &MainFrm::NNTrainAddNegativeReportsBtn_Click);
    wire(NNTrainRmNegativeReportsBtn, &MainFrm::NNTrainRmNegativeReportsBtn_Click);
    wire(NNTrainSaveDatasetBtn, &MainFrm::NNTrainSaveDatasetBtn_LinkClicked);
    wire(NNTrainOpenDatasetBtn, &MainFrm::NNTrainOpenDatasetBtn_LinkClicked);
    wire(NNTrainShowMapBtn, &MainFrm::NNTrainShowMapBtn_LinkClicked);
    wire(NNTrainCancelBtn, &MainFrm::NNTrainCancelBtn_Click);
    for (QListWidget* list : {NNTrainPositiveFileList, NNTrainNegativeFileList}) {
        // Watching the list's model catches added files whichever way they come in, by button or
        // by undo, so the code that adds them need not call these two itself.
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] {
            updateShowMapLink();
            trainingInputsChanged();
        });
        // rowsRemoved is sent after the rows are gone, so the calls see the shortened list.
        // QListWidget::clear() resets the model instead and does not send this signal.
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
            updateShowMapLink();
            trainingInputsChanged();
        });
    }
    // What the last training was run with changed: the next Next trains again.
    connect(NNTrainEpochsCountBox, &QSpinBox::valueChanged, this,
            [this] { trainingInputsChanged(); });
    // Sent for each keystroke and also when code sets the text, so half-typed numbers pass through
    // here; the slot just notes the change and is not given the text.
    connect(NNTrainLearningRateBox, &QLineEdit::textChanged, this,
            [this] { trainingInputsChanged(); });
    connect(NNTrainCrossValidateCheckBox, &QCheckBox::toggled, this,
            [this] { trainingInputsChanged(); });
}

// Builds the page with the report's header values, the grid of its readings and the controls that
// work on them. The header is built from a table, so that each value label gets its member
// pointer, object name and starting text in one place.
QWidget* MainFrm::buildReportViewPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("checkReportTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(makeTitle(QStringLiteral("label3"), tr("View report results"), page));

    // Four lines of three caption/value pairs; captions right-aligned against their values.
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(0);
    struct Pair {
        const char* caption;
        const char* captionText;
        // The address of the member pointer, so that the loop below can store the new label in it.
        // An entry that is left out would leave its member unset.
        QLabel** value;
        const char* valueName;
        const char* valueText;
    };
    // The starting texts are shown until a report is opened. They are not marked for translation;
    // the one with a unit is set again after the loop, with the unit translated.
    const Pair pairs[4][3] = {
        {{"label4", QT_TR_NOOP("Date:"), &reportTSLbl, "reportTSLbl", "01/01/1970 00:00:00"},
         {"label5", QT_TR_NOOP("Name:"), &reportNameLbl, "reportNameLbl", "Test 0"},
         {"label14", QT_TR_NOOP("Total profile time:"), &reportTotalProfileTimeValLbl,
          "reportTotalProfileTimeValLbl", "0 sec"}},
        {{"label6", QT_TR_NOOP("BaseLine:"), &reportBaseLineValLbl, "reportBaseLineValLbl", "0"},
         {"label7", QT_TR_NOOP("Absorb:"), &reportAbsorbValLbl, "reportAbsorbValLbl", "0"},
         {"label15", QT_TR_NOOP("Acquired data point per second:"), &reportDataPointPerSecValLbl,
          "reportDataPointPerSecValLbl", "0"}},
        {{"label8", QT_TR_NOOP("Pause:"), &reportPauseValLbl, "reportPauseValLbl", "0"},
         {"label9", QT_TR_NOOP("Desorb:"), &reportDesorbValLbl, "reportDesorbValLbl", "0"},
         {"label16", QT_TR_NOOP("Total data points stored:"), &reportTotalPointsCountValLbl,
          "reportTotalPointsCountValLbl", "0"}},
        {{"label11", QT_TR_NOOP("Flush:"), &reportFlushValLbl, "reportFlushValLbl", "0"},
         {"label12", QT_TR_NOOP("Wait:"), &reportWaitValLbl, "reportWaitValLbl", "0"},
         {"label18", QT_TR_NOOP("Sensors count:"), &reportSensorCountValLbl,
          "reportSensorCountValLbl", "0"}},
    };
    for (int line = 0; line < 4; ++line) {
        for (int pair = 0; pair < 3; ++pair) {
            const Pair& p = pairs[line][pair];
            QLabel* caption = makeLabel(QString::fromLatin1(p.caption), tr(p.captionText), page);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QLabel* value =
                makeLabel(QString::fromLatin1(p.valueName), QString::fromUtf8(p.valueText), page);
            *p.value = value;
            // A pair takes two columns, so the third one (pair 2) has its caption in column 4 and
            // its value in column 5.
            header->addWidget(caption, line, pair * 2);
            header->addWidget(value, line, pair * 2 + 1);
        }
    }
    // The value columns share what is left, so that a long name or date pushes nothing out.
    // The unit as the opened report's time shows it.
    reportTotalProfileTimeValLbl->setText(QStringLiteral("0") + tr(" sec"));
    // Only the odd columns stretch, as they hold the values; the captions keep the width of their
    // texts.
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);
    layout->addLayout(header);

    reportSensorValGridView =
        makeGrid(QStringLiteral("reportSensorValGridView"), sensorValueModel_, false, page);
    layout->addWidget(reportSensorValGridView, 1);

    auto* row = new QHBoxLayout;
    SaveParsedTableBtn = makeButton(QStringLiteral("SaveParsedTableBtn"), tr("&Save table"), page);
    // The button, the box and the link on this row start disabled, since there are no readings to
    // save, normalize or draw yet.
    SaveParsedTableBtn->setEnabled(false);
    row->addWidget(SaveParsedTableBtn);
    row->addSpacing(6);
    reportNormalizeCheckBox = new QCheckBox(tr("N&ormalize sensor values"), page);
    reportNormalizeCheckBox->setObjectName(QStringLiteral("reportNormalizeCheckBox"));
    reportNormalizeCheckBox->setEnabled(false);
    row->addWidget(reportNormalizeCheckBox);
    row->addSpacing(24);
    ShowCurvesBtn = makeLink(QStringLiteral("ShowCurvesBtn"), tr("Show &curves"), page);
    ShowCurvesBtn->setEnabled(false);
    row->addWidget(ShowCurvesBtn);
    row->addStretch(1);
    layout->addLayout(row);

    // The member's name and its handler's differ: SaveParsedTableBtn runs SaveTableBtn_Click. The
    // menu's "Save table" clicks this button while the page is shown.
    wire(SaveParsedTableBtn, &MainFrm::SaveTableBtn_Click);
    wire(ShowCurvesBtn, &MainFrm::ShowCurvesBtn_LinkClicked);
    // Every change of the box, ticked or not, runs the analysis again.
    connect(reportNormalizeCheckBox, &QCheckBox::toggled, this, [this] {
        // toggled is also sent when code changes the box, so code that sets it without wanting a
        // new analysis has to block its signals.
        runHandler(dialogs_, this, [this] { reportNormalizeCheckBox_CheckedChanged(); });
    });
    return page;
}

// Builds the page with the two parameters of the time to stabilize. Its captions get their boxes
// as buddies later, in describeControls(), which finds them as label13 and label17.
QWidget* MainFrm::buildParametersPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("calcParamValTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 0, 0, 0);
    layout->addWidget(makeTitle(QStringLiteral("label10"), tr("Enter a comparable values"), page));

    auto* tableLayoutPanel3 = new QGridLayout;
    tableLayoutPanel3->setObjectName(QStringLiteral("tableLayoutPanel3"));
    // Shares of 10,000,000, that is about 37.5 and 62.5 percent of the width.
    tableLayoutPanel3->setColumnStretch(0, 3754448);
    tableLayoutPanel3->setColumnStretch(1, 6245552);
    tableLayoutPanel3->setRowMinimumHeight(0, 25);
    tableLayoutPanel3->setRowMinimumHeight(1, 26);
    // Rows 2 and 3 hold no controls; their minimum heights just keep space free below the two
    // boxes.
    tableLayoutPanel3->setRowMinimumHeight(2, 26);
    tableLayoutPanel3->setRowMinimumHeight(3, 63);

    QLabel* thresholdLabel =
        makeLabel(QStringLiteral("label13"), tr("Time to stablize - &Threshold:"), page);
    QLabel* countLabel = makeLabel(QStringLiteral("label17"),
                                   tr("Time to stabilize - &Minimum stable count:"), page);
    reportTimeToStabilizeThresholdBox = new QLineEdit(defaultNumberText("1.0", regional_), page);
    reportTimeToStabilizeThresholdBox->setObjectName(
        QStringLiteral("reportTimeToStabilizeThresholdBox"));
    // A whole number has no decimal separator, so unlike the threshold it needs no regional form.
    reportTimeToStabilizeStableCntBox = new QLineEdit(QStringLiteral("5"), page);
    reportTimeToStabilizeStableCntBox->setObjectName(
        QStringLiteral("reportTimeToStabilizeStableCntBox"));
    for (QLineEdit* box : {reportTimeToStabilizeThresholdBox, reportTimeToStabilizeStableCntBox}) {
        setDesignSize(box, 185, 20);
        // Without a maximum the box could grow wider than its design size.
        box->setMaximumWidth(185);
        // Both boxes start disabled; they have their default texts already, so reading them works
        // before they are enabled.
        box->setEnabled(false);
    }
    tableLayoutPanel3->addWidget(thresholdLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    tableLayoutPanel3->addWidget(reportTimeToStabilizeThresholdBox, 0, 1, Qt::AlignLeft);
    tableLayoutPanel3->addWidget(countLabel, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    tableLayoutPanel3->addWidget(reportTimeToStabilizeStableCntBox, 1, 1, Qt::AlignLeft);
    layout->addSpacing(3);
    layout->addLayout(tableLayoutPanel3);
    // Takes the rest of the height, so that the table stays at the top of the page.
    layout->addStretch(1);
    return page;
}

// Builds the page with the calculated features. The grid takes the free height, and the save
// button below it stays disabled until there are results.
QWidget* MainFrm::buildResultsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("resultsTab"));
    auto* tableLayoutPanel4 = new QVBoxLayout(page);
    tableLayoutPanel4->setObjectName(QStringLiteral("tableLayoutPanel4"));
    tableLayoutPanel4->setContentsMargins(3, 3, 3, 0);
    tableLayoutPanel4->addWidget(
        makeTitle(QStringLiteral("label20"), tr("Calculation results"), page));
    // Which report the table belongs to; empty until results are computed.
    resultsReportLbl = makeLabel(QStringLiteral("resultsReportLbl"), QString(), page);
    tableLayoutPanel4->addWidget(resultsReportLbl);
    // Row headers are on here, to match RowHeaders::Numbers of this model.
    reporResultTbl = makeGrid(QStringLiteral("reporResultTbl"), resultsModel_, true, page);
    tableLayoutPanel4->addWidget(reporResultTbl, 1);
    auto* row = new QHBoxLayout;
    SaveResultTblBtn = makeButton(QStringLiteral("SaveResultTblBtn"), tr("&Save to file"), page);
    SaveResultTblBtn->setEnabled(false);
    row->addWidget(SaveResultTblBtn);
    row->addStretch(1);
    // The row is put in a widget because a minimum height can be set on a widget but not on a box
    // layout. setLayout() also makes the button a child of this widget.
    auto* rowBox = new QWidget(page);
    rowBox->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    rowBox->setMinimumHeight(35);
    tableLayoutPanel4->addWidget(rowBox);
    wire(SaveResultTblBtn, &MainFrm::SaveResultTblBtn_Click);
    return page;
}

// Builds the page with the scores, the threshold and the verdict. The score labels start with just
// their captions and the verdict starts empty; the fixed fonts and colours are set here, the
// values come later.
QWidget* MainFrm::buildNetworkResultsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NNResultsTab"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(
        makeTitle(QStringLiteral("label25"), tr("Neural network analysis results"), page));
    NNResultsReportLbl = makeLabel(QStringLiteral("NNResultsReportLbl"), QString(), page);
    layout->addWidget(NNResultsReportLbl);
    layout->addSpacing(8);
    layout->addWidget(makeLabel(QStringLiteral("label26"), tr("Analysis per sensor"), page));

    auto* scores = new QGridLayout;
    scores->setContentsMargins(2, 4, 0, 4);
    scores->setHorizontalSpacing(24);
    NNResultPScoreLbl = makeLabel(QStringLiteral("NNResultPScoreLbl"), tr("P-Score:"), page);
    NNResultNScoreLbl = makeLabel(QStringLiteral("NNResultNScoreLbl"), tr("N-Score:"), page);
    setPointSize(NNResultPScoreLbl, kTitlePointSize100);
    setPointSize(NNResultNScoreLbl, kTitlePointSize100);
    setTextColour(NNResultPScoreLbl, kPositiveScoreColour);
    setTextColour(NNResultNScoreLbl, kNegativeScoreColour);
    scores->addWidget(NNResultPScoreLbl, 0, 0);
    scores->addWidget(NNResultNScoreLbl, 0, 1);
    // The N score starts a fixed distance right of the P score unless the P text needs more.
    scores->setColumnMinimumWidth(0, 251);
    // The empty third column takes the spare width, so that the N score stays beside the P score
    // instead of moving away in a wide window.
    scores->setColumnStretch(2, 1);
    layout->addLayout(scores);

    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(makeLabel(QStringLiteral("label29"), tr("&Threshold:"), page));
    // A line edit without a validator, as for the learning rate: the text has to be checked when
    // it is read.
    NNReportThresholdBox = new QLineEdit(defaultNumberText("0.5", regional_), page);
    NNReportThresholdBox->setObjectName(QStringLiteral("NNReportThresholdBox"));
    setDesignSize(NNReportThresholdBox, 95, 20);
    NNReportThresholdBox->setMaximumWidth(95);
    thresholdRow->addWidget(NNReportThresholdBox);
    thresholdRow->addStretch(1);
    layout->addLayout(thresholdRow);

    NNResultTotalScoreLbl = makeLabel(QStringLiteral("NNResultTotalScoreLbl"), QString(), page);
    setPointSize(NNResultTotalScoreLbl, kVerdictPointSize100);
    // A starting colour only: the label is empty at first, so nothing shows in it until a verdict
    // is set.
    setTextColour(NNResultTotalScoreLbl, kNegativeVerdictColour);
    NNResultTotalScoreLbl->setWordWrap(true);
    layout->addSpacing(6);
    layout->addWidget(NNResultTotalScoreLbl);
    layout->addStretch(1);

    // The verdict as one page to file, on the paper chosen beside the button.
    auto* pdfRow = new QHBoxLayout;
    // Made without makeButton(), so that the longer caption gets its natural width instead of the
    // 75 by 23 design size.
    NNResultsPdfBtn = new QPushButton(tr("&Print / Export PDF"), page);
    NNResultsPdfBtn->setObjectName(QStringLiteral("NNResultsPdfBtn"));
    NNResultsPaperBox = new QComboBox(page);
    NNResultsPaperBox->setObjectName(QStringLiteral("NNResultsPaperBox"));
    NNResultsPaperBox->addItems({QStringLiteral("A4"), tr("Letter")});
    // Index 1 is Letter and 0 is A4, in the order of the entries above; a local paper other than
    // Letter selects A4.
    NNResultsPaperBox->setCurrentIndex(localPaper() == Paper::Letter ? 1 : 0);
    pdfRow->addWidget(NNResultsPdfBtn);
    pdfRow->addWidget(NNResultsPaperBox);
    pdfRow->addStretch(1);
    layout->addLayout(pdfRow);
    wire(NNResultsPdfBtn, &MainFrm::NNResultsPdfBtn_Click);
    return page;
}

}  // namespace orvane::ui
