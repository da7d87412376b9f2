#pragma once

#include <QString>

class QDomDocument;
class QDomElement;
class QTableView;
class QWidget;
class QXmlStreamWriter;

// "gui.ini" in the working directory keeps column widths and window sizes
// between runs. Despite its name it is XML with the root "NewDataSet"; the
// main window writes the frame on exit and each form its own elements, and
// each form reads its elements back when it is built.
namespace GuiLayout {

QString fileName();

// Parses the file into doc; false when it cannot be read (see WorkFile) or
// is not well-formed XML (the forms then keep their built-in layout).
bool load(QDomDocument &doc);

// The text of the first child of that name as a decimal integer; a missing
// child or a text that is not a number reads 0.
int childInt(const QDomElement &element, const QString &child);

// "size" of a column element, at most the width of the desktop (0 for a
// missing or unreadable one).
int columnWidth(const QDomElement &element, const QWidget *table);

// Every element of that name, in document order, sets the width of column
// "pos" to "size" (see columnWidth); a column the table lacks is ignored.
void applyColumnWidths(const QDomDocument &doc, const QString &element, QTableView *table);

// The first element of that name resizes the window to "width" × "height",
// at most the size of the desktop (it opens centred over the window that
// opens it: WindowPlacement). False when there is no such element.
bool applyWindowSize(const QDomDocument &doc, const QString &element, QWidget *window);

// One element per column 0 to count - 1 with "pos" (the column) and "size"
// (its width); with visualIndex also "pos_new", the column's place on screen,
// between the two.
void writeColumns(QXmlStreamWriter *writer, const QString &element, const QTableView *table, int count,
                  bool visualIndex = false);

// One element with "width" and "height" of the window.
void writeWindowSize(QXmlStreamWriter *writer, const QString &element, const QWidget *window);

} // namespace GuiLayout
