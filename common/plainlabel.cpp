/*
 * Measures and paints a label's plain text, elided on one line or wrapped over several. For
 * wrapped text, layOut() serves both heightForWidth() and paintEvent(), so the height asked for is
 * the height drawn. For one line, shownText() decides both what is painted and whether a tooltip
 * appears. Nothing is cached: each call works from the present text, font and size.
 */
#include "common/plainlabel.h"

#include "common/textutil.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

PlainLabel::PlainLabel(QWidget *parent) : QLabel(parent)
{
    // QLabel's default format, Qt::AutoText, would guess from the content whether it is rich text.
    setTextFormat(Qt::PlainText);
}

QRect PlainLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QSize PlainLabel::aroundText() const
{
    // A frame of 1 and a margin of 2 on each side give 2 + 4 = 6. The present size cancels out, so
    // the result also holds for a width the label does not have yet.
    const int m = 2 * margin();
    return size() - contentsRect().size() + QSize(m, m);
}

QString PlainLabel::shownText() const
{
    const QString whole = text();
    const int room = textRect().width();
    const QFontMetrics metrics = fontMetrics();
    if (wordWrap() || metrics.horizontalAdvance(whole) <= room)
        return whole;
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

QString PlainLabel::elidedToolTip() const
{
    return elided() ? Text::toolTip(text()) : QString();
}

QSize PlainLabel::minimumSizeHint() const
{
    // Room for "…" (or a letter of a wrapped text) only: the layout decides
    // how much of the line is seen.
    const int frame = aroundText().width();
    const int least = fontMetrics().horizontalAdvance(QChar(0x2026)) + frame;
    if (wordWrap())
        return QSize(least, fontMetrics().height() + frame);
    return QSize(least, QLabel::minimumSizeHint().height());
}

QSize PlainLabel::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    if (!wordWrap())
        return whole;
    // As a label of wrapped text would like it, but for a long word: never
    // wider than eighty characters.
    const int width = std::min(whole.width(), fontMetrics().averageCharWidth() * 80 + aroundText().width());
    // Capping the width can add lines, so the height is worked out anew for the capped width.
    return QSize(width, heightForWidth(width));
}

int PlainLabel::layOut(QTextLayout &layout, int width) const
{
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString shown = text();
    // QTextLayout does not break lines at '\n', only at the Unicode separator. The change is made
    // on a copy, so text() keeps its '\n'.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(option);
    const qreal leading = fontMetrics().leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A label narrower than its frame and margins would pass zero or less here.
        line.setLineWidth(std::max(width, 1));
        // Leading goes above every line, the first included: three lines of 15 with a leading of 2
        // come to 51.
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, so a fractional height does not cut the last line.
    return int(std::ceil(height));
}

int PlainLabel::heightForWidth(int width) const
{
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QSize around = aroundText();
    QTextLayout layout;
    // The width passed in is the whole label's, while layOut() wants the text's room only.
    return layOut(layout, width - around.width()) + around.height();
}

bool PlainLabel::event(QEvent *event)
{
    // A tooltip the form set itself is left to Qt.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (elided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), Text::toolTip(text()), this);
        else
            QToolTip::hideText();
        // Counts as handled even when nothing is shown, so the base class does not act on it.
        return true;
    }
    return QLabel::event(event);
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    const QRect room = textRect();
    if (wordWrap()) {
        QTextLayout layout;
        const int height = layOut(layout, room.width());
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        int top = room.top();
        // In a room of 100, text 40 high starts 30 down when centred and 60 down at the bottom.
        // Text taller than the room starts at the top, so its first lines stay visible.
        if (alignment() & Qt::AlignVCenter)
            top += std::max(0, (room.height() - height) / 2);
        else if (alignment() & Qt::AlignBottom)
            top += std::max(0, room.height() - height);
        layout.draw(&painter, QPointF(room.left(), top));
        return;
    }
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel would paint the whole text(), so the shortened one is drawn here, and the frame with
    // it.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}
