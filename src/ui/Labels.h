#pragma once

#include <QLabel>

namespace orvane::ui {

// A label for texts of unknown length (a path, a folder): text() keeps the whole text, the
// label shows as much as fits with "…" in place of the rest and the whole text as tooltip, and
// it never asks the window to grow for it.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Qt::ElideNone shows and sizes the text like a plain label.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return elideMode_; }

    // Sets the text and, when eliding, the tooltip.
    void setFullText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    virtual QColor textColor() const;

  private:
    Qt::TextElideMode elideMode_ = Qt::ElideNone;
};

// A link label: underlined text in the link colour that runs linkClicked when it is clicked
// with the left button, or activated with Space or Enter while it has the focus. A disabled
// link is grey and does nothing.
class LinkLabel : public ElidedLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(const QString& text = {}, QWidget* parent = nullptr);

  signals:
    void linkClicked();

  protected:
    QColor textColor() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace orvane::ui
