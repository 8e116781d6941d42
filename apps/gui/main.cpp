#include <langinfo.h>

#include <QLocale>
#include <iostream>

#include "report/measurements.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainFrm.h"
#include "ui/RegionalSettings.h"

int main(int argc, char** argv) {
    // The platform style and Qt's own text rendering are Qt's defaults; the application object
    // must exist before any window.
    orvane::ui::Application app(argc, argv);

    // Qt has set the process locale from the environment by now: the byte text of reports is
    // held in the character set of the user's locale.
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && !orvane::setAnsiCodePage(codeset)) {
        std::cerr << "Warning: the character set " << codeset
                  << " of the locale cannot hold report text; using " << orvane::ansiCodePage()
                  << std::endl;
    }

    orvane::ui::QtDialogs dialogs;
    orvane::ui::MainFrm window(dialogs, orvane::ui::regionalFormatFromLocale(QLocale::system()));
    window.show();
    app.exec();
    return 0;
}
