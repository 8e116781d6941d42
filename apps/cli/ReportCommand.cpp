/*
 * Runs the report command with one of three bodies chosen at build time: draw the PDF in this
 * process, replace the process with the program that draws, or refuse. For the second,
 * keepCommandLine() must have been called before runReport(), since the stored arguments are
 * handed on. The drawing body refuses an output that is one of its inputs, computes the verdict
 * sheet, writes the PDF and then prints the verdict.
 */
#include <iostream>
#include <string>

#include "Commands.h"
#include "batch/BatchJob.h"
#include "batch/Provenance.h"
#include "batch/VerdictSheet.h"
#include "io/FileIdentity.h"
#include "table/NumberText.h"

#ifdef ORVANE_CLI_PDF
#include <QGuiApplication>

#include "ui/pdf/VerdictPdf.h"
#elif defined(ORVANE_CLI_PDF_PROGRAM)
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/ErrnoText.h"
#endif

namespace orvane::cli {

namespace {
char** startedWith = nullptr;
}  // namespace

// Only the pointer is kept, so the argument array must stay valid until it is used; main's own
// argv does.
void keepCommandLine(char** argv) { startedWith = argv; }
char** commandLine() { return startedWith; }

#if !defined(ORVANE_CLI_PDF) && defined(ORVANE_CLI_PDF_PROGRAM)
namespace {

// orvane-cli-pdf: beside this program in the build tree, else where the package puts it
// (relative to the installed bin folder).
std::filesystem::path pdfProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ORVANE_CLI_PDF_INSTALLED;
    const std::filesystem::path beside = self.parent_path() / ORVANE_CLI_PDF_PROGRAM;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    // lexically_normal folds ".." by text alone, without looking at the disk: /usr/bin/../lib/x
    // becomes /usr/lib/x.
    return (self.parent_path() / ORVANE_CLI_PDF_INSTALLED).lexically_normal();
}

}  // namespace
#endif

int runReport(const ReportArgs& args) {
#if !defined(ORVANE_CLI_PDF) && defined(ORVANE_CLI_PDF_PROGRAM)
    (void)args;
    // The same command line, read and checked again by the program that draws.
    const std::filesystem::path program = pdfProgram();
    // execv discards this process's memory, and text still waiting in the stream buffers would go
    // with it.
    std::cout.flush();
    std::cerr.flush();
    ::execv(program.c_str(), commandLine());
    // Reached only when execv fails. errno is saved first because the printing below may change
    // it.
    const int err = errno;
    std::cerr << "report: cannot start \"" << printable(program.string())
              << "\", which draws the PDF: " << io::errnoText(err) << std::endl;
    return kExitFailed;
#elif !defined(ORVANE_CLI_PDF)
    (void)args;
    std::cerr << "report: this orvane-cli was built without Qt (ORVANE_WITH_GUI=OFF), which draws "
                 "the PDF; build it with the window to write reports"
              << std::endl;
    return kExitUsage;
#else
    // If either file has no identity, the answer is false and the paths count as different.
    const auto same = [](const std::string& a, const std::string& b) {
        const auto ia = io::identityOf(a), ib = io::identityOf(b);
        return ia && ib && *ia == *ib;
    };
    // Checked before any work, since writing the PDF over the report or the network would destroy
    // that input.
    for (const std::string* input : {&args.report, &args.network}) {
        if (same(*input, args.output)) {
            std::cerr << "Not writing the PDF to \"" << printable(args.output) << "\": it is \""
                      << printable(*input) << "\"" << std::endl;
            return kExitFailed;
        }
    }
    std::optional<ui::Paper> paper =
        args.paper.empty() ? std::nullopt : ui::paperNamed(QString::fromStdString(args.paper));
    // Fonts need a GUI application; the offscreen platform needs no display.
    static int argc = 3;
    // QGuiApplication keeps references to argc and argv and may change them, so they are static
    // and writable and the array ends in a null pointer. argc must match the three entries.
    static char name[] = "orvane-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    QGuiApplication app(argc, argv);
    // Fills in the paper when none was named or the lookup gave nothing, and only once the
    // application exists.
    if (!paper) paper = ui::localPaper();

    VerdictSheetSettings settings;
    // The names cross over here: settings.threshold takes the verdict threshold, while
    // args.threshold becomes the stability threshold.
    settings.threshold = args.verdictThreshold;
    settings.stabilityThreshold = args.threshold;
    settings.stableCount = args.stableCount;
    settings.program = programName();
    VerdictSheet sheet;
    try {
        sheet = verdictSheet(args.report, args.network, settings);
    } catch (const std::exception& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    for (const std::string& warning : sheet.warnings) printWarning(warning);
    QString error;
    if (!ui::writeVerdictPdf(sheet, QString::fromStdString(args.output), *paper, &error)) {
        std::cerr << error.toStdString() << std::endl;
        return kExitFailed;
    }
    // Printed even without a P score: only the part in parentheses is then left out, and the
    // command ends with kExitFailed although the PDF was written.
    std::cout << printable(args.output) << ": " << sheet.verdict;
    if (sheet.pScore) std::cout << " (P score " << roundTripText(*sheet.pScore) << ")";
    std::cout << std::endl;
    // The page says why a report could not be classified; the exit code says so too.
    return sheet.pScore ? kExitOk : kExitFailed;
#endif
}

}  // namespace orvane::cli
