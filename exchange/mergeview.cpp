/*
 * Gives import windows their file picking, their merge runs and the message boxes that tell the
 * outcome. The openers turn a picked path into an open stream or a warning. importExchange and
 * importK3 wrap the window's list in a sink that lives for that one call, run the merge, send the
 * edit notice and then choose the message from the flags the run set. Nothing is kept here between
 * calls: the list, the tree and the document belong to the caller.
 */
#include "exchange/mergeview.h"

#include "common/cui.h"
#include "common/regularfile.h"
#include "database/editnotice.h"
#include "exchange/checktree.h"
#include "exchange/exchangefile.h"

#include <QFile>
#include <QListWidget>

void CListMergeSink::clear()
{
    list->clear();
}

void CListMergeSink::insertLine(int row, const QString &text)
{
    list->insertItem(row, text);
}

void CListMergeSink::setLine(int row, const QString &text)
{
    // A row without an item gives null here and the text is dropped.
    if (QListWidgetItem *item = list->item(row))
        item->setText(text);
}

void CListMergeSink::removeLine(int row)
{
    // takeItem only detaches the item and hands it to the caller, so it must be deleted here. A
    // row out of range gives null, which delete accepts.
    delete list->takeItem(row);
}

namespace MergeView {

Merge::Selection selection(const QTreeWidget *tree)
{
    const CheckTree::Ticked t = CheckTree::ticked(tree);
    // Filled by position: a change in the order of Selection's fields must be followed here.
    return Merge::Selection{t.stations, t.stationNames, t.substations, t.lines};
}

QString chooseFile(QWidget *parent, const QString &filter)
{
    return CUi::getOpenFileName(parent, QStringLiteral("Открыть"), QString(), filter);
}

bool openFile(QWidget *parent, const QString &path, QFile *file)
{
    // Never a blocking open: a FIFO would keep the program waiting for ever.
    switch (RegularFile::open(path, file)) {
    case RegularFile::Read:
        return true;
    case RegularFile::Refused: {
        // Only the flag and the message are set, so the shared warning is used without a place in
        // the file.
        Merge::ParseError notAFile;
        notAFile.failed = true;
        notAFile.message = Merge::notAFile();
        notParsed(parent, notAFile);
        return false;
    }
    case RegularFile::NotOpened:
        break;
    }
    CUi::warning(parent, QStringLiteral("Ошибка файла"), QStringLiteral("Не удалось открыть файл"));
    return false;
}

bool openChosenFile(QWidget *parent, const QString &filter, QFile *file, QString *path)
{
    const QString chosen = chooseFile(parent, filter);
    // Written before the test below: after a cancelled dialog the caller's path is empty, not its
    // earlier value.
    if (path)
        *path = chosen;
    // A cancelled dialog ends here without a warning, as openFile is not reached.
    return !chosen.isEmpty() && openFile(parent, chosen, file);
}

bool importExchange(QWidget *parent, QListWidget *list, const Exchange::Document &document, const QTreeWidget *tree,
                    bool withCalculations, Merge::CalculationStep *calculations)
{
    CListMergeSink sink(list);
    QString error;
    int lost = 0;
    // error is shown only when the run returns false, and lost is looked at only when it returns
    // true.
    const bool merged = Merge::runExchange(document, selection(tree), withCalculations, sink, calculations, &error, &lost);
    // The merge may have added segments to the pages' line.
    EditNotice::send(parent);
    if (!merged) {
        CUi::critical(parent, QStringLiteral("Ошибка"), error);
        return false;
    }
    if (lost > 0)
        incomplete(parent, lost);
    else
        CUi::information(parent, QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
    return true;
}

K3Outcome importK3(QWidget *parent, QListWidget *list, const QString &path, Exchange::Document &document,
                   Merge::CalculationStep *calculations)
{
    CListMergeSink sink(list);
    QString error;
    Merge::ParseError parseError;
    int lost = 0;
    // A true result does not yet mean merged: a file that does not parse or does not open also
    // comes back as true. The checks below therefore keep this order: stopped, not parsed, no
    // document, and only then merged.
    const bool merged = Merge::runK3File(path, document, sink, calculations, &error, &parseError, &lost);
    EditNotice::send(parent);
    if (!merged) {
        CUi::critical(parent, QStringLiteral("Ошибка"), error);
        return K3Outcome::Stopped;
    }
    if (parseError.failed) {
        notParsed(parent, parseError);
        return K3Outcome::Refused;
    }
    if (document.isNull())
        return K3Outcome::Refused; // not opened: the opening line says so
    // Unlike importExchange, a whole success shows no box. Records left behind add a warning, but
    // the outcome stays Merged.
    if (lost > 0)
        incomplete(parent, lost);
    return K3Outcome::Merged;
}

void incomplete(QWidget *parent, int notCarried)
{
    CUi::warning(parent, QStringLiteral("Импорт"),
                 QStringLiteral("Импорт завершен не полностью: не перенесено записей: %1. "
                                "Они названы в списке результатов.")
                     .arg(notCarried));
}

void notParsed(QWidget *parent, const Merge::ParseError &error)
{
    // A file refused before it was read (its size) has no place to name.
    const QString text = QStringLiteral("Файл не является файлом экспорта: %1").arg(error.message);
    CUi::warning(parent, QStringLiteral("Ошибка файла"),
                 error.line > 0 ? text + QStringLiteral(" (строка %1, столбец %2)").arg(error.line).arg(error.column)
                                : text);
}

} // namespace MergeView
