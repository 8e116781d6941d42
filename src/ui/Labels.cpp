/*
 * Implements labels that paint their own text, shortened when it does not fit, and a link variant
 * that works like a button. ElidedLabel measures and draws the text and calls two virtual hooks,
 * textColor and fullTextChanged; LinkLabel overrides them for its colour and to renew its shortcut
 * and accessible name. Mouse, keyboard and shortcut input all end in linkClicked, which is emitted
 * only while the link is enabled.
 */
#include "Labels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace orvane::ui {

QString withoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the next character unexamined, so "&&&S" gives "&S". A single
        // "&" at the very end marks nothing and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

// The inverse of withoutMnemonic, which gives back the original text from the result.
QString escapeMnemonic(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Keeps QLabel from taking a text with "<" in it for rich text.
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    setToolTip(mode == Qt::ElideNone ? QString() : readText());
    // The minimum size depends on the mode, so the layout has to ask again.
    updateGeometry();
    update();
}

// Changes of text should come through here: QLabel's setText alone updates neither the tooltip
// nor, in a link, the shortcut and accessible name.
void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    if (elideMode_ != Qt::ElideNone) setToolTip(readText());
    fullTextChanged();
    update();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    // Measured as paintEvent draws it: a marked letter is shaped on its own, which makes the
    // text a little wider than its plain advance, and its last glyph can reach one pixel past
    // the rounded width.
    const int width = showsMnemonic_
                          ? fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text()).width() + 1
                          : fm.horizontalAdvance(text());
    // The same insets that paintEvent takes off: a margin of 3 adds 6 to both width and height.
    QSize s(width + m.left() + m.right() + 2 * margin(),
            fm.height() + m.top() + m.bottom() + 2 * margin());
    return s;
}

QSize ElidedLabel::minimumSizeHint() const {
    QSize s = sizeHint();
    if (elideMode_ != Qt::ElideNone) {
        const QFontMetrics fm(font());
        // When eliding, the width of four ellipses is enough, so a long path cannot hold the
        // window wide; the height stays that of the hint.
        s.setWidth(fm.horizontalAdvance(QStringLiteral("…")) * 4);
    }
    return s;
}

QColor ElidedLabel::textColor() const { return palette().color(foregroundRole()); }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int mnemonic = showsMnemonic_ ? Qt::TextShowMnemonic : 0;
    // The mnemonic flag goes to the eliding as well as the drawing, so that the "&" mark is not
    // measured as a visible letter.
    const QString shown = elideMode_ == Qt::ElideNone
                              ? text()
                              : fontMetrics().elidedText(text(), elideMode_, r.width(), mnemonic);
    painter.setPen(textColor());
    painter.drawText(r, static_cast<int>(alignment()) | Qt::TextSingleLine | mnemonic, shown);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : ElidedLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setShowsMnemonic(true);
    // The base constructor sets the text without calling fullTextChanged, so the first shortcut is
    // grabbed here.
    followText();
}

void LinkLabel::followText() {
    // Screen readers read the words, not the mark.
    setAccessibleName(withoutMnemonic(text()));
    // The old letter is released before the new one is grabbed, or it would go on activating the
    // link. An id of 0 means that no shortcut is held, as for a text without a mark.
    if (mnemonicId_ != 0) releaseShortcut(mnemonicId_);
    mnemonicId_ = 0;
    const QKeySequence key = QKeySequence::mnemonic(text());
    if (!key.isEmpty()) mnemonicId_ = grabShortcut(key);
}

void LinkLabel::fullTextChanged() { followText(); }

bool LinkLabel::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == mnemonicId_) {
        // As a button does: several controls with the letter only take the focus in turn.
        setFocus(Qt::ShortcutFocusReason);
        if (isEnabled() && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) emit linkClicked();
        return true;
    }
    return ElidedLabel::event(event);
}

QColor LinkLabel::textColor() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    return palette().color(QPalette::Link);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    // The text comes first, so that the focus frame lies on top of it.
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
    // Remembers whether the press was a left one; a press with another button cancels an earlier
    // one.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release of the left button, the release inside the label:
    // dragging off before letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so a handler finds the link already back at rest.
    pressed_ = false;
    event->accept();
    if (click && isEnabled()) emit linkClicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Accepted so that the key does not travel on to the parent, which could act on it a
        // second time.
        event->accept();
        if (isEnabled()) emit linkClicked();
        return;
    }
    ElidedLabel::keyPressEvent(event);
}

}  // namespace orvane::ui
