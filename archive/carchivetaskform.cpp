#include "archive/carchivetaskform.h"
#include "ui_carchivetaskform.h"

#include "archive/archivelistmodel.h"
#include "archive/buttondelegate.h"

#include "common/cui.h"
#include "common/guilayout.h"
#include "common/textutil.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/ceditcommentdbform.h"
#include "shell/mainwindow.h"

#include <QCloseEvent>
#include <QDomDocument>
#include <QFileInfo>
#include <QHeaderView>
#include <QHash>
#include <QHideEvent>
#include <QMap>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

const QString kPrefix = QStringLiteral("Архив задач: ");
const QString kError = QStringLiteral("Ошибка");

const int kSavedColumns = 7;
const int kDefaultWidths[kSavedColumns] = {30, 0, 195, 212, 100, 100, 100};

// The list's columns are the model's.
using M = ArchiveListModel;

// Cells of the archive query, in its column order.
enum QueryCell {
    CellDate,
    CellTaskId,
    CellPath,
    CellComment,
    CellLine,
    CellScheme,
    CellSubstation,
    CellNoTower,
    CellTime,
};

// The sort column of each grouping entry: date, line, substation, scheme.
const int kGroupColumns[] = {M::ColDate, M::ColLine, M::ColSubstation, M::ColScheme};

int groupColumn(int index)
{
    return index >= 0 && index < int(std::size(kGroupColumns)) ? kGroupColumns[index] : M::ColDate;
}

bool hasWorkbookSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

// The stored path comes from this or another installation (exchange files
// carry it): only an existing regular workbook file, also where a link
// leads, may reach the desktop's handler. The absolute path, or empty.
QString workbookToOpen(const QString &stored)
{
    if (stored.isEmpty() || !hasWorkbookSuffix(stored))
        return QString();
    const QFileInfo info(stored);
    if (!info.exists() || !info.isFile())
        return QString();
    const QFileInfo target(info.canonicalFilePath());
    if (!target.isFile() || !hasWorkbookSuffix(target.fileName()))
        return QString();
    return info.absoluteFilePath();
}

// The height each row of the list needs for its texts, as the view's
// sizeHintForRow gives it, without asking every cell: cells of the same text
// in the same column need the same height, so each text is measured once,
// and a text that plainly fits one line is not measured at all.
class RowHeights
{
public:
    RowHeights(QTableView *table, const ArchiveListModel *list) : table(table), list(list)
    {
        // The font of the form's style sheet reaches the list only when it
        // is polished, which a first show does after the list is loaded.
        table->ensurePolished();
        option.initFrom(table);
        option.font = table->font();
        option.widget = table;
        option.features = table->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
        option.textElideMode = table->textElideMode();
        margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        // What every row needs: the check box, the date (one line of one
        // form) and the buttons. A text on one line needs no more than the date.
        for (int column : {M::ColTick, M::ColDate, M::ColOpen, M::ColRepeat})
            base = qMax(base, cellHeight(0, column));
    }

    int need(int row)
    {
        int height = base;
        for (int k = 0; k < int(std::size(kTexts)); ++k)
            height = qMax(height, textHeight(row, k));
        return height + (table->showGrid() ? 1 : 0);
    }

private:
    static constexpr int kTexts[] = {M::ColLine, M::ColComment, M::ColScheme};

    int cellHeight(int row, int column)
    {
        const QModelIndex index = list->index(row, column);
        // A rect with no height would ask for the text on one endless line.
        option.rect = QRect(0, 0, table->columnWidth(column), table->verticalHeader()->defaultSectionSize());
        return table->itemDelegate(index)->sizeHint(option, index).height();
    }

    // The height the text of that row and text column needs; 0 for one line.
    int textHeight(int row, int k)
    {
        const QString &text = list->text(row, kTexts[k]);
        // A text the rows share (a line, a scheme) is one string: it is
        // found by where it lies before its characters are read. Each
        // comment is a text of its own.
        const bool shared = kTexts[k] != M::ColComment;
        if (shared) {
            const auto seen = byPlace[k].constFind(text.constData());
            if (seen != byPlace[k].constEnd())
                return *seen;
        }
        int height = 0;
        if (!fitsOneLine(text, table->columnWidth(kTexts[k]))) {
            auto known = measured[k].constFind(text);
            if (known == measured[k].constEnd())
                known = measured[k].insert(text, cellHeight(row, kTexts[k]));
            height = *known;
        }
        if (shared)
            byPlace[k].insert(text.constData(), height);
        return height;
    }

    // Whether a text fits on one line of its column, from the widths of its
    // characters (shaping every text of the list would take seconds); a
    // text with a line break never does.
    bool fitsOneLine(const QString &text, int width)
    {
        int sum = margin;
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n'))
                return false;
            int &known = charWidths[ch.unicode()];
            if (known < 0)
                known = option.fontMetrics.horizontalAdvance(ch);
            sum += known;
            if (sum > width)
                return false;
        }
        return true;
    }

    QTableView *table;
    const ArchiveListModel *list;
    QStyleOptionViewItem option;
    int margin = 0;
    int base = 0;
    // The width of each character met, by its code (-1 not yet met).
    std::vector<int> charWidths = std::vector<int>(0x10000, -1);
    QHash<QString, int> measured[std::size(kTexts)];
    QHash<const QChar *, int> byPlace[std::size(kTexts)];
};

} // namespace

CarchiveTaskForm::CarchiveTaskForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.archiveTaskForm")), ui(new Ui::CarchiveTaskForm)
{
    ui->setupUi(this);
    list = new ArchiveListModel(this);
    ui->tableWidget1->setModel(list);
    unread = new UnreadNote(this);
    ui->verticalLayout->insertWidget(1, unread);
    connect(ui->tableWidget1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { on_tableWidget1_cellClicked(index.row(), index.column()); });
    SetGui();
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CarchiveTaskForm::~CarchiveTaskForm()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Layout and "gui.ini"

void CarchiveTaskForm::SetGui()
{
    QHeaderView *header = ui->tableWidget1->horizontalHeader();
    // The 15-pixel header type would raise the minimum above the tick column's 30.
    header->setMinimumSectionSize(20);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(M::ColDate, QHeaderView::Stretch);
    for (int column = 0; column < kSavedColumns; ++column)
        if (column != M::ColDate)
            ui->tableWidget1->setColumnWidth(column, kDefaultWidths[column]);
    for (int column = kSavedColumns; column < M::ColumnCount; ++column)
        ui->tableWidget1->setColumnHidden(column, true);
    ui->tableWidget1->setItemDelegateForColumn(M::ColOpen,
                                               new CButtonDelegate(QStringLiteral("Открыть"), ui->tableWidget1));
    ui->tableWidget1->setItemDelegateForColumn(M::ColRepeat,
                                               new CButtonDelegate(QStringLiteral("Повторить"), ui->tableWidget1));
    connect(header, &QHeaderView::sectionClicked, this, &CarchiveTaskForm::sectionClicked);
    // A click would move the hidden sort indicator, and with it the search column.
    header->setSectionsClickable(false);
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("archiveTaskForm_TableWidget1"), ui->tableWidget1);
    GuiLayout::applyWindowSize(doc, QStringLiteral("archiveTaskForm_Form"), this);
}

void CarchiveTaskForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("archiveTaskForm_TableWidget1"), ui->tableWidget1, kSavedColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("archiveTaskForm_Form"), this);
}

// ---------------------------------------------------------------------------
// Showing, loading and closing

void CarchiveTaskForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

void CarchiveTaskForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void CarchiveTaskForm::showEvent(QShowEvent *event)
{
    logger.InfoIfOn(kPrefix + QStringLiteral("Инициализация компонентов"));
    ui->tableWidget1->horizontalHeader()->show();
    ui->deleteButton->setVisible(User.IsCalcDelete != 0);
    CleanUpdateDataBase();
    searchStartRow = 0;
    QWidget::showEvent(event);
}

void CarchiveTaskForm::CleanUpdateDataBase()
{
    QTableView *table = ui->tableWidget1;
    table->setSortingEnabled(false);
    // The old rows go before the new ones are read: the two never sit in
    // memory together.
    list->setRows({});
    unread->clear();

    // The rows come unsorted and are put newest first here: the server
    // sorts rows this wide on disk once they pass its working memory (4 MB
    // by default, a few thousand calculations), which took as long as the
    // rest of the query. The time of a calculation in milliseconds (the
    // column keeps no finer part) orders it as its timestamp does, the
    // infinite times (an exchange file may carry them) at the ends.
    QString sql = QStringLiteral("SELECT t.data_calc, t.task_id, t.culc_rezalt, t.createComment, l.name, "
                                 "s.description, ss.name, (coalesce(t.opory, '') = '')::int, "
                                 "CASE WHEN isfinite(t.data_calc) "
                                 "THEN (extract(epoch FROM t.data_calc) * 1000)::bigint "
                                 "WHEN t.data_calc > 'epoch' THEN 9223372036854775807 "
                                 "ELSE -9223372036854775807 END "
                                 "FROM TASK t "
                                 "JOIN LINE l ON l.l_id = t.l_id "
                                 "JOIN SCHEME s ON s.scheme_id = t.scheme_id "
                                 "JOIN SUBSTATION ss ON ss.sbs_id = l.sbs_id ");
    QStringList params;
    if (User.UserLan != 0) {
        sql += QStringLiteral("WHERE ss.bs_id = $1");
        params << QString::number(User.UserLan);
    }

    pg_result *res = nullptr;
    const int losses = DataBase.connectionLosses();
    const int n = DataBase.Read(sql, params, res);
    // A refused query is no empty archive; a lost connection has been told.
    if (n < 0 || (n == 0 && !DataBase.ReadError(res).isEmpty())) {
        // An empty list would pass for an empty archive. A refusal is told
        // by the server's first line; a loss as its box told it.
        const QString reason = DataBase.ReadError(n < 0 ? nullptr : res);
        unread->tell(DataBase.connectionLosses() == losses ? reason.section(QLatin1Char('\n'), 0, 0) : reason);
        CDataBase::Clear(res);
        logger.ErrorIfOn(kPrefix + QStringLiteral("Ошибка при загрузке БД."));
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, kError,
                          QStringLiteral("Возникла ошибка при загрузки из БД, обратитесь в службу технической поддержки"));
    } else {
        // Newest first; of one time, the highest task id first.
        QVector<qint64> time(n);
        QVector<int> id(n), order(n);
        for (int row = 0; row < n; ++row) {
            time[row] = CDataBase::CellInt64(res, row, CellTime);
            id[row] = CDataBase::CellInt(res, row, CellTaskId);
            order[row] = row;
        }
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return time[a] != time[b] ? time[a] > time[b] : id[a] > id[b]; });
        QVector<M::Row> rows(n);
        // The texts that repeat from row to row (lines, schemes,
        // substations, "notsave") share one string each.
        CDataBase::SharedCells shared;
        for (int k = 0; k < n; ++k) {
            const int row = order[k];
            M::Row &r = rows[k];
            r.date = CDataBase::Cell(res, row, CellDate);
            r.time = time[row];
            r.taskId = CDataBase::Cell(res, row, CellTaskId);
            r.path = shared(res, row, CellPath);
            r.comment = CDataBase::Cell(res, row, CellComment);
            r.line = shared(res, row, CellLine);
            r.scheme = shared(res, row, CellScheme);
            r.substation = shared(res, row, CellSubstation);
            // Calculations of the previous generation carry no tower.
            r.noTower = CDataBase::CellInt(res, row, CellNoTower) != 0;
        }
        CDataBase::Clear(res);
        list->setRows(std::move(rows));
    }
    // A new list starts at its top, wherever the last one was left.
    table->scrollToTop();

    fitRowHeights();
    if (ui->checkBox->isChecked()) {
        table->setSortingEnabled(true);
        table->sortByColumn(groupColumn(ui->comboBox->currentIndex()), Qt::AscendingOrder);
    } else {
        table->horizontalHeader()->setSortIndicator(M::ColDate, Qt::AscendingOrder);
    }
}

void CarchiveTaskForm::fitRowHeights()
{
    const int rows = list->rowCount();
    if (rows == 0)
        return;
    // Fitting each row asks every cell of it for its size, and every row
    // resized moves all the rows below: minutes for a large archive. So
    // the height most rows need becomes the rows' default and only the
    // rows that need another are resized.
    RowHeights heights(ui->tableWidget1, list);
    QVector<int> need(rows);
    QMap<int, int> rowsOfHeight;
    for (int row = 0; row < rows; ++row) {
        need[row] = heights.need(row);
        ++rowsOfHeight[need[row]];
    }
    auto most = rowsOfHeight.cbegin();
    for (auto it = rowsOfHeight.cbegin(); it != rowsOfHeight.cend(); ++it)
        if (it.value() > most.value())
            most = it;
    const int common = most.key();
    QHeaderView *header = ui->tableWidget1->verticalHeader();
    header->setDefaultSectionSize(common);
    // A resized row with the list drawing would find the places of all the
    // rows anew, so the list draws nothing until all are set.
    const bool drawing = ui->tableWidget1->updatesEnabled();
    ui->tableWidget1->setUpdatesEnabled(false);
    for (int row = 0; row < rows; ++row)
        if (need[row] != common)
            header->resizeSection(row, need[row]);
    ui->tableWidget1->setUpdatesEnabled(drawing);
}

void CarchiveTaskForm::on_closeButton_clicked()
{
    logger.InfoIfOn(kPrefix + QStringLiteral("Закрытие формы"));
    hide();
}

// ---------------------------------------------------------------------------
// Grouping and search

void CarchiveTaskForm::on_checkBox_stateChanged(int state)
{
    QTableView *table = ui->tableWidget1;
    table->horizontalHeader()->setSectionsClickable(state != Qt::Unchecked);
    if (state != Qt::Unchecked) {
        table->setSortingEnabled(true);
        table->sortByColumn(groupColumn(ui->comboBox->currentIndex()), Qt::AscendingOrder);
    } else {
        // Sorting is still on: the list goes into date order, oldest first.
        table->horizontalHeader()->setSortIndicator(M::ColDate, Qt::AscendingOrder);
        table->setSortingEnabled(false);
    }
}

void CarchiveTaskForm::on_comboBox_currentIndexChanged(int index)
{
    // Sorts while grouping is on; otherwise it only moves the search column.
    ui->tableWidget1->horizontalHeader()->setSortIndicator(groupColumn(index), Qt::AscendingOrder);
}

void CarchiveTaskForm::sectionClicked(int idx)
{
    if (!ui->checkBox->isChecked())
        return;
    int index = -1;
    switch (idx) {
    case M::ColDate:
        index = 0;
        break;
    case M::ColLine:
        index = 1;
        break;
    case M::ColScheme:
        index = 3;
        break;
    default:
        return;
    }
    const bool blocked = ui->comboBox->blockSignals(true);
    ui->comboBox->setCurrentIndex(index);
    ui->comboBox->blockSignals(blocked);
}

void CarchiveTaskForm::on_FindButton_clicked()
{
    QTableView *table = ui->tableWidget1;
    const int column = table->horizontalHeader()->sortIndicatorSection();
    const QString text = ui->Find_lineEdit->text();
    if (text != previousSearch)
        searchStartRow = 0;
    previousSearch = text;
    const QString wanted = text.toLower();

    int hit = -1;
    const int rows = list->rowCount();
    for (int row = qMax(0, searchStartRow); row < rows && hit < 0; ++row)
        if (list->text(row, column).toLower().contains(wanted))
            hit = row;
    if (hit < 0) {
        searchStartRow = 0;
        return;
    }
    table->setCurrentIndex(list->index(hit, column));
    searchStartRow = hit == rows - 1 ? 0 : hit + 1;
}

// ---------------------------------------------------------------------------
// Comments, workbooks and deletes

void CarchiveTaskForm::UpdateComment(int row, const QString &text)
{
    if (!list->setData(list->index(row, M::ColComment), text))
        return;
    RowHeights heights(ui->tableWidget1, list);
    ui->tableWidget1->verticalHeader()->resizeSection(row, heights.need(row));
}

void CarchiveTaskForm::on_tableWidget1_cellClicked(int row, int column)
{
    if (column == M::ColOpen) {
        Open_Button_cellClicked(row);
        return;
    }
    if (column == M::ColRepeat) {
        Calc_Button_cellClicked(row);
        return;
    }
    // The comment is the calculation's: only a user who may change
    // calculations edits it.
    if (column != M::ColComment || User.IsCalcEdit == 0)
        return;
    if (row < 0 || row >= list->rowCount())
        return;
    commentRow = row;
    mainForm->editCommentDBForm->taskId = list->text(row, M::ColTaskId);
    mainForm->editCommentDBForm->commentText = list->text(row, M::ColComment);
    mainForm->editCommentDBForm->show();
}

QString CarchiveTaskForm::buttonValue(int row, int column) const
{
    if (row < 0 || row >= list->rowCount())
        return QString();
    return list->text(row, column == M::ColOpen ? M::ColPath : M::ColTaskId);
}

void CarchiveTaskForm::Open_Button_cellClicked(int row)
{
    const QString stored = buttonValue(row, M::ColOpen);
    const QString path = workbookToOpen(stored);
    if (path.isEmpty() || CUi::openLocalFile(path, this) == CUi::Opened::Refused) {
        CUi::critical(this, kError, QStringLiteral("Файл отсутствует"));
        logger.ErrorIfOn(kPrefix + QStringLiteral("Ошибка открытия файла:") + stored);
    }
}

void CarchiveTaskForm::on_deleteButton_clicked()
{
    if (User.IsCalcDelete == 0)
        return;
    QStringList ids;
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->ticked(row))
            ids << list->text(row, M::ColTaskId);
    // «Нет» is the default: Enter, pressed out of habit, deletes nothing;
    // the count shows how much a «Да» takes.
    if (CUi::question(this, QStringLiteral("Вопрос"),
                      QStringLiteral("Удалить запись?\nОтмечено расчетов: %1").arg(ids.size()),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes) {
        QString error;
        QStringList gone;
        const int losses = DataBase.connectionLosses();
        if (deleteTasks(ids, &error, &gone)) {
            for (const QString &id : ids)
                if (!gone.contains(id))
                    logger.InfoIfOn(kPrefix + QStringLiteral("Удалена запись id=") + id);
            // Gone already: not this user's delete, said and not logged.
            if (!gone.isEmpty())
                CUi::warning(this, QStringLiteral("Внимание"), CDataBase::alreadyGoneText(gone.size()));
        } else {
            CUi::critical(this, kError, error);
        }
        // After a server that did not answer, a read now would wait for it
        // again and tell it a second time; the list stands as read (a
        // transaction that lost its connection deleted nothing).
        if (DataBase.connectionLosses() == losses)
            CleanUpdateDataBase();
        // A delete without an answer: the list is read again once the
        // server answers.
        DataBase.rereadWhenBack(this, [this] {
            if (isVisible())
                CleanUpdateDataBase();
        });
    }
    // Whatever the answer, the work pages no longer stand for an archived row.
    mainForm->raschet.task_id = 0;
}

bool CarchiveTaskForm::deleteTasks(const QStringList &ids, QString *error, QStringList *gone)
{
    if (ids.isEmpty())
        return true;
    CTransaction transaction;
    if (!transaction.ok()) {
        *error = transaction.error();
        return false;
    }
    QStringList notThere;
    for (const QString &id : ids) {
        QString err;
        const int changed = DataBase.Change(QStringLiteral("DELETE FROM TASK WHERE task_id = $1"), {id}, err);
        if (changed < 0) {
            *error = err;
            return false;
        }
        if (changed == 0)
            notThere << id;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    *gone = notThere;
    return true;
}

// ---------------------------------------------------------------------------
// Repeat of an archived calculation

void CarchiveTaskForm::Calc_Button_cellClicked(int row)
{
    const QString taskId = buttonValue(row, M::ColRepeat);
    // The list is as old as its last load: a calculation deleted since then
    // restores nothing.
    const int id = Text::toInt(taskId);
    if (id != 0) {
        pg_result *res = nullptr;
        const int losses = DataBase.connectionLosses();
        const int n = DataBase.Read(QStringLiteral("SELECT task_id FROM TASK WHERE task_id = $1"),
                                    {QString::number(id)}, res);
        const QString failure = DataBase.ReadError(n < 0 ? nullptr : res);
        CDataBase::Clear(res);
        if (!failure.isEmpty()) {
            if (DataBase.connectionLosses() == losses)
                CUi::critical(this, kError, failure);
            return;
        }
        if (n == 0) {
            CUi::critical(this, kError, QStringLiteral("Расчет не найден в архиве."));
            CleanUpdateDataBase();
            return;
        }
    }
    RepeatTask(taskId);
}
