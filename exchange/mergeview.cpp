#include "exchange/mergeview.h"

#include "common/cui.h"
#include "exchange/checktree.h"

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
    if (QListWidgetItem *item = list->item(row))
        item->setText(text);
}

void CListMergeSink::removeLine(int row)
{
    delete list->takeItem(row);
}

namespace MergeView {

Merge::Selection selection(const QTreeWidget *tree)
{
    const CheckTree::Ticked t = CheckTree::ticked(tree);
    return Merge::Selection{t.stations, t.stationNames, t.substations, t.lines};
}

bool openChosenFile(QWidget *parent, const QString &filter, QFile *file)
{
    const QString path = CUi::getOpenFileName(parent, QStringLiteral("Открыть"), QString(), filter);
    if (path.isEmpty())
        return false;
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Text)) {
        CUi::warning(parent, QStringLiteral("Ошибка файла"), QStringLiteral("Не удалось открыть файл"));
        return false;
    }
    return true;
}

bool importExchange(QWidget *parent, QListWidget *list, const Exchange::Document &document, const QTreeWidget *tree,
                    bool withCalculations, Merge::CalculationStep *calculations)
{
    CListMergeSink sink(list);
    QString error;
    int lost = 0;
    if (!Merge::runExchange(document, selection(tree), withCalculations, sink, calculations, &error, &lost)) {
        CUi::critical(parent, QStringLiteral("Ошибка"), error);
        return false;
    }
    if (lost > 0)
        incomplete(parent, lost);
    else
        CUi::information(parent, QStringLiteral("Импорт"), QStringLiteral("Импорт успешно завершен"));
    return true;
}

bool importK3(QWidget *parent, QListWidget *list, const QString &path, Exchange::Document &document,
              Merge::CalculationStep *calculations)
{
    CListMergeSink sink(list);
    QString error;
    Merge::ParseError parseError;
    int lost = 0;
    if (!Merge::runK3File(path, document, sink, calculations, &error, &parseError, &lost)) {
        CUi::critical(parent, QStringLiteral("Ошибка"), error);
        return false;
    }
    if (parseError.failed)
        notParsed(parent, parseError);
    else if (lost > 0)
        incomplete(parent, lost);
    return true;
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
