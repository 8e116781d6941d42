// Writes the chart of the built-in example report to a PNG file, for the README screenshot:
//   render_example_chart <out.png> [width height]
#include <QApplication>
#include <charconv>
#include <cstring>
#include <iostream>

#include "ui/chart/CurveChartWindow.h"

namespace {

// Accepts the text only if all of it is a number from 200 to 8000: "800" gives 800, while "800px"
// (characters left over) and "50" (too small) give the fallback.
int parseSize(const char* text, int fallback) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value >= 200 && value <= 8000 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    // A width without a height is refused. Exit code 2 means wrong usage, 1 a failed rendering.
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: render_example_chart <out.png> [width height]" << std::endl;
        return 2;
    }
    QApplication app(argc, argv);
    // An unusable size is no error; the default takes its place.
    const int width = argc == 4 ? parseSize(argv[2], 1000) : 1000;
    const int height = argc == 4 ? parseSize(argv[3], 600) : 600;
    QString error;
    if (!orvane::ui::CurveChartWindow::renderExampleChart(QString::fromLocal8Bit(argv[1]), width,
                                                          height, &error)) {
        std::cerr << error.toStdString() << std::endl;
        return 1;
    }
    return 0;
}
