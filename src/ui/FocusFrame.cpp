#include "FocusFrame.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <memory>

namespace orvane::ui {

namespace {

// The platform style with one addition: the focus frame is painted in the highlight colour.
class FocusFrameStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_FocusFrame) {
            // The frame widget is masked to its border: filling its rectangle paints the ring.
            painter->fillRect(option->rect,
                              option->palette.color(QPalette::Active, QPalette::Highlight));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        // A ring at least two pixels wide.
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return base < 2 ? 2 : base;
        return base;
    }
};

// Whether the frame is drawn around `w`: a control inside a window, not a window itself, nor a
// part of a control (the viewport of a list, the line edit of a spin box) whose owner is framed.
bool framed(const QWidget* w) {
    if (w == nullptr || w->isWindow() || w->focusPolicy() == Qt::NoFocus) return false;
    const QWidget* proxy = w->focusProxy();
    return proxy == nullptr || proxy == w;
}

}  // namespace

void showFocusFrames(QApplication& app) {
    app.setStyle(new FocusFrameStyle);
    // One frame follows the focus from control to control, window to window.
    auto* holder = new QObject(&app);
    auto frame = std::make_shared<QPointer<QFocusFrame>>();
    QObject::connect(&app, &QApplication::focusChanged, holder, [frame](QWidget*, QWidget* now) {
        while (now != nullptr && now->focusProxy() != nullptr && now->focusProxy() != now)
            now = now->focusProxy();
        if (!framed(now)) {
            if (*frame) (*frame)->setWidget(nullptr);
            return;
        }
        // The frame lives in the control's parent and goes with it; a new one follows then.
        if (!*frame) *frame = new QFocusFrame(now);
        (*frame)->setWidget(now);
    });
}

}  // namespace orvane::ui
