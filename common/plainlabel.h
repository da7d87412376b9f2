#pragma once

#include <QLabel>

class QTextLayout;

// A label for a text that comes from the database, a file or the user (a
// name, a description): always plain text, so markup in it is shown as
// typed and never loads a picture, and never wider than its layout gives it,
// so a long text cannot push its window beyond the screen. text() is always
// the whole text.
// - On one line (the default): a text that does not fit ends in "…", and
//   the whole text is its tooltip.
// - With word wrap: a word wider than the label breaks where the label
//   ends, as in a message box, instead of widening it.
class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlainLabel(QWidget *parent = nullptr);

    // What a one-line label shows at its present width: text(), or its
    // start followed by "…". A wrapped label shows its whole text.
    QString shownText() const;
    bool elided() const { return shownText() != text(); }
    // The tooltip shown while the text is elided (Text::toolTip of the whole
    // text); empty while it fits.
    QString elidedToolTip() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    // What the label takes beyond its text's room: frame and margins.
    QSize aroundText() const;
    // The wrapped text laid out in that width; its height.
    int layOut(QTextLayout &layout, int width) const;
};
