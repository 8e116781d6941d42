#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <string>

#include "QtWarnings.h"
#include "support/Reports.h"

// Helpers shared by the window tests: report fixtures, a workbook reader, standard output
// capture and a message handler that turns Qt warnings into test failures.
namespace orvane::test {

// Writes the report and returns its path. Readings and humidity are written as the table's number
// text of the values given, so that a table cell shows the same text as the file.
QString writeReport(const QString& path, const ReportContent& content = {});

// The text of a reading or humidity as the file holds it (and as the sensor columns show it).
QString numberCell(double value);

struct Workbook {
    QStringList sheets;
    QList<QVariantList> rows;  // of the first sheet
    QVariantMap properties;    // title, subject, comments
    QVariantMap print;         // orientation, fitToWidth, titleRows, footer ("left|centre|right")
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

}  // namespace orvane::test
