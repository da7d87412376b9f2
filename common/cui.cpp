/*
 * Passes message boxes, file dialogs, dialog runs and desktop requests to the backend that
 * `current` points at, which is the Qt one unless another has been installed. The static functions
 * work around that call: filters are put into Qt's form before it, and a saved path gets its
 * extension after it. The Qt backend in turn calls the static functions to build boxes, to find
 * the window to show over and to complete a name, so its save dialog asks about the same file that
 * the caller receives.
 */
#include "common/cui.h"

#include "common/regularfile.h"
#include "common/systemerror.h"
#include "common/textutil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include <memory>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Save dialog that names the file the way CUi returns it, so that the
// question about replacing an existing file is asked about that file.
class CSaveDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The base class asks about replacing a file inside its own accept(), so the extension has to
    // be in the field before that call. An empty selection or a directory goes on unchanged.
    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        if (!chosen.isEmpty() && !QFileInfo(chosen).isDir()) {
            const QString named = CUi::withFilterExtension(chosen, selectedNameFilter());
            // The dialog reads the name from its field, which keeps what was
            // typed while it has the focus: the extension goes there.
            auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Because `named` starts with `chosen`, the rest is exactly what was added: ".xlsx"
            // for "journal", "xlsx" for "journal.". Without such a field nothing is added here,
            // and getSaveFileName() still completes the returned path.
            if (named != chosen && named.startsWith(chosen) && field && !field->text().isEmpty())
                field->setText(field->text() + named.mid(chosen.size()));
        }
        QFileDialog::accept();
    }
};

// The patterns of one Qt filter: "Excel files (*.xlsx *.xls)" or "*.xlsx".
QStringList filterPatterns(const QString &filter)
{
    // The greedy start makes the last pair of parentheses count: "Tables (old) (*.xls)" gives
    // "*.xls". Text that does not end in parentheses is taken as patterns as a whole.
    static const QRegularExpression named(QStringLiteral("^.*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = named.match(filter);
    const QString patterns = m.hasMatch() ? m.captured(1) : filter;
    return patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
}

class CQtUiBackend final : public CUiBackend
{
public:
    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The box has a parent but is deleted on return, so that finished boxes do not pile up
        // under a long-lived window.
        std::unique_ptr<QMessageBox> box(CUi::messageBox(kind, CUi::owner(parent), title, text, buttons, defaultButton));
        // Cancel is reported here even if the box had no such button, so a caller that compares
        // with Yes takes it as not confirmed.
        if (box->exec() == -1)
            return QMessageBox::Cancel;
        return box->standardButton(box->clickedButton());
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(CUi::owner(parent), caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                         QString *selectedFilter) override
    {
        // An instance of its own rather than QFileDialog's static function: the accept() above has
        // to run, and the chosen filter is read after the dialog closes.
        CSaveDialog dialog(CUi::owner(parent), caption, dir, filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().value(0);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(CUi::owner(parent), caption, dir);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    QString fileHandler(const QString &mimeType) override
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // What xdg-open would start; without xdg-utils there is none.
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // Also false when xdg-mime could not be started. The wait blocks the calling thread for at
        // most five seconds; after the kill, one more second lets the process end before `query`
        // is destroyed.
        if (!query.waitForFinished(5000)) {
            query.kill();
            query.waitForFinished(1000);
            return QString();
        }
        if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
            return QString();
        // Trimming removes the line end, so an answer without a program becomes the empty string
        // that openLocalFile() tests for.
        return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
#else
        // The desktop of these systems always has some program to offer.
        return mimeType;
#endif
    }
    int exec(QDialog *dialog) override
    {
        // Done before exec(), which shows the dialog: by then the window it stays above must be
        // set.
        CUi::keepAboveModal(dialog);
        return dialog->exec();
    }
};

CQtUiBackend qtBackend;
// Never null, since setBackend() puts the Qt backend in place of nullptr; the functions below use
// it unchecked. An installed backend is not owned and must live until it is replaced.
CUiBackend *current = &qtBackend;

} // namespace

void CUi::setBackend(CUiBackend *backend)
{
    current = backend ? backend : &qtBackend;
}

CUiBackend &CUi::backend()
{
    return *current;
}

QMessageBox::StandardButton CUi::critical(QWidget *parent, const QString &title, const QString &text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    return current->message(CUiBackend::Box::Critical, parent, title, text, buttons, def);
}

QMessageBox::StandardButton CUi::warning(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    return current->message(CUiBackend::Box::Warning, parent, title, text, buttons, def);
}

QMessageBox::StandardButton CUi::information(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    return current->message(CUiBackend::Box::Information, parent, title, text, buttons, def);
}

QMessageBox::StandardButton CUi::question(QWidget *parent, const QString &title, const QString &text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    return current->message(CUiBackend::Box::Question, parent, title, text, buttons, def);
}

QMessageBox *CUi::messageBox(CUiBackend::Box kind, QWidget *parent, const QString &title, const QString &text,
                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case CUiBackend::Box::Critical:
        icon = QMessageBox::Critical;
        break;
    case CUiBackend::Box::Warning:
        icon = QMessageBox::Warning;
        break;
    case CUiBackend::Box::Information:
        icon = QMessageBox::Information;
        break;
    case CUiBackend::Box::Question:
        icon = QMessageBox::Question;
        break;
    }
    // Created without buttons: the loop below adds them one at a time, so that it can look at the
    // role of each when it picks the default.
    auto *box = new QMessageBox(icon, title, Text::breakableWords(text), QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    // As QMessageBox's own static functions: the buttons in their order, the
    // given default or else the first that accepts.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        // Each standard button is one bit, so the mask tests one button per turn and a zero result
        // means it was not asked for.
        const auto standard = QMessageBox::StandardButton(uint(buttons) & mask);
        if (!standard)
            continue;
        QPushButton *button = box->addButton(standard);
        // The first match stays the default; later buttons are still added.
        if (box->defaultButton())
            continue;
        // With no default given, Ok | Cancel makes Ok the default. Yes | No sets none here,
        // because Yes has YesRole and not AcceptRole.
        if (defaultButton == QMessageBox::NoButton ? box->buttonRole(button) == QMessageBox::AcceptRole
                                                   : standard == defaultButton)
            box->setDefaultButton(button);
    }
    return box;
}

QString CUi::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return current->openFileName(parent, caption, dir, qtFilter(filter));
}

QString CUi::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    const QString filters = qtFilter(filter);
    QString chosen;
    const QString path = current->saveFileName(parent, caption, dir, filters, &chosen);
    if (path.isEmpty())
        return path;
    // A backend may leave `chosen` empty; the whole list then serves, of which
    // withFilterExtension() reads the first filter. A path the save dialog has already completed
    // matches its pattern and comes back unchanged.
    return withFilterExtension(path, chosen.isEmpty() ? filters : chosen);
}

QString CUi::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Without a bar the filter is taken to be in Qt's form already.
    if (parts.size() < 2)
        return filter;
    QStringList out;
    // Names stand at even places and their patterns right after them: "Excel
    // (*.xls)|*.xlsx;*.xls|All|*" becomes "Excel (*.xlsx *.xls);;All (*)". A bar at the very end
    // leaves an empty last name, which adds nothing.
    for (int i = 0; i < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        if (i + 1 >= parts.size()) { // a name without patterns
            if (!name.isEmpty())
                out << name;
            break;
        }
        const QStringList patterns = filterPatterns(parts[i + 1]);
        if (patterns.isEmpty()) {
            if (!name.isEmpty())
                out << name;
        } else if (name.isEmpty()) {
            out << patterns.join(QLatin1Char(' '));
        } else {
            // Patterns that the name shows, "Excel files (*.xlsx)", give way
            // to the ones after the bar, which are what the dialog filters by.
            static const QRegularExpression shown(QStringLiteral("^(.*?)\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
            // Only parentheses with an asterisk in them are cut off, so a name such as "Report
            // (draft)" keeps its own.
            const QRegularExpressionMatch m = shown.match(name);
            out << (m.hasMatch() ? m.captured(1) : name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                    + QLatin1Char(')');
        }
    }
    return out.join(QStringLiteral(";;"));
}

QString CUi::withFilterExtension(const QString &path, const QString &filter)
{
    const QString fileName = QFileInfo(path).fileName();
    // A path that ends in a slash names no file, so there is nothing to extend.
    if (fileName.isEmpty())
        return path;
    const QStringList patterns = filterPatterns(filter.section(QStringLiteral(";;"), 0, 0));
    QString extension;
    for (const QString &p : patterns) {
        // The expression covers the whole file name, so "*.xls" does not accept "a.xlsx"; case is
        // ignored, so "A.XLSX" passes "*.xlsx".
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(p),
                                          QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(fileName).hasMatch())
            return path;
        // Only a pattern of the form "*.ext" without further wildcards can supply an extension:
        // "*.tar.gz" gives "tar.gz", while "*.*" gives none.
        static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?\\[\\]]+)$"));
        const QRegularExpressionMatch m = plain.match(p);
        // The first usable extension is remembered but the loop goes on, because a later pattern
        // may still match: with "*.xlsx *.xls", "a.xls" is returned as it is, whereas "plan.v2"
        // becomes "plan.v2.xlsx".
        if (extension.isEmpty() && m.hasMatch())
            extension = m.captured(1);
    }
    if (extension.isEmpty())
        return path;
    // "journal." is meant as "journal" with an extension still to come.
    return (path.endsWith(QLatin1Char('.')) ? path : path + QLatin1Char('.')) + extension;
}

QString CUi::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return current->existingDirectory(parent, caption, dir);
}

bool CUi::openUrl(const QUrl &url)
{
    return current->openUrl(url);
}

CUi::Opened CUi::openLocalFile(const QString &path, QWidget *parent)
{
    // One absolute path serves the check, the messages and the URL, so a relative path means the
    // same file in all of them.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(absolute);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        // Copied at once, since the calls that build and show the message may change errno.
        const int error = errno;
        warning(parent, QStringLiteral("Внимание"), RegularFile::failure(absolute, SystemError::text(error)));
        return Opened::Missing;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(absolute).name();
    if (current->fileHandler(type).isEmpty()) {
        warning(parent, QStringLiteral("Внимание"),
                QStringLiteral("Не найдена программа для открытия файла %1").arg(QDir::toNativeSeparators(absolute)));
        return Opened::NoHandler;
    }
    return current->openUrl(QUrl::fromLocalFile(absolute)) ? Opened::Yes : Opened::Refused;
}

QWidget *CUi::owner(QWidget *parent)
{
    // Without a modal window, or without a parent, the parent is returned as given, null included.
    // The walk below begins at the parent itself, so a box for the modal window stays with it.
    QWidget *modal = QApplication::activeModalWidget();
    if (!parent || !modal)
        return parent;
    // A window below the modal one (an add window of a modal list) is not
    // blocked by it: the parent stays.
    for (QWidget *w = parent; w; w = w->parentWidget())
        if (w == modal)
            return parent;
    return modal;
}

void CUi::keepAboveModal(QDialog *dialog)
{
    QWidget *parent = dialog ? dialog->parentWidget() : nullptr;
    QWidget *modal = owner(parent);
    // Nothing to change when owner() kept the parent, or when there is no dialog or no parent.
    if (!parent || modal == parent)
        return;
    // The dialog keeps its parent (its code may read it); only the window it
    // is kept above changes, which needs the native windows of both.
    dialog->winId();
    // windowHandle() may be null until winId() has created the native window, hence both calls
    // come before it is read.
    modal->winId();
    if (QWindow *window = dialog->windowHandle())
        window->setTransientParent(modal->windowHandle());
}

int CUi::exec(QDialog *dialog)
{
    return current->exec(dialog);
}
