#pragma once

// What the screenshot program of the manual needs to work the windows as a
// user does and to keep their pictures: clicks on buttons, tree items and
// table cells, the windows a click opened, and the pictures with a plain
// title bar (Xvfb runs no window manager, so the windows have no frame).

#include "common/cui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>

class QAction;
class QWidget;

namespace Shot {

// Lets the event loop run for about ms milliseconds.
void settle(int ms = 150);

// Keeps the picture of a window (with a title bar) or of a part of one under
// the name, in the output folder; only the names asked for when some were.
void setOutput(const QString &folder, const QStringList &only);
void save(QWidget *widget, const QString &name, bool titleBar = true);
void saveImage(const QImage &image, const QString &name);
// The whole screen: a window with a menu or list opened over it.
void saveScreen(const QString &name, const QRect &area);
bool wanted(const QString &name);

// The first button below root whose text, with line breaks taken as blanks
// and blanks trimmed, is text; stops the program when there is none.
QAbstractButton *button(QWidget *root, const QString &text);
void click(QWidget *root, const QString &text);
void press(QAbstractButton *b);
// A check box or radio button set as a click on it would set it.
void tick(QAbstractButton *b, bool on);
template <class T> T *child(QWidget *root, const char *name);
QAction *action(QWidget *root, const char *name);

// Trees and tables clicked where the user clicks them.
QTreeWidgetItem *item(QTreeWidget *tree, const QString &text);
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item);
void clickCell(QTableView *table, int row, int column);
// The first table of a window that is shown (on the current tab).
QTableWidget *visibleTable(QWidget *window);
// A combo box's entry chosen as a user does.
void pick(QComboBox *box, const QString &text);
void type(QWidget *root, const char *lineEdit, const QString &text);

// Top-level windows shown now.
QSet<QWidget *> shown();
// The window that a step showed (the newest among those not shown before).
QWidget *appeared(const QSet<QWidget *> &before);

[[noreturn]] void fail(const QString &text);

// Answers every box and dialog of the seam: message boxes are shown as they
// would be, kept as a picture when a name is waiting, and answered with
// their first button (Yes for a question); dialogs run by CUi::exec are
// filled by the waiting function, kept, and left as the waiting function
// says (accepted when none); file dialogs take the
// waiting answers.
class Backend : public CUiBackend
{
public:
    QString nextBoxShot;
    QString nextDialogShot;
    std::function<void(QDialog *)> fillDialog;
    // How the kept dialog is left (its own button); accepted when none.
    std::function<void(QDialog *)> finishDialog;
    QStringList fileAnswers;
    QList<QUrl> opened;
    QStringList boxes;

    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, QString *) override;
    QString existingDirectory(QWidget *, const QString &, const QString &) override;
    bool openUrl(const QUrl &url) override;
    QString fileHandler(const QString &mimeType) override { return mimeType; }
    int exec(QDialog *dialog) override;

private:
    QString nextFile();
};

template <class T> T *child(QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(QLatin1String(name));
    if (!w)
        fail(QStringLiteral("no widget %1 in %2").arg(QLatin1String(name), root->objectName()));
    return w;
}

} // namespace Shot
