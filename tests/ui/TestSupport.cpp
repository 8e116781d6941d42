/*
 * Writes report fixtures, reads workbooks back through a separate Python process and captures
 * standard output. Fixture values pass through the table's number formatting before they are
 * written, so a test can compare file, table and workbook without rounding differences. A fixture
 * that cannot be created ends the process with qFatal, while an unreadable workbook comes back
 * with its error text filled in.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "table/NumberText.h"

namespace orvane::test {

QString numberCell(double value) { return QString::fromStdString(orvane::numberText(value)); }

namespace {

// The value that the table's number text of `value` reads back as.
double throughNumberText(double value) {
    const std::string text = orvane::numberText(value);
    // Starts as the value itself, because from_chars leaves it untouched when the text does not
    // parse.
    double back = value;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
}

}  // namespace

QString writeReport(const QString& path, const ReportContent& content) {
    ReportContent rounded = content;
    // Calls the function in content, not the one in rounded, which is this lambda and would call
    // itself without end.
    rounded.reading = [&content](int p, int s) {
        return throughNumberText(content.reading ? content.reading(p, s) : defaultReading(p, s));
    };
    rounded.humidity = [&content](int p) {
        return throughNumberText(content.humidity ? content.humidity(p) : defaultHumidity(p));
    };
    const std::string text = reportText(rounded);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write the test report %s", qPrintable(path));
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

Workbook readWorkbook(const QString& path) {
    Workbook book;
    QProcess python;
    python.start(QStringLiteral(ORVANE_PYTHON),
                 {QStringLiteral(ORVANE_XLSX_READER), QStringLiteral("--json"), path});
    // False from the wait covers both a reader that did not start and one still running after 60
    // seconds.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        book.error = QString::fromUtf8(python.readAllStandardError());
        if (book.error.isEmpty()) book.error = QStringLiteral("the workbook reader did not finish");
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& name : root.value(QStringLiteral("sheets")).toArray())
        book.sheets << name.toString();
    for (const QJsonValue& row : root.value(QStringLiteral("rows")).toArray())
        book.rows << row.toArray().toVariantList();
    book.properties = root.value(QStringLiteral("properties")).toObject().toVariantMap();
    book.print = root.value(QStringLiteral("print")).toObject().toVariantMap();
    return book;
}

bool cellMatches(const QVariant& cell, const QString& text, QChar decimalSeparator) {
    if (cell.isNull()) return text.isEmpty();
    if (cell.typeId() == QMetaType::QString) return cell.toString() == text;
    QString plain = text;
    // from_chars knows only the point, so "3,5" has to become "3.5" first.
    if (decimalSeparator != QLatin1Char('.')) plain.replace(decimalSeparator, QLatin1Char('.'));
    const std::string s = plain.toStdString();
    double expected = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), expected);
    // The whole text must be a number: "12 x" stops at the space and does not match.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    return cell.toDouble() == expected;
}

StdoutCapture::StdoutCapture() {
    // Output still buffered from before the capture must reach the real standard output, not the
    // file.
    std::cout.flush();
    std::fflush(stdout);
    char name[] = "/tmp/orvane-stdout-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) qFatal("cannot create a file for standard output");
    path_ = name;
    savedFd_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    // Standard output now refers to the same open file, so this descriptor is no longer needed.
    close(fd);
}

StdoutCapture::~StdoutCapture() { text(); }

QString StdoutCapture::text() {
    if (!done_) {
        // The destructor calls text() again; without this flag it would restore from a descriptor
        // already closed.
        done_ = true;
        // Flushed before the descriptor is switched back, or the last buffered output would miss
        // the file.
        std::cout.flush();
        std::fflush(stdout);
        dup2(savedFd_, STDOUT_FILENO);
        close(savedFd_);
        QFile file(QString::fromStdString(path_));
        if (file.open(QIODevice::ReadOnly)) text_ = QString::fromUtf8(file.readAll());
        file.remove();
    }
    return text_;
}

}  // namespace orvane::test
