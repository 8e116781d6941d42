#include <QLocale>
#include <csignal>
#include <cstring>
#include <iostream>

#include "io/Allocator.h"
#include "io/Temporaries.h"
#include "orvane/Version.h"
#include "report/CodePages.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"
#include "ui/RegionalSettings.h"
#include "ui/ReportCodePageSetting.h"

namespace {

constexpr const char* kHelp =
    "Usage: orvane [QT-OPTION...]\n"
    "Orvane PASS/FAIL: opens the text reports of a gas-sensor array, shows their header, readings\n"
    "and curves, computes the curve features of every sensor, trains a network on reports marked\n"
    "Positive or Negative and classifies reports with it, and saves every table as an .xlsx\n"
    "workbook. Whole folders are converted from the \"Use entire folder\" window, or without a\n"
    "display by orvane-cli.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit\n"
    "  --version      Print the version and exit\n"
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

    // Byte text in the character set of the user's locale, reports that are not UTF-8 in the
    // code page chosen in the window (remembered), decided as the command-line tool decides.
    const orvane::CodePageChoice codePages = orvane::chooseCodePages(
        orvane::environmentCodeset(), orvane::ui::rememberedReportCodePage().toStdString());
    if (!codePages.warning.empty()) std::cerr << "Warning: " << codePages.warning << std::endl;
    orvane::applyCodePages(codePages);

    orvane::ui::QtDialogs dialogs;
    orvane::ui::MainFrm window(dialogs, orvane::ui::regionalFormatFromLocale(QLocale::system()));
    window.show();
    app.exec();
    return 0;
}
