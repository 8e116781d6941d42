#pragma once

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QListWidget>
#include <QObject>
#include <QPalette>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "table/DataTable.h"
#include "table/RegionalFormat.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"

// What the main window tests share: the page numbers, a weights file writer, table and colour
// readers, the window fixture and a test object base holding the temporary folder.
namespace orvane::test::mainfrm {

using orvane::RegionalFormat;
using orvane::test::numberCell;
using orvane::test::ReportContent;
using orvane::test::writeReport;
using orvane::ui::LinkLabel;
using orvane::ui::MainFrm;
using orvane::ui::ScriptedDialogs;

enum Page { OpenFile = 0, Train = 1, View = 2, Params = 3, Results = 4, NetworkResults = 5 };

// A weights file for a network of `sensors` x `points` with five hidden neurons: the given
// normalisation values, small input and hidden weights, and an output neuron of zeros, so that
// every finite sample scores exactly 0.5.
inline QString writeWeights(const QString& path, int sensors, int points, double mean,
                            double stddev) {
    QString text;
    const auto line = [&text](int count, double value) {
        for (int i = 0; i < count; ++i) text += numberCell(value) + QLatin1Char(' ');
        text += QStringLiteral("\r\n");
    };
    line(sensors, mean);
    line(sensors, stddev);
    for (int s = 0; s < sensors; ++s) line(points + 1, 0.01);
    for (int h = 0; h < 5; ++h) line(sensors + 1, 0.1);
    line(6, 0.0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write weights");
    file.write(text.toUtf8());
    return path;
}

// The message of a refused number box under `regional`: its own first line, then which decimal
// separator this computer uses.
inline QString refusedNumber(const QString& message,
                             const RegionalFormat& regional = RegionalFormat::decimalComma()) {
    return message + QLatin1Char('\n') + QString::fromStdString(regional.decimalSeparatorNote());
}

inline QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

inline QStringList columnNames(const orvane::DataTable& t) {
    QStringList names;
    for (const std::string& n : t.columnNames()) names << QString::fromStdString(n);
    return names;
}

inline QString cell(const orvane::DataTable& t, std::size_t r, std::size_t c) {
    return QString::fromStdString(std::string(t.cell(r, c)));
}

// The seed of the windows' trainings: one with which the training reports of these tests are
// told apart, so that no warning about a bad start comes up.
inline constexpr std::uint32_t kTrainingSeed = 1;

// One window with scripted dialogs, shown offscreen.
struct Fixture {
    explicit Fixture(const RegionalFormat& regional = RegionalFormat::decimalComma())
        : window(std::make_unique<MainFrm>(dialogs, regional)) {
        window->setTrainingSeed(kTrainingSeed);
        window->show();
    }

    template <class T>
    T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QTabWidget* tabs() const { return child<QTabWidget>("tabControl1"); }
    int page() const { return tabs()->currentIndex(); }
    void select(int p) { tabs()->setCurrentIndex(p); }
    void click(const char* name) {
        QWidget* w = child<QWidget>(name);
        if (w == nullptr) qFatal("no control %s", name);
        // Clicked on the page it belongs to, as the user would.
        for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
            const int index = tabs()->indexOf(p);
            if (index >= 0) {
                select(index);
                break;
            }
        }
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    void next() { click("nextBtn"); }
    // Trains on one Positive and one Negative report, in lists holding only them.
    void train(const QString& positive, const QString& negative) {
        child<QListWidget>("NNTrainPositiveFileList")->clear();
        child<QListWidget>("NNTrainNegativeFileList")->clear();
        dialogs.fileAnswers.push_back({positive});
        click("NNTrainAddPositiveReportsBtn");
        dialogs.fileAnswers.push_back({negative});
        click("NNTrainAddNegativeReportsBtn");
        orvane::test::StdoutCapture quiet;
        select(Train);
        next();
    }
    void open(const QString& path) {
        dialogs.fileAnswers.push_back({path});
        click("openReportBtn");
    }
    void setTicks(const QList<int>& ticked) {
        auto* list = child<QListWidget>("SensorSelectListBox");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Loads a weights file through "or open dataset" (needs an opened report).
    void loadNetwork(const QString& path) {
        dialogs.fileAnswers.push_back({path});
        click("NNTrainOpenDatasetBtn");
    }
    // The one warning that a weights file without its model card gives.
    bool onlyUncheckedSensorsWarning() const {
        return dialogs.messages.size() == 1 &&
               dialogs.messages.front().caption == QStringLiteral("Warning") &&
               dialogs.messages.front().text.contains(QStringLiteral("cannot be checked"));
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : dialogs.messages) texts << m.text;
        return texts;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<MainFrm> window;
};

// The base of each main window test object: a temporary folder for the reports and weights files
// of the tests, and training through the window.
class MainFrmTestBase : public QObject {
  protected:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString report(const QString& name, const ReportContent& content = {}) const {
        return writeReport(path(name), content);
    }
    // Trains through the window with one Positive and one Negative report of the default shape.
    void train(Fixture& f) {
        ReportContent positive;
        // Higher after the BaseLine phase (its first 20 data points), so that the
        // reports differ in their level and in their readings relative to the baseline.
        positive.reading = [](int p, int s) {
            return orvane::test::defaultReading(p, s) * (p < 20 ? 1.0 : 1.5);
        };
        const QString p = report(QStringLiteral("train-p.txt"), positive);
        const QString n = report(QStringLiteral("train-n.txt"));
        f.dialogs.fileAnswers.push_back({p});
        f.click("NNTrainAddPositiveReportsBtn");
        f.dialogs.fileAnswers.push_back({n});
        f.click("NNTrainAddNegativeReportsBtn");
        f.select(Train);
        f.next();
    }
    // For initTestCase.
    void prepare() {
        orvane::test::failOnQtWarnings();
        QVERIFY(dir_.isValid());
        // The remembered folder and recent reports go to this run's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir_.filePath("settings"));
    }
};

}  // namespace orvane::test::mainfrm
