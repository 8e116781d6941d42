// Speed of the window with large tables, offscreen:
//
//   bench_ui [POINTS] [SENSORS]          default: 200000 data points, 8 sensors
//
// 1. the table model: binding a sensor-values table of POINTS rows to a grid, sizing its
//    columns and painting it, then scrolling to the end and painting again;
// 2. the main window: opening a report of POINTS data points (two reads, the table, the grid)
//    and computing its results table through "Next".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "table/DataTable.h"
#include "table/NumberText.h"
#include "ui/DataTableModel.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"

namespace {

// Takes nanoseconds and divides, as elapsed() would give whole milliseconds only. The timer must
// have been started.
double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

std::string fixed(double v, int digits) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits).ptr;
    return std::string(buf, end);
}

void report(const char* what, double milliseconds) {
    std::cout << what << fixed(milliseconds, 1) << " ms" << std::endl;
}

// A slow wave around a level that rises by 0.1 per sensor, rounded to five decimals by scaling
// with 1e5 and back. Point 0 of sensor 1 is 1.6 + 0.3 * sin(1) = 1.852441..., which becomes
// 1.85244. The grid table and the report file both take their readings from here, so they hold the
// same values.
double reading(long point, int sensor) {
    return std::round((1.5 + 0.1 * sensor + 0.3 * std::sin(0.01 * point + sensor)) * 1e5) / 1e5;
}

// The column order fixes the cell indexes: ID at 0, sensor s at s + 1, humidity at sensors + 1.
// With 8 sensors that makes 10 columns.
orvane::DataTable sensorTable(long points, int sensors) {
    orvane::DataTable t("sensor-values");
    t.addColumn("ID");
    for (int s = 0; s < sensors; ++s) t.addColumn("Sensor-" + std::to_string(s));
    t.addColumn("Humidity");
    for (long p = 0; p < points; ++p) {
        auto row = t.newRow();
        row.set(0, orvane::integerText(p + 1));
        for (int s = 0; s < sensors; ++s)
            row.set(std::size_t(s) + 1, orvane::numberText(reading(p, s)));
        // Stored through setNumber, unlike the other cells, which are set as text, so the grid has
        // both kinds to show. The values climb from 45 to 45.999 and start again every 1000 rows.
        row.setNumber(std::size_t(sensors) + 1, 45.0 + 0.001 * double(p % 1000));
        t.addRow(row);
    }
    return t;
}

// Builds the whole report in memory and writes it in one go. The stored total in the header is the
// number of data lines that follow, and the tab-separated lines match the caption: number, one
// reading per sensor, then a constant humidity.
void writeReportFile(const QString& path, long points, int sensors) {
    std::string text =
        "Date=28/06/2024\nTime=11:41:00\nName of the experiment=Bench\nRepeat No.=1\n"
        "BaseLine=30\nAbsorb=60\nPause=15\nDesorb=60\nFlush=30\nWait=15\n"
        "Total Profile Time=210\nAcquired data point per second=2\nTotal data point stored=" +
        std::to_string(points) + "\nData Points";
    for (int s = 0; s < sensors; ++s) text += "\tS" + std::to_string(s + 1);
    text += '\n';
    for (long p = 0; p < points; ++p) {
        text += std::to_string(p + 1);
        for (int s = 0; s < sensors; ++s) {
            text += '\t';
            orvane::appendNumberText(text, reading(p, s));
        }
        text += "\t45.2\n";
    }
    text += "End of iteration.\n";
    QFile f(path);
    // Without the file there is nothing for the window to open, so the program ends here with
    // status 1.
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    // The QFile destructor flushes and closes the file on return, so main can read its size and
    // open it right away.
    f.write(text.data(), static_cast<qint64>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, which loads the platform plugin when constructed. A platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long points = argc > 1 ? std::atol(argv[1]) : 200000;
    const int sensors = argc > 2 ? std::atoi(argv[2]) : 8;
    std::cout << "bench_ui: " << points << " data points, " << sensors << " sensors" << std::endl;

    {
        // Declared before the model and the view, and so destroyed after them: the model is bound
        // to this table by address.
        orvane::DataTable table = sensorTable(points, sensors);
        orvane::ui::DataTableModel model;
        QTableView view;
        view.setModel(&model);
        // With wrapping off and fixed row heights, the rows are not measured by their content, so
        // the timing covers the columns and the painting.
        view.setWordWrap(false);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.resize(680, 300);
        // Shown while the model is still unbound and before the timer starts, so creating the
        // window is not counted in the first figure.
        view.show();
        QCoreApplication::processEvents();

        QElapsedTimer t;
        t.start();
        model.bind(&table);
        view.resizeColumnsToContents();
        view.repaint();
        report("grid: bind, size columns and paint:   ", ms(t));
        t.restart();
        view.scrollToBottom();
        view.repaint();
        report("grid: scroll to the end and paint:    ", ms(t));
        t.restart();
        // The rows are removed from the table directly, behind the model's back, so the change has
        // to stand between beginChange and endChange for the model to take part in it.
        model.beginChange();
        table.clearRows();
        model.endChange();
        view.repaint();
        report("grid: empty the table and paint:      ", ms(t));
    }

    // Lives until main returns and then deletes the folder with the report in it. The window is
    // declared later, so it is gone by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    writeReportFile(path, points, sensors);
    std::cout << "report file: " << QFile(path).size() << " bytes" << std::endl;

    orvane::ui::ScriptedDialogs dialogs;
    orvane::ui::MainFrm window(dialogs, orvane::RegionalFormat::invariant());
    window.show();
    QCoreApplication::processEvents();
    // Found by object name, so renaming either widget in the window would make these null.
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    auto* next = window.findChild<QPushButton*>(QStringLiteral("nextBtn"));

    QElapsedTimer t;
    t.start();
    window.openReportFile(path);
    tabs->setCurrentIndex(2);
    window.repaint();
    report("window: open the report and show it: ", ms(t));
    // Switching the tab comes before the restart of the timer, so only the click and the painting
    // are measured.
    tabs->setCurrentIndex(3);
    t.restart();
    // click() emits the button's signal at once, as a user's click would, so slots connected
    // directly finish within the timed part.
    next->click();
    window.repaint();
    report("window: compute and show the results: ", ms(t));
    // A message means that a step did not run as expected and its time may mean nothing, so the
    // program fails although the figures are already printed.
    if (!dialogs.messages.empty()) {
        std::cerr << "unexpected message: " << dialogs.messages.front().text.toStdString()
                  << std::endl;
        return 1;
    }
    return 0;
}
