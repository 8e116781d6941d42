#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <string>

// Helpers shared by the window tests: report fixtures, a workbook reader, standard output
// capture and a message handler that turns Qt warnings into test failures.
namespace orvane::test {

// A device report written by the tests. Readings and humidity are written as the number text of
// the values given, so a table cell shows the same text as the file.
struct ReportSpec {
    std::string date = "12/03/2024";
    std::string time = "11:41:00";
    std::string name = "Test 1";
    int baseline = 10, absorb = 20, pause = 5, desorb = 20, flush = 10, wait = 5;
    int totalProfileTime = 70;
    int pointsPerSecond = 2;  // 0 leaves the header line out
    int pointsStored = 140;
    int sensors = 8;
    int points = 30;  // 0: a "Data Points" line without data points
    bool dataPointsLine = true;
    // Reading of a sensor at a data point (counted from 0), and the humidity of a data point.
    std::function<double(int point, int sensor)> reading;
    std::function<double(int point)> humidity;
};

// The reading of the default report: a different smooth curve per sensor, four decimals.
double defaultReading(int point, int sensor);
double defaultHumidity(int point);

// Writes the report and returns its path.
QString writeReport(const QString& path, const ReportSpec& spec = {});

// The text of a reading or humidity as the file holds it (and as the sensor columns show it).
QString numberCell(double value);

struct Workbook {
    QStringList sheets;
    QList<QVariantList> rows;  // of the first sheet
    QString error;             // when the file could not be read
};

// Reads an .xlsx file with the independent reader (openpyxl, through ORVANE_PYTHON).
Workbook readWorkbook(const QString& path);

// Whether a workbook cell holds what a table cell's text says (numbers compared as numbers,
// the table text read with `decimalSeparator`).
bool cellMatches(const QVariant& cell, const QString& text, QChar decimalSeparator = '.');

// Redirects the process's standard output into a file until text() is called or the object ends.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Ends the capture (once) and returns what was written.
    QString text();

  private:
    int savedFd_ = -1;
    std::string path_;
    QString text_;
    bool done_ = false;
};

// While it lives, every Qt warning or critical message fails the running test, except those
// that contain one of `allowed`.
class WarningsAsFailures {
  public:
    explicit WarningsAsFailures(QStringList allowed = {});
    ~WarningsAsFailures();
    WarningsAsFailures(const WarningsAsFailures&) = delete;
    WarningsAsFailures& operator=(const WarningsAsFailures&) = delete;
};

// Drops the offscreen platform's notes about window features it does not have (size hints,
// raising), which say nothing about the code under test; every other message goes on as before.
void quietOffscreenNotes();

}  // namespace orvane::test
