#include "Labels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace orvane::ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    setToolTip(mode == Qt::ElideNone ? QString() : text());
    updateGeometry();
    update();
}

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    if (elideMode_ != Qt::ElideNone) setToolTip(text);
    update();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    QSize s(fm.horizontalAdvance(text()) + m.left() + m.right() + 2 * margin(),
            fm.height() + m.top() + m.bottom() + 2 * margin());
    return s;
}

QSize ElidedLabel::minimumSizeHint() const {
    QSize s = sizeHint();
    if (elideMode_ != Qt::ElideNone) {
        const QFontMetrics fm(font());
        s.setWidth(fm.horizontalAdvance(QStringLiteral("…")) * 4);
    }
    return s;
}

QColor ElidedLabel::textColor() const { return palette().color(foregroundRole()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = elideMode_ == Qt::ElideNone
                              ? text()
                              : fontMetrics().elidedText(text(), elideMode_, r.width());
    painter.setPen(textColor());
    painter.drawText(r, static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : ElidedLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QColor LinkLabel::textColor() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    return palette().color(QPalette::Link);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    ElidedLabel::paintEvent(event);
    if (!hasFocus()) return;
    // Shows where Space or Enter would go.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && isEnabled()) emit linkClicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        if (isEnabled()) emit linkClicked();
        return;
    }
    ElidedLabel::keyPressEvent(event);
}

}  // namespace orvane::ui
