/*
 * Moves column widths and window sizes between widgets and XML elements. Reading goes through
 * load(), which fills a document that the apply functions then search by tag name at any depth.
 * Writing appends elements to a stream writer whose root element is the caller's business. No
 * state is kept between calls, so one loaded document can serve several tables and windows.
 */
#include "common/guilayout.h"

#include "common/workfile.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QXmlStreamWriter>

#include <algorithm>

namespace GuiLayout {

QString fileName()
{
    return QStringLiteral("gui.ini");
}

bool load(QDomDocument &doc)
{
    return WorkFile::loadXml(fileName(), doc) == WorkFile::Loaded;
}

int childInt(const QDomElement &element, const QString &child)
{
    bool ok = false;
    // A missing child is a null element with empty text, so it fails in toInt() just as "abc" or
    // "12.5" does.
    const int value = element.firstChildElement(child).text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

namespace {

const QScreen *screenOf(const QWidget *widget)
{
    // primaryScreen() can be null too, so callers test the result before use.
    return widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
}

} // namespace

// The file may have been written by hand or broken: a window or column far
// beyond the desktop would take memory by the gigabyte to draw.
int columnWidth(const QDomElement &element, const QWidget *table)
{
    // With a desktop 1920 wide, a stored 5000 becomes 1920 and -20 becomes 0.
    const int width = std::max(childInt(element, QStringLiteral("size")), 0);
    const QScreen *screen = screenOf(table);
    return screen ? std::min(width, screen->availableVirtualGeometry().width()) : width;
}

void applyColumnWidths(const QDomDocument &doc, const QString &element, QTableView *table)
{
    const QDomNodeList nodes = doc.elementsByTagName(element);
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement e = nodes.at(i).toElement();
        const int column = childInt(e, QStringLiteral("pos"));
        if (column >= 0 && column < table->horizontalHeader()->count())
            table->setColumnWidth(column, columnWidth(e, table));
    }
}

bool applyWindowSize(const QDomDocument &doc, const QString &element, QWidget *window)
{
    // at(0) of an empty list gives a null node, which is how a missing element is noticed.
    const QDomElement e = doc.elementsByTagName(element).at(0).toElement();
    if (e.isNull())
        return false;
    int width = childInt(e, QStringLiteral("width"));
    int height = childInt(e, QStringLiteral("height"));
    if (const QScreen *screen = screenOf(window)) {
        width = std::min(width, screen->availableVirtualGeometry().width());
        height = std::min(height, screen->availableVirtualGeometry().height());
    }
    // Where it opens is decided each time it is shown (WindowPlacement).
    window->resize(width, height);
    return true;
}

void writeColumns(QXmlStreamWriter *writer, const QString &element, const QTableView *table, int count,
                  bool visualIndex)
{
    // The logical index stays with a column when it is dragged: column 0 moved to third place
    // writes "pos" 0 and "pos_new" 2.
    for (int column = 0; column < count; ++column) {
        writer->writeStartElement(element);
        writer->writeTextElement(QStringLiteral("pos"), QString::number(column));
        if (visualIndex)
            writer->writeTextElement(QStringLiteral("pos_new"),
                                     QString::number(table->horizontalHeader()->visualIndex(column)));
        writer->writeTextElement(QStringLiteral("size"), QString::number(table->columnWidth(column)));
        writer->writeEndElement();
    }
}

void writeWindowSize(QXmlStreamWriter *writer, const QString &element, const QWidget *window)
{
    writer->writeStartElement(element);
    // width() and height() leave out the window frame, as resize() does, so the size does not grow
    // from run to run.
    writer->writeTextElement(QStringLiteral("width"), QString::number(window->width()));
    writer->writeTextElement(QStringLiteral("height"), QString::number(window->height()));
    writer->writeEndElement();
}

} // namespace GuiLayout
