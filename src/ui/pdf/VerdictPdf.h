#pragma once

#include <QRectF>
#include <QString>

#include "batch/VerdictSheet.h"

class QPainter;

namespace orvane::ui {

enum class Paper { A4, Letter };

// "a4" or "letter" (any case); nothing else.
std::optional<Paper> paperNamed(const QString& name);
// Letter where the locale's country uses it (the United States, Canada, Mexico, ...), A4 elsewhere.
Paper localPaper();

// Draws the one page of `sheet` into `page` (device coordinates of `painter`): the report's header,
// the verdict with its scores in large type, the curves of the network's sensors with the phases
// shaded, the results table, the network and its card, the warnings, the source's SHA-256 and a
// footer with the program. Text is drawn as text. Needs a QGuiApplication (fonts).
void paintVerdictPage(QPainter& painter, const QRectF& page, const VerdictSheet& sheet);

// Writes the page as a one-page PDF of that paper size, saved whole or not at all. False and
// `error` set when the file cannot be written.
bool writeVerdictPdf(const VerdictSheet& sheet, const QString& path, Paper paper,
                     QString* error = nullptr);

}  // namespace orvane::ui
