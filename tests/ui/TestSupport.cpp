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

double defaultReading(int point, int sensor) {
    const double v = 0.5 + 0.05 * sensor + 0.2 * std::sin(0.21 * point + 0.7 * sensor) +
                     0.001 * ((point * 7 + sensor * 3) % 11);
    return std::round(v * 10000.0) / 10000.0;
}

double defaultHumidity(int point) { return 40.2 + 0.5 * point; }

QString numberCell(double value) { return QString::fromStdString(orvane::numberText(value)); }

QString writeReport(const QString& path, const ReportSpec& spec) {
    QString text;
    const auto line = [&text](const QString& l) { text += l + QLatin1Char('\n'); };
    line(QStringLiteral("Date=%1").arg(QString::fromStdString(spec.date)));
    line(QStringLiteral("Time=%1").arg(QString::fromStdString(spec.time)));
    line(QStringLiteral("Name of the experiment = %1").arg(QString::fromStdString(spec.name)));
    line(QStringLiteral("Repeat No.=1"));
    line(QStringLiteral("BaseLine=%1").arg(spec.baseline));
    line(QStringLiteral("Absorb=%1").arg(spec.absorb));
    line(QStringLiteral("Pause=%1").arg(spec.pause));
    line(QStringLiteral("Desorb=%1").arg(spec.desorb));
    line(QStringLiteral("Flush=%1").arg(spec.flush));
    line(QStringLiteral("Wait=%1").arg(spec.wait));
    line(QStringLiteral("Total Profile Time=%1").arg(spec.totalProfileTime));
    if (spec.pointsPerSecond != 0)
        line(QStringLiteral("Acquired data point per second=%1").arg(spec.pointsPerSecond));
    line(QStringLiteral("Total data point stored=%1").arg(spec.pointsStored));
    if (spec.dataPointsLine) {
        QString caption = QStringLiteral("Data Points");
        for (int s = 0; s < spec.sensors; ++s) caption += QStringLiteral("\tS%1").arg(s + 1);
        line(caption);
        for (int p = 0; p < spec.points; ++p) {
            QString row = QString::number(p + 1);
            for (int s = 0; s < spec.sensors; ++s) {
                row += QLatin1Char('\t') +
                       numberCell(spec.reading ? spec.reading(p, s) : defaultReading(p, s));
            }
            row += QLatin1Char('\t') +
                   numberCell(spec.humidity ? spec.humidity(p) : defaultHumidity(p));
            line(row);
        }
        line(QStringLiteral("End of iteration."));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write the test report %s", qPrintable(path));
    }
    file.write(text.toUtf8());
    return path;
}

Workbook readWorkbook(const QString& path) {
    Workbook book;
    QProcess python;
    python.start(QStringLiteral(ORVANE_PYTHON), {QStringLiteral(ORVANE_XLSX_READER), path});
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
    return book;
}

bool cellMatches(const QVariant& cell, const QString& text, QChar decimalSeparator) {
    if (cell.isNull()) return text.isEmpty();
    if (cell.typeId() == QMetaType::QString) return cell.toString() == text;
    QString plain = text;
    if (decimalSeparator != QLatin1Char('.')) plain.replace(decimalSeparator, QLatin1Char('.'));
    const std::string s = plain.toStdString();
    double expected = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), expected);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    return cell.toDouble() == expected;
}

StdoutCapture::StdoutCapture() {
    std::cout.flush();
    std::fflush(stdout);
    char name[] = "/tmp/orvane-stdout-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) qFatal("cannot create a file for standard output");
    path_ = name;
    savedFd_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

StdoutCapture::~StdoutCapture() { text(); }

QString StdoutCapture::text() {
    if (!done_) {
        done_ = true;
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

namespace {

bool isOffscreenNote(const QString& message) {
    return message.startsWith(QStringLiteral("This plugin does not support"));
}

std::mutex handlerMutex;
QStringList allowedWarnings;
QtMessageHandler previousHandler = nullptr;

void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        bool allowed = isOffscreenNote(message);
        for (const QString& a : allowedWarnings) allowed = allowed || message.contains(a);
        if (!allowed) {
            const QByteArray text = "Qt warning: " + message.toUtf8();
            QTest::qFail(text.constData(), context.file ? context.file : __FILE__,
                         context.file ? context.line : __LINE__);
            return;
        }
    }
    if (previousHandler) previousHandler(type, context, message);
}

QtMessageHandler beforeQuiet = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isOffscreenNote(message)) return;
    if (beforeQuiet) beforeQuiet(type, context, message);
}

}  // namespace

void quietOffscreenNotes() { beforeQuiet = qInstallMessageHandler(quietHandler); }

WarningsAsFailures::WarningsAsFailures(QStringList allowed) {
    std::lock_guard lock(handlerMutex);
    allowedWarnings = std::move(allowed);
    previousHandler = qInstallMessageHandler(failOnWarning);
}

WarningsAsFailures::~WarningsAsFailures() {
    std::lock_guard lock(handlerMutex);
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    allowedWarnings.clear();
}

}  // namespace orvane::test
