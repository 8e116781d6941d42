// Drives the main window and the batch window through the workflow of the user guide and saves
// a PNG of each step:
//
//   orvane-screenshots OUT_DIR REPORT --positive P.txt... --negative N.txt... [--folder DIR]
//                      [--results DIR] [--large LARGE.txt]
//
// OUT_DIR receives open-report.png, report-view.png, chart.png, training.png, map.png,
// results.png, network-results.png, german-threshold.png (the network results under German
// settings with a threshold typed with a point), with --folder batch.png (a run over DIR into the
// folder --results, else into a temporary one) and with
// --large large-report.png (a large report under German settings, scrolled to its end). Dialogs
// are answered by script; numbers use a decimal point (or the German settings, fixed here) so
// that the pictures do not depend on the machine's settings.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "table/RegionalFormat.h"
#include "ui/Application.h"
#include "ui/BatchProcessForm.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"
#include "ui/RegionalSettings.h"
#include "ui/Translation.h"
#include "ui/chart/CurveChartWindow.h"
#include "ui/chart/MapChartWindow.h"

namespace {

using orvane::ui::ScriptedDialogs;

struct Args {
    QString out, report, folder, results, large;
    QStringList positive, negative;
};

bool parse(const QStringList& argv, Args& args) {
    QStringList* list = nullptr;
    QStringList plain;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& a = argv[i];
        if (a == QLatin1String("--positive")) {
            list = &args.positive;
        } else if (a == QLatin1String("--negative")) {
            list = &args.negative;
        } else if (a == QLatin1String("--folder") && i + 1 < argv.size()) {
            args.folder = argv[++i];
            list = nullptr;
        } else if (a == QLatin1String("--results") && i + 1 < argv.size()) {
            args.results = QFileInfo(argv[++i]).absoluteFilePath();
            list = nullptr;
        } else if (a == QLatin1String("--large") && i + 1 < argv.size()) {
            args.large = QFileInfo(argv[++i]).absoluteFilePath();
            list = nullptr;
        } else if (list != nullptr) {
            *list << a;
        } else {
            plain << a;
        }
    }
    if (plain.size() != 2 || args.positive.isEmpty() || args.negative.isEmpty()) return false;
    args.out = plain[0];
    // Whole paths, as a file dialog gives them.
    args.report = QFileInfo(plain[1]).absoluteFilePath();
    for (QStringList* files : {&args.positive, &args.negative})
        for (QString& f : *files) f = QFileInfo(f).absoluteFilePath();
    if (!args.folder.isEmpty()) args.folder = QFileInfo(args.folder).absoluteFilePath();
    return true;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

bool save(QWidget* w, const QString& path) {
    settle();
    const bool ok = w->grab().save(path, "PNG");
    std::cout << (ok ? "wrote " : "could not write ") << path.toStdString() << std::endl;
    return ok;
}

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr) {
        std::cerr << "no control " << name << std::endl;
        std::exit(1);
    }
    return c;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

}  // namespace

int main(int argc, char** argv) {
    orvane::ui::Application app(argc, argv);
    // In the language of the locale, as the window program is (the script asks for English).
    orvane::ui::installTranslations(app, QLocale::system(), orvane::ui::translationFolder());
    Args args;
    if (!parse(app.arguments(), args)) {
        std::cerr << "usage: orvane-screenshots OUT_DIR REPORT --positive P.txt... --negative "
                     "N.txt... [--folder DIR] [--results DIR] [--large LARGE.txt]"
                  << std::endl;
        return 2;
    }
    QDir().mkpath(args.out);
    const QDir out(args.out);

    ScriptedDialogs dialogs;
    app.setDialogs(&dialogs);
    orvane::ui::MainFrm window(dialogs, orvane::RegionalFormat::invariant());
    window.setTrainingSeed(1);  // the same pictures on every run
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::cerr << "the window was not shown" << std::endl;
        return 1;
    }
    auto* tabs = child<QTabWidget>(&window, "tabControl1");
    auto* next = child<QPushButton>(&window, "nextBtn");
    bool ok = true;

    // Open the report; the training lists get the marked reports.
    dialogs.fileAnswers.push_back({args.report});
    click(child<QPushButton>(&window, "openReportBtn"));
    ok = save(&window, out.filePath(QStringLiteral("open-report.png"))) && ok;
    dialogs.fileAnswers.push_back(args.positive);
    tabs->setCurrentIndex(1);
    click(child<QPushButton>(&window, "NNTrainAddPositiveReportsBtn"));
    dialogs.fileAnswers.push_back(args.negative);
    click(child<QPushButton>(&window, "NNTrainAddNegativeReportsBtn"));

    // Train (Next on the training page): the page then shows the seed and the accuracy lines.
    click(next);
    tabs->setCurrentIndex(1);
    ok = save(&window, out.filePath(QStringLiteral("training.png"))) && ok;

    // The map of the training reports and the opened one, in its own window.
    click(child<QWidget>(&window, "NNTrainShowMapBtn"));
    settle();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* map = qobject_cast<orvane::ui::MapChartWindow*>(top)) {
            map->resize(900, 640);
            settle();
            ok = save(map, out.filePath(QStringLiteral("map.png"))) && ok;
            map->close();
        }
    }
    tabs->setCurrentIndex(2);
    ok = save(&window, out.filePath(QStringLiteral("report-view.png"))) && ok;

    // The curves of the shown report, in their own window.
    click(child<QWidget>(&window, "ShowCurvesBtn"));
    settle();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* chart = qobject_cast<orvane::ui::CurveChartWindow*>(top)) {
            chart->resize(1000, 600);
            ok = save(chart, out.filePath(QStringLiteral("chart.png"))) && ok;
            chart->close();
        }
    }

    // Parameters, then the results.
    click(next);
    click(next);
    ok = save(&window, out.filePath(QStringLiteral("results.png"))) && ok;

    // Network results: Next moves there, Next again classifies.
    click(next);
    click(next);
    ok = save(&window, out.filePath(QStringLiteral("network-results.png"))) && ok;

    // The same network under German settings: a threshold typed with a point is refused.
    QTemporaryDir scratch;
    const QString weights = scratch.filePath(QStringLiteral("network.nn"));
    dialogs.saveAnswers.push_back(weights);
    tabs->setCurrentIndex(1);
    click(child<QWidget>(&window, "NNTrainSaveDatasetBtn"));
    settle();
    const orvane::RegionalFormat german =
        orvane::ui::regionalFormatFromLocale(QLocale(QLocale::German, QLocale::Germany));
    {
        orvane::ui::MainFrm de(dialogs, german);
        de.show();
        if (!QTest::qWaitForWindowExposed(&de)) std::cerr << "no German window" << std::endl;
        dialogs.fileAnswers.push_back({args.report});
        click(child<QPushButton>(&de, "openReportBtn"));
        dialogs.fileAnswers.push_back({weights});
        auto* deTabs = child<QTabWidget>(&de, "tabControl1");
        deTabs->setCurrentIndex(1);
        click(child<QWidget>(&de, "NNTrainOpenDatasetBtn"));
        child<QLineEdit>(&de, "NNReportThresholdBox")->setText(QStringLiteral("0.3"));
        click(child<QPushButton>(&de, "nextBtn"));
        ok = save(&de, out.filePath(QStringLiteral("german-threshold.png"))) && ok;

        if (!args.large.isEmpty()) {
            // 200,000 data points: the grid's columns fit their widest values at the end.
            dialogs.fileAnswers.push_back({args.large});
            click(child<QPushButton>(&de, "openReportBtn"));
            deTabs->setCurrentIndex(2);
            child<QTableView>(&de, "reportSensorValGridView")->scrollToBottom();
            ok = save(&de, out.filePath(QStringLiteral("large-report.png"))) && ok;
        }
    }

    if (!args.folder.isEmpty()) {
        QTemporaryDir temporaryResults;
        const QString results = args.results.isEmpty() ? temporaryResults.path() : args.results;
        QDir().mkpath(results);
        dialogs.folderAnswers = {args.folder, results};
        orvane::ui::BatchProcessForm batch(dialogs, orvane::RegionalFormat::invariant(), &window);
        batch.show();
        if (!QTest::qWaitForWindowExposed(&batch))
            std::cerr << "the batch window was not shown" << std::endl;
        click(child<QWidget>(&batch, "OpenInputDirBtn"));
        click(child<QWidget>(&batch, "OpenOutputDirBtn"));
        click(child<QPushButton>(&batch, "ProcessBtn"));
        ok = save(&batch, out.filePath(QStringLiteral("batch.png"))) && ok;
    }

    // The batch run's closing message is the only one expected.
    bool unexpected = false;
    for (const auto& m : dialogs.messages) {
        std::cerr << "message shown: " << m.text.toStdString() << std::endl;
        unexpected = unexpected || m.icon != ScriptedDialogs::Icon::Information;
    }
    return ok && !unexpected ? 0 : 1;
}
