/*
 * Stands in for the user: answers dialogs from queues that a test fills beforehand, and logs the
 * calls. Boxes, file dialogs and modal runs have a queue each, served first in, first out, so the
 * order between different sorts is not checked. A call without a fitting answer is noted in
 * unexpected and gets a neutral result, except that lenient lets boxes pass. Leftover answers
 * count against the test as well, through clean and report.
 */
#include "tests/support/recordingui.h"

#include <QDialog>

CRecordingUi::CRecordingUi()
{
    CUi::setBackend(this);
}

CRecordingUi::~CRecordingUi()
{
    // A backend installed after this one stays in place.
    if (&CUi::backend() == this)
        CUi::setBackend(nullptr);
}

QString CRecordingUi::kindName(Box kind)
{
    switch (kind) {
    case Box::Critical:
        return QStringLiteral("critical");
    case Box::Warning:
        return QStringLiteral("warning");
    case Box::Information:
        return QStringLiteral("information");
    case Box::Question:
        return QStringLiteral("question");
    }
    return QString();
}

void CRecordingUi::expectBox(const QString &kind, const QString &title, const QString &text,
                             QMessageBox::StandardButton answer)
{
    // kind must be spelled as kindName returns it, since message compares all three strings
    // exactly.
    expectedBoxes.enqueue({kind, title, text, answer});
}

void CRecordingUi::answerFile(const QString &path, const QString &chosenFilter)
{
    files.enqueue({path, chosenFilter});
}

void CRecordingUi::answerExec(std::function<int(QDialog *)> handler)
{
    execs.enqueue(std::move(handler));
}

QList<CRecordingUi::Call> CRecordingUi::boxes() const
{
    // calls also holds file dialogs, opened URLs and modal runs, hence the filter by kind.
    QList<Call> out;
    for (const Call &c : calls)
        if (c.kind == QLatin1String("critical") || c.kind == QLatin1String("warning")
            || c.kind == QLatin1String("information") || c.kind == QLatin1String("question"))
            out << c;
    return out;
}

bool CRecordingUi::clean() const
{
    // Boxes passed by lenient do not count here, though they are in calls.
    return unexpected.isEmpty() && expectedBoxes.isEmpty() && files.isEmpty() && execs.isEmpty();
}

QString CRecordingUi::report() const
{
    QStringList lines;
    for (const QString &u : unexpected)
        lines << QStringLiteral("unexpected: ") + u;
    for (const Expected &e : expectedBoxes)
        lines << QStringLiteral("never shown: %1 [%2] %3").arg(e.kind, e.title, e.text);
    if (!files.isEmpty())
        lines << QStringLiteral("%1 file answers unused").arg(files.size());
    if (!execs.isEmpty())
        lines << QStringLiteral("%1 modal runs never happened").arg(execs.size());
    return lines.join(QLatin1Char('\n'));
}

void CRecordingUi::reset()
{
    // Settings such as lenient, lenientAnswer, urlResult and handler keep their values.
    calls.clear();
    urls.clear();
    handlerQueries.clear();
    unexpected.clear();
    expectedBoxes.clear();
    files.clear();
    execs.clear();
}

QMessageBox::StandardButton CRecordingUi::message(Box kind, QWidget *, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons, QMessageBox::StandardButton)
{
    const QString k = kindName(kind);
    calls << Call{k, title, text};
    if (!expectedBoxes.isEmpty()) {
        // Only the head is compared, and a mismatch leaves it queued. With A and B expected but B
        // shown first, B is noted as unexpected, a following A still matches, and B then remains
        // as never shown.
        const Expected &e = expectedBoxes.head();
        if (e.kind == k && e.title == title && e.text == text)
            return expectedBoxes.dequeue().answer;
        if (!lenient) {
            unexpected << QStringLiteral("%1 [%2] %3 (expected %4 [%5] %6)").arg(k, title, text, e.kind, e.title, e.text);
            return QMessageBox::NoButton;
        }
    }
    // Reached with an empty queue or a box that differs from the head, which goes on waiting for
    // its own.
    if (lenient)
        return lenientAnswer;
    unexpected << QStringLiteral("%1 [%2] %3").arg(k, title, text);
    return QMessageBox::NoButton;
}

CRecordingUi::FileAnswer CRecordingUi::fileAnswer(const QString &kind, const QString &caption, const QString &dir,
                                                  const QString &filter)
{
    calls << Call{kind, caption, dir + QLatin1Char('|') + filter};
    if (files.isEmpty()) {
        unexpected << QStringLiteral("%1 dialog [%2]").arg(kind, caption);
        // The empty path is what Qt's file dialogs return on cancel, so the caller sees a
        // cancelled dialog.
        return {};
    }
    return files.dequeue();
}

QString CRecordingUi::openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter)
{
    return fileAnswer(QStringLiteral("open"), caption, dir, filter).path;
}

QString CRecordingUi::saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                                   QString *selectedFilter)
{
    const FileAnswer answer = fileAnswer(QStringLiteral("save"), caption, dir, filter);
    // Written even when no answer was queued; the filter is then empty.
    if (selectedFilter)
        *selectedFilter = answer.filter;
    return answer.path;
}

QString CRecordingUi::existingDirectory(QWidget *, const QString &caption, const QString &dir)
{
    return fileAnswer(QStringLiteral("dir"), caption, dir, QString()).path;
}

bool CRecordingUi::openUrl(const QUrl &url)
{
    calls << Call{QStringLiteral("url"), url.toString(), QString()};
    urls << url;
    return urlResult;
}

QString CRecordingUi::fileHandler(const QString &mimeType)
{
    handlerQueries << mimeType;
    return handler;
}

int CRecordingUi::exec(QDialog *dialog)
{
    calls << Call{QStringLiteral("exec"), QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle()};
    if (execs.isEmpty()) {
        unexpected << QStringLiteral("modal run of %1 \"%2\"").arg(calls.last().title, dialog->windowTitle());
        return QDialog::Rejected;
    }
    // The handler leaves the queue before it runs, so a dialog opened from inside it takes the
    // next entry. Its return value becomes the dialog's result.
    return execs.dequeue()(dialog);
}
