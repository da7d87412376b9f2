#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// Everything that waits for a person or leaves the program goes through here:
// message boxes, file dialogs, modal dialog runs and the desktop's handler of
// local files. Forms never call QMessageBox, QFileDialog, QDesktopServices or
// QDialog::exec themselves, so tests can answer all of it headless.
class CUiBackend
{
public:
    enum class Box { Critical, Warning, Information, Question };

    virtual ~CUiBackend() = default;
    virtual QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // selectedFilter receives the filter the user chose, when the dialog
    // tells; empty leaves the first one.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter, QString *selectedFilter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;
    // Hands an address to the desktop; false when no handler took it.
    virtual bool openUrl(const QUrl &url) = 0;
    // The desktop's program for files of that type ("xlsx", "pdf", ... as
    // a MIME type name); empty when it has none.
    virtual QString fileHandler(const QString &mimeType) = 0;
    // Runs a dialog modally and returns its result code.
    virtual int exec(QDialog *dialog) = 0;
};

class CUi
{
public:
    // Box texts are shown as plain text (see messageBox): a name goes in as
    // it stands, never escaped.
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The box the program shows for these: its text is plain text, always.
    // Names from the database, a file or the user go into box texts, and Qt
    // would take a text that looks like markup for rich text (and draw
    // <img src="..."> by reading that file). A word too long for a line
    // breaks (Text::breakableWords). The caller owns the box.
    static QMessageBox *messageBox(CUiBackend::Box kind, QWidget *parent, const QString &title, const QString &text,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Filters come as the forms write them, "Excel files (*.xlsx)|*.xlsx"
    // (name, bar, patterns; several pairs one after another), or in Qt's form.
    // A saved name that matches none of the chosen filter's patterns gets its
    // first extension: "journal" is saved as "journal.xlsx".
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                                   const QString &filter = QString());
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                                   const QString &filter = QString());
    // The filter in Qt's form: "Excel files (*.xlsx)", several joined by ";;".
    static QString qtFilter(const QString &filter);
    // path, or path with the first extension of filter (the first one of a
    // ";;" list) when its file name matches none of the filter's patterns.
    static QString withFilterExtension(const QString &path, const QString &filter);
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());

    static bool openUrl(const QUrl &url);

    enum class Opened { Yes, NoHandler, Refused, Missing };
    // The one way to open a local file: QUrl::fromLocalFile gives "file:///path"
    // (a hand-made "file:///" + absolute path would carry four slashes).
    // A file that is not there (or cannot be reached) is told first, as the
    // warning "Внимание" "Не удалось открыть файл <path>: <the system's
    // reason>" over parent (Missing), and the desktop is asked nothing: a
    // viewer handed a missing file fails in silence or in words of its own,
    // and the question for a program would blame a missing viewer.
    // Then the desktop is asked for a program for the file's type: without
    // one, handing the file over would do nothing the user sees, so the
    // warning "Внимание" "Не найдена программа для открытия файла <path>" is
    // shown over parent here (NoHandler; the file stays). Refused: the
    // desktop did not take the file, which the caller tells the user; the
    // other outcomes have been told here.
    static Opened openLocalFile(const QString &path, QWidget *parent = nullptr);

    static int exec(QDialog *dialog);

    // The window a box or dialog for parent is shown over. While an
    // application-modal window is open (the result window during a run), a
    // box for a window it blocks (a work page) goes over the modal window:
    // kept with the blocked window, the box would make the window manager
    // raise that window with it, over the modal one, which the user then
    // no longer sees while the window in front takes no input.
    static QWidget *owner(QWidget *parent);
    // The same for a dialog built with its own parent: shown over owner().
    static void keepAboveModal(QDialog *dialog);

    // Tests install a recording backend; nullptr restores the Qt one.
    static void setBackend(CUiBackend *backend);
    static CUiBackend &backend();
};
