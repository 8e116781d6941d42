#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The windows' fonts and colours: the main window's layout, the steps that recolour labels, and
// the charts that draw Positive and Negative in the verdict's colours.
namespace orvane::ui {

inline constexpr int kTitlePointSize100 = 1575;    // 15.75 pt
inline constexpr int kVerdictPointSize100 = 2175;  // 21.75 pt

inline const QColor kPositiveScoreColour(0, 192, 0);
inline const QColor kNegativeScoreColour(192, 0, 0);
inline const QColor kNegativeVerdictColour(255, 0, 0);
inline const QColor kPositiveVerdictColour(0, 128, 0);

inline void setPointSize(QWidget* w, int pointSize100) {
    QFont f = w->font();
    f.setPointSizeF(pointSize100 / 100.0);
    w->setFont(f);
}

inline void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A number box or a button keeps at least the size the layout was designed for and grows with
// its text.
inline void setDesignSize(QWidget* w, int width, int height) { w->setMinimumSize(width, height); }

}  // namespace orvane::ui
