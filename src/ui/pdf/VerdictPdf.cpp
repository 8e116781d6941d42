/*
 * Lays a verdict sheet out on a single page with QPainter and saves that page as a PDF.
 * writeVerdictPdf opens the target, sets up the PDF device and hands its painter to
 * paintVerdictPage, which stacks the blocks from top to bottom: each block painter takes the y
 * where it starts and returns the y below what it drew. They share one Page, which turns points
 * into device pixels. The painter's font and pen carry over from one call to the next, so a font
 * has to be set before text is measured or written.
 */
#include "ui/pdf/VerdictPdf.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "plot/Decimate.h"
#include "plot/Ticks.h"
#include "table/NumberText.h"

namespace orvane::ui {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// The colours of the curves, as the curve window draws them.
constexpr std::array<QRgb, 16> curveColours{
    0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
    0xbcbd22, 0x17becf, 0x393b79, 0xad494a, 0x637939, 0x843c39, 0x3182bd, 0xe6550d};
const QColor positiveColour(0, 128, 0);
const QColor negativeColour(255, 0, 0);
const QColor warningColour(170, 60, 0);

// Page coordinates in points from the page's top left, drawn onto the device.
class Page {
  public:
    // The unit is device pixels per point, taken from the width and used for both axes, so the
    // device needs square pixels. An A4 page at 600 dpi is about 4960 pixels wide, and 4960 / 595
    // gives roughly 8.34. The painter is held by reference and must outlive the Page.
    Page(QPainter& painter, const QRectF& device, double widthPoints)
        : p_(painter), device_(device), unit_(device.width() / widthPoints) {}

    QPainter& painter() { return p_; }
    double unit() const { return unit_; }
    double height() const { return device_.height() / unit_; }
    QPointF at(double x, double y) const {
        return {device_.left() + x * unit_, device_.top() + y * unit_};
    }
    QRectF rect(double x, double y, double w, double h) const {
        return {at(x, y), QSizeF(w * unit_, h * unit_)};
    }
    void font(double points, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        // A size in pixels ties the text to unit_ instead of the device's own resolution: 8 points
        // at 8.34 become 67 pixels. The lower bound of 1 is there because Qt does not accept a
        // pixel size of zero.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * unit_))));
        f.setBold(bold);
        // No shaping: the PDF's text has "fi" where the page shows it (a search for "Not
        // classified" finds it) instead of one ligature glyph. Latin text needs no more.
        f.setStyleStrategy(QFont::PreferNoShaping);
        p_.setFont(f);
    }
    // Measures with the font set last, bold included, so a label has to be measured before the
    // font is switched for its value.
    double textWidth(const QString& s) const {
        return QFontMetricsF(p_.font()).horizontalAdvance(s) / unit_;
    }
    // Draws `s` in the box, with the given alignment (and word wrap when asked); returns the
    // height it took, in points.
    double write(double x, double y, double w, const QString& s, int flags = Qt::AlignLeft,
                 const QColor& colour = Qt::black) {
        // The painter keeps this pen after the call.
        p_.setPen(colour);
        // The box is taller than either paper, so its height does not limit the text; the height
        // really taken comes back in `used`.
        const QRectF box = rect(x, y, w, 2000);
        QRectF used;
        p_.drawText(box, flags | Qt::AlignTop, s, &used);
        return used.height() / unit_;
    }

  private:
    QPainter& p_;
    QRectF device_;
    double unit_;
};

// Title, header fields and the verdict box; returns the y below them.
double paintTop(Page& page, double x, double y, double w, const VerdictSheet& sheet) {
    const double boxWidth = 185;
    page.font(15, true);
    y += page.write(x, y, w - boxWidth - 10,
                    QStringLiteral("Verdict report: ") + text(sheet.fileName));
    page.font(8);
    y += 4;
    // The header fields, two to a line.
    const double fieldsWidth = w - boxWidth - 10;
    const double column = fieldsWidth / 2;
    for (std::size_t i = 0; i < sheet.header.size(); ++i) {
        const std::size_t line = i / 2;
        const double cx = x + column * static_cast<double>(i % 2);
        const double cy = y + 10.0 * static_cast<double>(line);
        page.font(7.5, true);
        const QString label = text(sheet.header[i].first) + QStringLiteral(": ");
        page.write(cx, cy, column, label);
        // Taken while the bold font is still set, so that the value starts where the label really
        // ends.
        const double lw = page.textWidth(label);
        page.font(7.5);
        page.write(cx + lw, cy, column - lw, text(sheet.header[i].second));
    }
    // An odd count is rounded up: five fields take three lines, 30 points.
    const double fieldsBottom = y + 10.0 * std::ceil(static_cast<double>(sheet.header.size()) / 2);

    // The verdict box at the top right.
    const double bx = x + w - boxWidth;
    // Raised above the first header line so that the box stands beside the title too; the title
    // and the fields are kept 10 points clear of it.
    const double by = 0.0 + (y - 26);
    QPainter& p = page.painter();
    // Only these two exact texts count as classified. Any other verdict gets the warning colour
    // and a short "Not classified" in smaller type, since a longer text would not fit the box at
    // 26 points.
    const bool positive = sheet.verdict == "Positive";
    const bool negative = sheet.verdict == "Negative";
    const QColor colour = positive ? positiveColour : negative ? negativeColour : warningColour;
    p.setPen(QPen(colour, 1.5 * page.unit()));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.rect(bx, by, boxWidth, 78));
    page.font(positive || negative ? 26 : 12, true);
    const double vh =
        page.write(bx + 6, by + 4, boxWidth - 12,
                   text(positive || negative ? sheet.verdict : std::string("Not classified")),
                   Qt::AlignHCenter, colour);
    // The scores in large type to four decimals; exactly (as classify writes them) in the small
    // line under them.
    const auto score = [](double v) { return QString::number(v, 'f', 4); };
    page.font(13, true);
    // N is derived as 1 - P, so P 0.7312 stands beside N 0.2688. Without a score both are dashes,
    // and the small line keeps only the threshold.
    page.write(
        bx + 6, by + 6 + vh, boxWidth - 12,
        sheet.pScore
            ? QStringLiteral("P %1   N %2").arg(score(*sheet.pScore), score(1.0 - *sheet.pScore))
            : QStringLiteral("P -   N -"),
        Qt::AlignHCenter);
    page.font(6.5);
    const QString exact =
        sheet.pScore
            ? QStringLiteral("P score %1\nN score %2, threshold %3")
                  .arg(text(roundTripText(*sheet.pScore)), text(roundTripText(1.0 - *sheet.pScore)),
                       text(numberText(sheet.threshold)))
            : QStringLiteral("threshold %1").arg(text(numberText(sheet.threshold)));
    page.write(bx + 4, by + 56, boxWidth - 8, exact, Qt::AlignHCenter);
    // The next block starts below whichever is lower, the fields or the box, so neither is painted
    // over.
    return std::max(fieldsBottom, by + 78) + 10;
}

// The curves of the network's sensors over time with the phases shaded; returns the y below.
double paintCurves(Page& page, double x, double y, double w, double h, const plot::CurveSet& c) {
    QPainter& p = page.painter();
    // Room inside the given height and width for the value labels on the left, the time labels and
    // title below, and the legend above; the plot gets what remains.
    const double left = 38, bottom = 24, legend = 14;
    const double px = x + left, py = y + legend, pw = w - left - 4, ph = h - bottom - legend;
    std::size_t points = 0;
    for (const auto& s : c.series) points = std::max(points, s.size());
    // The longest series sets the end of the time axis: 1001 samples 0.1 s apart span 1000 steps,
    // 100 s. With fewer than two samples it is 1, which keeps the divisions by tEnd valid. A last
    // phase that ends later extends it; only that phase is looked at, so phases are expected in
    // time order.
    double tEnd = points > 1 ? static_cast<double>(points - 1) * c.timeStep : 1.0;
    if (!c.phases.empty()) tEnd = std::max(tEnd, c.phases.back().endSeconds);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    std::vector<std::vector<std::pair<double, double>>> drawn;
    // One step for every two device pixels of plot width, about 2000 on A4 at 600 dpi, keeps a
    // long recording from filling the PDF with points too close to tell apart.
    const auto pixels = static_cast<std::size_t>(std::max(1.0, pw * page.unit() / 2));
    for (const auto& s : c.series) {
        drawn.push_back(plot::MinMaxIndex(s).decimate(c.timeStep, 0, s.size(), pixels));
        for (const auto& [t, v] : drawn.back()) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // With no points lo is still +infinity and hi -infinity, so the range falls back to 0..1. A
    // flat curve at 5 is widened to 4..6, as map divides by hi - lo; the padding then makes it
    // 3.9..6.1.
    if (!(lo <= hi)) lo = 0, hi = 1;
    if (lo == hi) lo -= 1, hi += 1;
    const double pad = (hi - lo) * 0.05;
    lo -= pad;
    hi += pad;
    // Device y grows downwards, so the value is subtracted from the plot's bottom edge: lo lands
    // on the bottom and hi on the top.
    const auto map = [&](double t, double v) {
        return page.at(px + t / tEnd * pw, py + ph - (v - lo) / (hi - lo) * ph);
    };

    // Phases, shaded in turn, with their names.
    page.font(6.5);
    // Painted before the axes and curves, which would otherwise be hidden under the fills.
    for (std::size_t i = 0; i < c.phases.size(); ++i) {
        const auto& band = c.phases[i];
        const double bx = px + band.startSeconds / tEnd * pw;
        const double bw = (band.endSeconds - band.startSeconds) / tEnd * pw;
        p.fillRect(page.rect(bx, py, bw, ph),
                   i % 2 == 0 ? QColor(235, 240, 250) : QColor(250, 245, 230));
        // A name wider than its band is left out, so it does not run into the neighbouring phase.
        if (page.textWidth(text(band.name)) < bw) {
            page.write(bx, py + 1, bw, text(band.name), Qt::AlignHCenter, QColor(90, 90, 90));
        }
    }
    // Axes with their ticks.
    p.setPen(QPen(QColor(0, 0, 0), 0.6 * page.unit()));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.rect(px, py, pw, ph));
    page.font(6.5);
    const auto ticks = [&](double a, double b, double length, bool horizontal, auto place) {
        const auto t = plot::axisTicks(a, b, length * 1.33, horizontal);
        if (!t) return;
        // Enough decimals for the interval's first digit: 0.05 has a log10 of about -1.3, floored
        // to -2, giving two decimals; 20 gives none.
        const int decimals = static_cast<int>(std::max(0.0, -std::floor(std::log10(t->interval))));
        // Starts at the first multiple of the interval inside the range: from 3.9 with interval
        // 0.5 that is 4.0. The small tolerance keeps a last tick that repeated adding has pushed
        // just past b.
        for (double v = std::ceil(a / t->interval) * t->interval; v <= b + t->interval * 1e-9;
             v += t->interval) {
            place(v, QString::number(v, 'f', decimals));
        }
    };
    ticks(0.0, tEnd, pw, true, [&](double t, const QString& label) {
        const double tx = px + t / tEnd * pw;
        p.drawLine(page.at(tx, py + ph), page.at(tx, py + ph + 2));
        page.write(tx - 20, py + ph + 3, 40, label, Qt::AlignHCenter);
    });
    ticks(lo, hi, ph, false, [&](double v, const QString& label) {
        const double ty = py + ph - (v - lo) / (hi - lo) * ph;
        p.drawLine(page.at(px - 2, ty), page.at(px, ty));
        page.write(x, ty - 4, left - 4, label, Qt::AlignRight);
    });
    page.write(px, py + ph + 12, pw, QStringLiteral("Time (s)"), Qt::AlignHCenter);

    // The curves, clipped to the plot.
    p.save();
    // The clip lasts until restore(); the legend lies outside the plot and would be cut away if it
    // were still set.
    p.setClipRect(page.rect(px, py, pw, ph));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(drawn[i].size()));
        for (const auto& [t, v] : drawn[i]) line << map(t, v);
        // The index picks the colour here and in the legend, so names and series must be in the
        // same order. A seventeenth curve takes the first colour again.
        p.setPen(QPen(QColor(curveColours[i % curveColours.size()]), 0.8 * page.unit()));
        p.drawPolyline(line);
    }
    p.restore();
    // The legend above the plot.
    double lx = px;
    page.font(7);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        const QString name = text(c.names[i]);
        const double nw = page.textWidth(name) + 16;
        // The legend has one line and ends at the first name that does not fit, even if a later
        // one would.
        if (lx + nw > px + pw) break;
        p.fillRect(page.rect(lx, y + 4, 8, 3), QColor(curveColours[i % curveColours.size()]));
        page.write(lx + 10, y + 1, nw, name);
        lx += nw + 6;
    }
    // The full height is used whatever was drawn, so the table's place depends only on the height
    // passed in.
    return y + h + 6;
}

// A number of the results table to six significant digits, which the page's columns hold;
// other text as it is.
QString shortNumber(std::string_view cell) {
    double v = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    // The whole cell must be a number: "0.123456789" becomes 0.123457, while "12 s" stops before
    // its end and stays as it is. from_chars expects a decimal point whatever the locale.
    if (ec != std::errc() || end != cell.data() + cell.size() || cell.empty()) {
        return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    }
    return QString::number(v, 'g', 6);
}

// The results table: "Name" and a column per sensor; returns the y below.
double paintResults(Page& page, double x, double y, double w, const DataTable& t) {
    if (t.columnCount() == 0) return y;
    QPainter& p = page.painter();
    const double nameWidth = 132;
    const double columns = static_cast<double>(t.columnCount() - 1);
    // A table with only the name column has no sensor columns to share the width, and the zero
    // avoids dividing by it.
    const double cw = columns > 0 ? (w - nameWidth) / columns : 0;
    // Eight sensor columns on A4 are (523 - 132) / 8, about 49 points each, which gives a size of
    // 6.5; twenty would give 2.6 and are held at 4.5.
    const double size = std::clamp(cw / 7.5, 4.5, 7.0);  // narrower columns, smaller numbers
    const double rh = size + 3.5;
    // Row 0 is the heading, so table row r - 1 is drawn at line r and the loop runs up to
    // rowCount() inclusive.
    for (std::size_t r = 0; r <= t.rowCount(); ++r) {
        const double ry = y + rh * static_cast<double>(r);
        // The stripe goes down before the row's text, which it would otherwise cover.
        if (r % 2 == 1) p.fillRect(page.rect(x, ry, w, rh), QColor(244, 244, 244));
        page.font(size, r == 0);
        for (std::size_t c = 0; c < t.columnCount(); ++c) {
            const QString cell = r == 0 ? text(t.columnName(c)) : shortNumber(t.cell(r - 1, c));
            const double cx = c == 0 ? x : x + nameWidth + cw * static_cast<double>(c - 1);
            page.write(cx + 2, ry + 1.5, (c == 0 ? nameWidth : cw) - 4, cell,
                       c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
    const double bottom = y + rh * static_cast<double>(t.rowCount() + 1);
    p.setPen(QPen(QColor(160, 160, 160), 0.5 * page.unit()));
    p.drawLine(page.at(x, y + rh), page.at(x + w, y + rh));
    p.drawLine(page.at(x, bottom), page.at(x + w, bottom));
    return bottom + 8;
}

// The network, its card, the warnings and the source's hash; returns the y below.
double paintProvenance(Page& page, double x, double y, double w, const VerdictSheet& s) {
    // Each call moves the shared y down by the height its value took, at least 11 points, so the
    // calls below set the order on the page. An empty value takes no line at all.
    const auto line = [&](const QString& label, const std::string& value, const QColor& colour) {
        if (value.empty()) return;
        page.font(8, true);
        page.write(x, y, w, label, Qt::AlignLeft, colour);
        // Measured in bold, before the switch to the value's font; wrapped lines of the value then
        // all start to the right of the label.
        const double lw = page.textWidth(label) + 3;
        page.font(8);
        y += std::max(11.0, page.write(x + lw, y, w - lw, text(value),
                                       Qt::AlignLeft | Qt::TextWordWrap, colour) +
                                1);
    };
    line(QStringLiteral("Network:"), s.networkFile + "  (SHA-256 " + s.networkSha256 + ")",
         Qt::black);
    line(QStringLiteral("Sensors:"), s.sensors, Qt::black);
    line(QStringLiteral("Seed:"), s.seed, Qt::black);
    line(QStringLiteral("Training date:"), s.trainedAt, Qt::black);
    line(QStringLiteral("Cross-validated accuracy:"), s.crossValidated, Qt::black);
    // A prefix test, because the verdict may go on after these words; the box at the top shows
    // only the short form, and the full text appears here.
    if (s.verdict.rfind("Not classified", 0) == 0) {
        line(QStringLiteral("Verdict:"), s.verdict, warningColour);
    }
    for (const std::string& warning : s.warnings) {
        line(QStringLiteral("Warning:"), warning, warningColour);
    }
    line(QStringLiteral("Source file SHA-256:"), s.sha256, Qt::black);
    return y;
}

}  // namespace

// The whole name must match, in either case, so "A4" and "a4" are equal; anything else gives no
// paper and leaves the choice to the caller.
std::optional<Paper> paperNamed(const QString& name) {
    if (name.compare(QStringLiteral("a4"), Qt::CaseInsensitive) == 0) return Paper::A4;
    if (name.compare(QStringLiteral("letter"), Qt::CaseInsensitive) == 0) return Paper::Letter;
    return std::nullopt;
}

// Goes by the territory of the application's default locale; those not listed get A4.
Paper localPaper() {
    switch (QLocale().territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Chile:
        case QLocale::Colombia:
        case QLocale::Venezuela:
        case QLocale::Philippines:
            return Paper::Letter;
        default:
            return Paper::A4;
    }
}

void paintVerdictPage(QPainter& painter, const QRectF& pageRect, const VerdictSheet& sheet) {
    // Points across the page: A4 is 595 wide, Letter 612; the layout takes the page's own ratio.
    const double widthPoints = pageRect.width() > pageRect.height() * 0.75 ? 612 : 595;
    Page page(painter, pageRect, widthPoints);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double margin = 36;
    const double w = widthPoints - 2 * margin;
    double y = margin;
    y = paintTop(page, margin, y, w, sheet);
    // The footer sits 8 points into the bottom margin: on A4 that is about 842 - 36 + 8 = 814.
    const double footer = page.height() - margin + 8;
    // The curves take what the rest leaves, within bounds.
    const double rows = static_cast<double>(sheet.results.rowCount() + 1);
    // An estimate made before anything below is drawn: six provenance lines and two for each
    // warning at their least height of 11, and table rows at their greatest of 10.5 (size 7 plus
    // 3.5). Thirty rows and no warnings need 66 + 325.5 + 20 = 411.5 points.
    const double rest =
        11.0 * (6 + static_cast<double>(sheet.warnings.size()) * 2) + rows * 10.5 + 20;
    const double chartHeight = std::clamp(footer - y - rest, 150.0, 300.0);
    y = paintCurves(page, margin, y, w, chartHeight, sheet.curves);
    y = paintResults(page, margin, y, w, sheet.results);
    paintProvenance(page, margin, y, w, sheet);

    page.font(7);
    page.write(margin, footer, w,
               text(sheet.program) + QStringLiteral("  \u2014  written ") + text(sheet.written) +
                   QStringLiteral(" (UTC)  \u2014  page 1 of 1"),
               Qt::AlignHCenter, QColor(90, 90, 90));
}

bool writeVerdictPdf(const VerdictSheet& sheet, const QString& path, Paper paper, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a return
    // through `fail` before that leaves an existing PDF as it was.
    QSaveFile file(path);
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = QStringLiteral("The PDF could not be written to '%1': %2")
                         .arg(QDir::toNativeSeparators(path), why);
        }
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    {
        // This scope ends the writer's life before the commit, as the device must have no writer
        // left on it when the file is put in place.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter));
        // Zero margins make the paintable area the whole sheet; the layout adds its own. Size,
        // margins and resolution are set before the painter begins, since the width and height
        // passed on follow from them.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        pdf.setTitle(QStringLiteral("Verdict report: ") + text(sheet.fileName));
        pdf.setCreator(text(sheet.program));
        QPainter painter;
        if (!painter.begin(&pdf)) return fail(QStringLiteral("the PDF painter did not start"));
        paintVerdictPage(painter, QRectF(0, 0, pdf.width(), pdf.height()), sheet);
        // Ended by hand because the painter's destructor could not report a failure.
        if (!painter.end()) return fail(QStringLiteral("the PDF painter did not finish"));
    }
    if (!file.commit()) return fail(file.errorString());
    return true;
}

}  // namespace orvane::ui
