/*
 * Routes message boxes, file dialogs, URL opening and modal dialogs through one replaceable
 * backend object. The static CUi functions do no work of their own beyond passing their arguments
 * to the backend that "current" points at, which is the Qt one until setBackend names another.
 * Windows written against CUi can therefore run with a backend that answers without showing
 * anything. The pointer is one plain global for the whole process and has no lock.
 */
#include "shell/cui.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

class CQtUiBackend final : public CUiBackend
{
public:
    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The four listed kinds return from inside the switch, so the NoButton below is reached
        // only by a value outside them.
        switch (kind) {
        case Box::Critical:
            return QMessageBox::critical(parent, title, text, buttons, defaultButton);
        case Box::Warning:
            return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        case Box::Information:
            return QMessageBox::information(parent, title, text, buttons, defaultButton);
        case Box::Question:
            return QMessageBox::question(parent, title, text, buttons, defaultButton);
        }
        return QMessageBox::NoButton;
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    int exec(QDialog *dialog) override { return dialog->exec(); }
};

CQtUiBackend qtBackend;
// Starts at the Qt backend, so calls made before any setBackend already have a target and the
// pointer needs no null check.
CUiBackend *current = &qtBackend;

} // namespace

void CUi::setBackend(CUiBackend *backend)
{
    // Null brings the Qt backend back. The pointer is only borrowed: nothing here deletes a
    // backend, so one that is set must live until another replaces it.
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

QString CUi::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return current->openFileName(parent, caption, dir, filter);
}

QString CUi::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return current->saveFileName(parent, caption, dir, filter);
}

QString CUi::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return current->existingDirectory(parent, caption, dir);
}

bool CUi::openUrl(const QUrl &url)
{
    return current->openUrl(url);
}

bool CUi::openLocalFile(const QString &path)
{
    return current->openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

int CUi::exec(QDialog *dialog)
{
    return current->exec(dialog);
}
