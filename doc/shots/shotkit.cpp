/*
 * Drives the program's own windows with synthetic clicks and writes what they show as PNG files.
 * The helpers find a widget, act on it and then run the event loop for a moment, so the effects of
 * one step are there before the next looks for them. A lookup that finds nothing ends the whole
 * program, so callers use the results unchecked. The output folder and the name filter are shared
 * by all the saving functions, and setOutput must fill them first. Backend stands in for message
 * boxes and dialogs, using answers and picture names queued before the click that needs them.
 */
#include "doc/shots/shotkit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace Shot {

namespace {

// Set by setOutput and read by each save; an empty onlyThese lets every name through.
QString outputFolder;
QStringList onlyThese;

// Button texts may be broken over lines, so "Save\n  all" and "Save all" compare equal.
QString plain(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

QImage framed(const QPixmap &content, const QString &title)
{
    const int bar = 28;
    // One pixel of the grey fill stays visible on each side as the border: content of 400x300
    // gives an image of 402x330, with the content drawn at (1, 29).
    QImage out(content.width() + 2, content.height() + bar + 2, QImage::Format_RGB32);
    out.fill(QColor(138, 138, 138));
    QPainter p(&out);
    QLinearGradient g(0, 1, 0, bar);
    g.setColorAt(0, QColor(236, 236, 236));
    g.setColorAt(1, QColor(212, 212, 212));
    p.fillRect(QRect(1, 1, content.width(), bar), g);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(12, 1, content.width() - 60, bar), Qt::AlignVCenter | Qt::AlignLeft, title);
    // A close mark, as a frame would show it.
    p.setPen(QPen(QColor(70, 70, 70), 1.6));
    const int x = content.width() - 20, y = bar / 2 + 1;
    p.drawLine(x - 5, y - 5, x + 5, y + 5);
    p.drawLine(x - 5, y + 5, x + 5, y - 5);
    p.drawPixmap(1, bar + 1, content);
    return out;
}

void write(const QImage &image, const QString &name)
{
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
    std::fprintf(stderr, "picture %s (%dx%d)\n", qPrintable(name), image.width(), image.height());
}

} // namespace

void fail(const QString &text)
{
    std::fprintf(stderr, "manualshots: %s\n", qPrintable(text));
    // Ends at once, without running destructors or exit handlers, from however deep in an event
    // handler the failure came.
    std::_Exit(1);
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time is tested, so even settle(0) handles pending events once.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(10);
    } while (t.elapsed() < ms);
}

void setOutput(const QString &folder, const QStringList &only)
{
    outputFolder = folder;
    onlyThese = only;
}

bool wanted(const QString &name)
{
    return onlyThese.isEmpty() || onlyThese.contains(name);
}

void save(QWidget *widget, const QString &name, bool titleBar)
{
    if (!wanted(name))
        return;
    // Layouts and repaints still queued must be done before the grab.
    settle(250);
    const QPixmap content = widget->grab();
    // The title comes from the top-level window, so a picture of a part of it carries that
    // window's title too.
    write(titleBar ? framed(content, widget->window()->windowTitle()) : content.toImage(), name);
}

void saveImage(const QImage &image, const QString &name)
{
    if (wanted(name))
        write(image, name);
}

void saveScreen(const QString &name, const QRect &area)
{
    if (!wanted(name))
        return;
    settle(250);
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window id 0 stands for the whole screen, so popups, which are windows of their own, are in
    // the picture; grabbing one widget would miss them.
    write(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage(), name);
}

QAbstractButton *button(QWidget *root, const QString &text)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (plain(b->text()) == plain(text) && b->window() == root->window())
            return b;
    fail(QStringLiteral("no button \"%1\" in %2").arg(text, root->objectName()));
}

void click(QWidget *root, const QString &text)
{
    press(button(root, text));
}

void press(QAbstractButton *b)
{
    if (!b->isEnabled() || !b->isVisible())
        fail(QStringLiteral("button \"%1\" cannot be pressed").arg(plain(b->text())));
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

void tick(QAbstractButton *b, bool on)
{
    // click() toggles a check box, so it is called only when the state differs; unlike setChecked
    // it also emits clicked.
    if (b->isChecked() != on)
        b->click();
    settle();
}

QAction *action(QWidget *root, const char *name)
{
    auto *a = root->findChild<QAction *>(QLatin1String(name));
    if (!a)
        fail(QStringLiteral("no action %1").arg(QLatin1String(name)));
    return a;
}

QTreeWidgetItem *item(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        fail(QStringLiteral("no tree item \"%1\"").arg(text));
    return found.first();
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // An item under a collapsed parent has no rectangle to click, so all its ancestors are opened
    // first.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(item);
    settle(50);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    settle();
}

void clickCell(QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect r = table->visualRect(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    settle();
}

QTableWidget *visibleTable(QWidget *window)
{
    for (QTableWidget *t : window->findChildren<QTableWidget *>())
        if (t->isVisible())
            return t;
    fail(QStringLiteral("no table shown in %1").arg(window->objectName()));
}

void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    if (index < 0)
        fail(QStringLiteral("no entry \"%1\" in %2").arg(text, box->objectName()));
    box->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so slots tied to it
    // need it sent by hand.
    emit box->activated(index);
    settle();
}

void type(QWidget *root, const char *lineEdit, const QString &text)
{
    auto *e = child<QLineEdit>(root, lineEdit);
    // Replaces the whole text; textChanged is emitted, but not textEdited as with real typing.
    e->setText(text);
}

QSet<QWidget *> shown()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

// The set must be taken with shown() before the step that opens the window. When several are new,
// the first in Qt's list is returned.
QWidget *appeared(const QSet<QWidget *> &before)
{
    settle();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w))
            return w;
    fail(QStringLiteral("no window appeared"));
}

QMessageBox::StandardButton Backend::message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    boxes << title + QStringLiteral(": ") + text;
    std::fprintf(stderr, "box %s: %s\n", qPrintable(title), qPrintable(text));
    if (!nextBoxShot.isEmpty()) {
        const QMessageBox::Icon icon = kind == Box::Critical  ? QMessageBox::Critical
                                       : kind == Box::Warning ? QMessageBox::Warning
                                       : kind == Box::Question ? QMessageBox::Question
                                                               : QMessageBox::Information;
        QMessageBox box(icon, title, text, buttons, parent);
        box.setDefaultButton(defaultButton);
        // show() returns at once, where exec() would wait for a user who is not there.
        box.show();
        settle(200);
        save(&box, nextBoxShot);
        // A waiting name serves one box only; later boxes are answered without a picture.
        nextBoxShot.clear();
    }
    if (kind == Box::Question)
        return (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    return QMessageBox::Ok;
}

QString Backend::nextFile()
{
    // Answers are used up in the order queued; with none left the empty string reads as a
    // cancelled file dialog.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString Backend::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return nextFile();
}

QString Backend::saveFileName(QWidget *, const QString &, const QString &, const QString &, QString *)
{
    return nextFile();
}

QString Backend::existingDirectory(QWidget *, const QString &, const QString &)
{
    return nextFile();
}

bool Backend::openUrl(const QUrl &url)
{
    opened << url;
    return true;
}

// Takes the place of a modal loop: show, fill, keep the picture, finish, hide. Both functions and
// the picture name serve one dialog and are then cleared, so the next one starts with the
// defaults.
int Backend::exec(QDialog *dialog)
{
    dialog->show();
    settle(200);
    if (fillDialog)
        fillDialog(dialog);
    fillDialog = nullptr;
    if (!nextDialogShot.isEmpty()) {
        save(dialog, nextDialogShot);
        nextDialogShot.clear();
    }
    if (finishDialog)
        finishDialog(dialog);
    else
        dialog->accept();
    finishDialog = nullptr;
    // A finishing function may leave the dialog open, so it is hidden here in any case before its
    // result is read.
    dialog->hide();
    settle(50);
    return dialog->result();
}

} // namespace Shot
