#pragma once

#include <QLabel>

namespace orvane::ui {

// The text of a control as read, without its mnemonic: "&Save table" is "Save table", and a
// doubled "&&" is one "&".
QString withoutMnemonic(const QString& text);

// A path or name put into a text that has a mnemonic, with each "&" doubled so that it shows.
QString escapeMnemonic(const QString& text);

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
    // The text reads "&" as the mnemonic's mark (links); a plain label shows every "&".
    void setShowsMnemonic(bool shows) { showsMnemonic_ = shows; }
    // Called after setFullText has put in a new text.
    virtual void fullTextChanged() {}

  private:
    QString readText() const { return showsMnemonic_ ? withoutMnemonic(text()) : text(); }

    Qt::TextElideMode elideMode_ = Qt::ElideNone;
    bool showsMnemonic_ = false;
};

// A link label: underlined text in the link colour that runs linkClicked when it is clicked
// with the left button, activated with Space or Enter while it has the focus, or with Alt and
// the letter marked "&" in its text. A disabled link is grey and does nothing.
class LinkLabel : public ElidedLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(const QString& text = {}, QWidget* parent = nullptr);

  signals:
    void linkClicked();

  protected:
    bool event(QEvent* event) override;
    QColor textColor() const override;
    void fullTextChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The Alt+letter shortcut and the accessible name of the current text.
    void followText();

    bool pressed_ = false;
    int mnemonicId_ = 0;
};

}  // namespace orvane::ui
