#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <iostream>

#include "io/Allocator.h"
#include "io/Temporaries.h"
#include "orvane/Version.h"
#include "report/CodePages.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/MainFrm.h"
#include "ui/RegionalSettings.h"
#include "ui/ReportCodePageSetting.h"
#include "ui/Translation.h"

namespace {

constexpr const char* kHelp =
    "Usage: orvane [QT-OPTION...] [REPORT.txt]\n"
    "Orvane PASS/FAIL: opens the text reports of a gas-sensor array, shows their header, readings\n"
    "and curves, computes the curve features of every sensor, trains a network on reports marked\n"
    "Positive or Negative and classifies reports with it, and saves every table as an .xlsx\n"
    "workbook. Whole folders are converted from the \"Use entire folder\" window, or without a\n"
    "display by orvane-cli. A REPORT.txt given is opened at the start.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit\n"
    "  --version      Print the version and exit\n"
    "  --guide        Show the user guide alone (it is installed in share/doc/orvane)\n"
    "\n"
    "Qt's own options are accepted as well, for example -platform NAME (offscreen, xcb, wayland),\n"
    "-style NAME and -reverse.\n";

// Answers --help and --version before the application object exists, so that they need no
// display. Returns true when one of them was given (and answered).
bool answerInformationOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kHelp;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "orvane " << orvane::kVersion << '\n';
            return true;
        }
    }
    return false;
}

// The help window on its own: what F1 shows, found relative to this program as F1 finds it.
int showGuideAlone() {
    const QString guide = orvane::ui::HelpWindow::guidePath();
    orvane::ui::HelpWindow help;
    if (guide.isEmpty() || !help.showGuide(guide)) {
        std::cerr << "orvane: the user guide workflow.md is not installed beside the program "
                     "(share/doc/orvane)"
                  << std::endl;
        return 1;
    }
    const QStringList missing = help.missingPictures();
    if (!missing.isEmpty()) {
        std::cerr << "orvane: the user guide lacks its pictures "
                  << missing.join(", ").toStdString() << std::endl;
        return 1;
    }
    std::cout << "User guide: " << guide.toStdString() << std::endl;
    help.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (answerInformationOption(argc, argv)) return 0;
    // A save over the file size limit fails with a message instead of killing the window, and a
    // save interrupted by Ctrl-C or a kill leaves no temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    orvane::io::removeTemporariesOnSignals();
    // A few allocator arenas for the workers: fewer pages kept after a big save.
    orvane::io::boundAllocatorArenas();

    // The platform style and Qt's own text rendering are Qt's defaults; the application object
    // must exist before any window.
    orvane::ui::Application app(argc, argv);
    // The window in the user's language where it has a translation, English otherwise; the
    // messages on standard error stay English, as the command-line tool's do.
    orvane::ui::installTranslations(app, QLocale::system(), orvane::ui::translationFolder());

    // Byte text in the character set of the user's locale, reports that are not UTF-8 in the
    // code page chosen in the window (remembered), decided as the command-line tool decides.
    const orvane::CodePageChoice codePages = orvane::chooseCodePages(
        orvane::environmentCodeset(), orvane::ui::rememberedReportCodePage().toStdString());
    if (!codePages.warning.empty()) std::cerr << "Warning: " << codePages.warning << std::endl;
    orvane::applyCodePages(codePages);

    // Qt has taken its own options out of the arguments: the rest is --guide or a report.
    QStringList reports;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument == QStringLiteral("--guide")) return showGuideAlone();
        if (argument.startsWith(QLatin1Char('-'))) {
            std::cerr << "orvane: unknown option " << argument.toStdString()
                      << " (orvane --help lists the options)" << std::endl;
            return 2;
        }
        reports << argument;
    }
    if (reports.size() > 1) {
        std::cerr << "orvane: one report at a time (" << reports.size() << " given)" << std::endl;
        return 2;
    }

    orvane::ui::QtDialogs dialogs;
    orvane::ui::MainFrm window(dialogs, orvane::ui::regionalFormatFromLocale(QLocale::system()));
    window.show();
    // As "Open report" does once the file is chosen: a report that cannot be read is said so.
    if (!reports.isEmpty()) {
        const QString report = reports.front();
        QTimer::singleShot(0, &window, [&dialogs, &window, report] {
            orvane::ui::runHandler(dialogs, &window, [&] { window.openReportFile(report); });
        });
    }
    app.exec();
    return 0;
}
