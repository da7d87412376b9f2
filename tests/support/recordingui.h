#pragma once

#include "common/cui.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include <functional>

// Test backend of the UI seam: records every box, file dialog, opened address
// and modal run, and answers from a script. Anything not scripted is noted as
// unexpected (and answered "No"/cancel), so a test fails on a surprise box:
// check clean() in cleanup().
class CRecordingUi : public CUiBackend
{
public:
    struct Call
    {
        QString kind;  // critical, warning, information, question, open, save, dir, url, exec
        QString title; // box title, dialog caption, address, dialog class
        QString text;  // box text, "folder|filter" of a dialog (the filter in Qt's form)
    };

    CRecordingUi();  // installs itself
    ~CRecordingUi() override; // restores the Qt backend

    // The next box must be of this kind ("critical", "warning",
    // "information", "question"), title and text; it is answered with answer.
    void expectBox(const QString &kind, const QString &title, const QString &text,
                   QMessageBox::StandardButton answer = QMessageBox::Ok);
    // The next file or folder dialog returns path (empty = cancelled); a save
    // dialog reports chosenFilter as the filter picked (empty: the first).
    void answerFile(const QString &path, const QString &chosenFilter = QString());
    // The next modal run is handed to handler, whose value is the result code.
    void answerExec(std::function<int(QDialog *)> handler);
    // Answer every unscripted box with this button instead of failing.
    void setLenient(QMessageBox::StandardButton answer) { lenient = true; lenientAnswer = answer; }

    bool urlResult = true; // what the desktop handler reports
    // The desktop's program for every file type (empty: none); the types
    // asked about are kept in handlerQueries.
    QString handler = QStringLiteral("handler.desktop");
    QStringList handlerQueries;
    QList<Call> calls;
    QList<QUrl> urls;
    QStringList unexpected;

    QList<Call> boxes() const;
    // No unexpected call and every scripted answer used.
    bool clean() const;
    QString report() const;
    void reset();

    QMessageBox::StandardButton message(Box kind, QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                         QString *selectedFilter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    QString fileHandler(const QString &mimeType) override;
    int exec(QDialog *dialog) override;

    static QString kindName(Box kind);

private:
    struct Expected
    {
        QString kind, title, text;
        QMessageBox::StandardButton answer;
    };
    struct FileAnswer
    {
        QString path, filter;
    };
    FileAnswer fileAnswer(const QString &kind, const QString &caption, const QString &dir, const QString &filter);

    QQueue<Expected> expectedBoxes;
    QQueue<FileAnswer> files;
    QQueue<std::function<int(QDialog *)>> execs;
    bool lenient = false;
    QMessageBox::StandardButton lenientAnswer = QMessageBox::Ok;
};

// In a QtTest slot: fail with the recorded surprises.
#define KALIMAR_VERIFY_UI(ui) QVERIFY2((ui).clean(), qPrintable((ui).report()))
