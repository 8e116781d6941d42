/*
 * Builds the document properties and print layout that a saved workbook carries. provenanceOf()
 * gathers the source and parameters of a report, workbookProperties() words them as text, and
 * reportSaveOptions() joins that text with the layout and the sync mode for the writer.
 */
#include "Provenance.h"

#include <filesystem>

#include "export/ExcelWrapper.h"
#include "nn/ModelCard.h"
#include "nn/Sha256.h"
#include "table/NumberText.h"
#include "xlsx/XmlText.h"

namespace orvane {

Provenance provenanceOf(const std::string& reportPath, double threshold, std::int32_t stableCount,
                        std::string program) {
    Provenance p;
    p.source = std::filesystem::path(reportPath).filename().string();
    // An unreadable file is no error here: the empty hash is later worded as "unknown" in the
    // comments.
    p.sourceSha256 = sha256OfFile(reportPath).value_or(std::string());
    p.threshold = threshold;
    p.stableCount = stableCount;
    p.program = std::move(program);
    return p;
}

std::string programName() { return "Orvane PASS/FAIL " + programVersion(); }

xlsx::DocumentProperties workbookProperties(const std::string& experimentName, WorkbookKind kind,
                                            const Provenance& provenance) {
    xlsx::DocumentProperties p;
    // As long as a cell may be: a name of the experiment of megabytes would otherwise be held
    // and written once more for every workbook (the report keeps it whole).
    p.title = xlsx::cutToCharacters(experimentName, kCellMaxCharacters);
    p.subject = kind == WorkbookKind::SensorValues ? "Sensor values" : "Results";
    p.comments = "Source: " + provenance.source + "\n";
    p.comments += "SHA-256: " + (provenance.sourceSha256.empty() ? std::string("unknown")
                                                                 : provenance.sourceSha256);
    p.comments += "\nThreshold: " + numberText(provenance.threshold);
    p.comments += "\nStable count: " + std::to_string(provenance.stableCount);
    // The fallback is applied when the text is made, so the Provenance itself keeps its empty
    // program.
    p.comments += "\nProgram: " + (provenance.program.empty() ? programName() : provenance.program);
    return p;
}

xlsx::PageSetup printLayout() {
    xlsx::PageSetup page;
    page.landscape = true;
    page.fitToWidth = true;
    page.repeatHeaderRow = true;
    // Excel's footer codes: &L and &R start the left and right sections, &F is the file name, &P
    // the page and &N the number of pages.
    page.footer = "&L&F&RPage &P of &N";
    return page;
}

SaveOptions reportSaveOptions(const std::string& experimentName, WorkbookKind kind,
                              const Provenance& provenance, DiskSync sync) {
    SaveOptions options;
    options.sync = sync;
    options.properties = workbookProperties(experimentName, kind, provenance);
    options.pageSetup = printLayout();
    return options;
}

}  // namespace orvane
