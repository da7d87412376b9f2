#include "archive/carchivetaskform.h"
#include "ui_carchivetaskform.h"

#include "archive/buttondelegate.h"

#include "common/cui.h"
#include "common/guilayout.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/ceditcommentdbform.h"
#include "shell/mainwindow.h"

#include <QBrush>
#include <QCloseEvent>
#include <QDomDocument>
#include <QFileInfo>
#include <QHeaderView>
#include <QHash>
#include <QHideEvent>
#include <QMap>
#include <QSet>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>

#include <iterator>

namespace {

const QString kPrefix = QStringLiteral("Архив задач: ");
const QString kError = QStringLiteral("Ошибка");

const int kSavedColumns = 7;
const int kDefaultWidths[kSavedColumns] = {30, 0, 195, 212, 100, 100, 100};

// Columns of the list.
enum Column {
    ColTick = 0,
    ColDate = 1,
    ColLine = 2,
    ColComment = 3,
    ColScheme = 4,
    ColOpen = 5,
    ColRepeat = 6,
    ColTaskId = 7,
    ColPath = 8,
    ColSubstation = 9,
};

// Cells of the archive query, in its column order.
enum QueryCell { CellDate, CellTaskId, CellPath, CellComment, CellLine, CellScheme, CellSubstation, CellOpory, CellCount };

// A cell of the list that keeps its text itself: an archive of fifty
// thousand calculations has four hundred thousand cells, and the base item
// stores its text in a container of its own. Other values (the yellow of a
// calculation without towers) are stored by the base item.
class TextItem : public QTableWidgetItem
{
public:
    explicit TextItem(const QString &text) : QTableWidgetItem(UserType), text(text) {}

    QVariant data(int role) const override
    {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(text) : QTableWidgetItem::data(role);
    }

    // The base item stores the text too and tells the list, as for any item.
    void setData(int role, const QVariant &value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            text = value.toString();
        QTableWidgetItem::setData(role, value);
    }

private:
    QString text;
};

// The sort column of each grouping entry: date, line, substation, scheme.
const int kGroupColumns[] = {ColDate, ColLine, ColSubstation, ColScheme};

int groupColumn(int index)
{
    return index >= 0 && index < int(std::size(kGroupColumns)) ? kGroupColumns[index] : ColDate;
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

} // namespace

CarchiveTaskForm::CarchiveTaskForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.archiveTaskForm")), ui(new Ui::CarchiveTaskForm)
{
    ui->setupUi(this);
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
    header->setSectionResizeMode(ColDate, QHeaderView::Stretch);
    for (int column = 0; column < kSavedColumns; ++column)
        if (column != ColDate)
            ui->tableWidget1->setColumnWidth(column, kDefaultWidths[column]);
    for (int column = kSavedColumns; column < ui->tableWidget1->columnCount(); ++column)
        ui->tableWidget1->setColumnHidden(column, true);
    ui->tableWidget1->setItemDelegateForColumn(ColOpen, new CButtonDelegate(QStringLiteral("Открыть"), ui->tableWidget1));
    ui->tableWidget1->setItemDelegateForColumn(ColRepeat,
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
    QTableWidget *table = ui->tableWidget1;
    table->setSortingEnabled(false);
    table->setRowCount(0);

    QString sql = QStringLiteral("SELECT t.data_calc, t.task_id, t.culc_rezalt, t.createComment, l.name, "
                                 "s.description, ss.name, t.opory "
                                 "FROM TASK t "
                                 "JOIN LINE l ON l.l_id = t.l_id "
                                 "JOIN SCHEME s ON s.scheme_id = t.scheme_id "
                                 "JOIN SUBSTATION ss ON ss.sbs_id = l.sbs_id ");
    QStringList params;
    if (User.UserLan != 0) {
        sql += QStringLiteral("WHERE ss.bs_id = $1 ");
        params << QString::number(User.UserLan);
    }
    sql += QStringLiteral("ORDER BY t.data_calc DESC, t.task_id DESC");

    pg_result *res = nullptr;
    const int losses = DataBase.connectionLosses();
    const int n = DataBase.Read(sql, params, res);
    // A refused query is no empty archive; a lost connection has been told.
    if (n < 0 || (n == 0 && !DataBase.ReadError(res).isEmpty())) {
        CDataBase::Clear(res);
        logger.ErrorIfOn(kPrefix + QStringLiteral("Ошибка при загрузке БД."));
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, kError,
                          QStringLiteral("Возникла ошибка при загрузки из БД, обратитесь в службу технической поддержки"));
    } else {
        table->setRowCount(n);
        // The texts that repeat from row to row (lines, schemes,
        // substations, "notsave") share one string each.
        QSet<QString> texts;
        {
            // Each cell would report its change to the list otherwise; the
            // list is drawn anew below.
            const QSignalBlocker quiet(table->model());
            for (int row = 0; row < n; ++row) {
                QStringList cells;
                for (int c = 0; c < CellCount; ++c) {
                    const QString cell = CDataBase::Cell(res, row, c);
                    const bool repeats = c == CellPath || c == CellLine || c == CellScheme || c == CellSubstation;
                    cells << (repeats ? *texts.insert(cell) : cell);
                }
                fillRow(row, cells);
            }
        }
        CDataBase::Clear(res);
        table->viewport()->update();
    }

    fitRowHeights();
    if (ui->checkBox->isChecked()) {
        table->setSortingEnabled(true);
        table->sortByColumn(groupColumn(ui->comboBox->currentIndex()), Qt::AscendingOrder);
    } else {
        table->horizontalHeader()->setSortIndicator(ColDate, Qt::AscendingOrder);
    }
}

void CarchiveTaskForm::fillRow(int row, const QStringList &cells)
{
    QTableWidget *table = ui->tableWidget1;
    auto *tick = new QTableWidgetItem();
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    tick->setCheckState(Qt::Unchecked);
    table->setItem(row, ColTick, tick);
    table->setItem(row, ColDate, new TextItem(cells.at(CellDate)));
    table->setItem(row, ColLine, new TextItem(cells.at(CellLine)));
    table->setItem(row, ColComment, new TextItem(cells.at(CellComment)));
    table->setItem(row, ColScheme, new TextItem(cells.at(CellScheme)));
    // Calculations of the previous generation carry no tower.
    if (cells.at(CellOpory).isEmpty())
        for (int c = ColTick; c <= ColScheme; ++c)
            table->item(row, c)->setBackground(QBrush(Qt::yellow));

    // Columns 5 and 6 hold no item: their buttons are drawn.
    table->setItem(row, ColTaskId, new TextItem(cells.at(CellTaskId)));
    table->setItem(row, ColPath, new TextItem(cells.at(CellPath)));
    table->setItem(row, ColSubstation, new TextItem(cells.at(CellSubstation)));
}

void CarchiveTaskForm::fitRowHeights()
{
    QTableWidget *table = ui->tableWidget1;
    const int rows = table->rowCount();
    if (rows == 0)
        return;
    // Fitting each row asks every cell of it for its size, and every row
    // resized moves all the rows below: minutes for a large archive. Cells
    // of the same text in the same column need the same height, so each
    // text is measured once; the height most rows need becomes the rows'
    // default and only the rows that need another are resized.
    // The font of the form's style sheet reaches the list only when it is
    // polished, which a first show does after this.
    table->ensurePolished();
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.widget = table;
    option.features = table->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
    option.textElideMode = table->textElideMode();
    const auto cellHeight = [&](int row, int column) {
        const QModelIndex index = table->model()->index(row, column);
        // A rect with no height would ask for the text on one endless line.
        option.rect = QRect(0, 0, table->columnWidth(column), table->verticalHeader()->defaultSectionSize());
        return table->itemDelegate(index)->sizeHint(option, index).height();
    };
    const QFontMetrics &metrics = option.fontMetrics;
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    // Whether a text fits on one line of its column, from the widths of its
    // characters (shaping every text of the list would take seconds); a
    // text with a line break never does.
    QHash<QChar, int> charWidths;
    const auto fitsOneLine = [&](const QString &text, int width) {
        int sum = margin;
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n'))
                return false;
            auto known = charWidths.constFind(ch);
            if (known == charWidths.constEnd())
                known = charWidths.insert(ch, metrics.horizontalAdvance(ch));
            sum += *known;
            if (sum > width)
                return false;
        }
        return true;
    };
    // What every row needs: the check box, the date (one line of one form)
    // and the buttons. A text that fits on one line needs no more than the date.
    int base = 0;
    for (int column : {ColTick, ColDate, ColOpen, ColRepeat})
        base = qMax(base, cellHeight(0, column));
    const int texts[] = {ColLine, ColComment, ColScheme};
    QHash<QString, int> measured[std::size(texts)];
    QVector<int> need(rows);
    QMap<int, int> rowsOfHeight;
    for (int row = 0; row < rows; ++row) {
        int height = base;
        for (int k = 0; k < int(std::size(texts)); ++k) {
            const QTableWidgetItem *item = table->item(row, texts[k]);
            const QString text = item ? item->text() : QString();
            if (fitsOneLine(text, table->columnWidth(texts[k])))
                continue;
            auto known = measured[k].constFind(text);
            if (known == measured[k].constEnd())
                known = measured[k].insert(text, cellHeight(row, texts[k]));
            height = qMax(height, *known);
        }
        need[row] = height + (table->showGrid() ? 1 : 0);
        ++rowsOfHeight[need[row]];
    }
    // The height most rows need is the rows' default; every other row gets
    // its own. A resized row with the list drawing would find the places of
    // all the rows anew, so the list draws nothing until all are set.
    auto most = rowsOfHeight.cbegin();
    for (auto it = rowsOfHeight.cbegin(); it != rowsOfHeight.cend(); ++it)
        if (it.value() > most.value())
            most = it;
    const int common = most.key();
    QHeaderView *header = table->verticalHeader();
    header->setDefaultSectionSize(common);
    const bool drawing = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    for (int row = 0; row < rows; ++row)
        if (need[row] != common)
            header->resizeSection(row, need[row]);
    table->setUpdatesEnabled(drawing);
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
    QTableWidget *table = ui->tableWidget1;
    table->horizontalHeader()->setSectionsClickable(state != Qt::Unchecked);
    if (state != Qt::Unchecked) {
        table->setSortingEnabled(true);
        table->sortByColumn(groupColumn(ui->comboBox->currentIndex()), Qt::AscendingOrder);
    } else {
        // Sorting is still on: the list goes into date order, oldest first.
        table->horizontalHeader()->setSortIndicator(ColDate, Qt::AscendingOrder);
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
    case ColDate:
        index = 0;
        break;
    case ColLine:
        index = 1;
        break;
    case ColScheme:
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
    QTableWidget *table = ui->tableWidget1;
    const int column = table->horizontalHeader()->sortIndicatorSection();
    const QString text = ui->Find_lineEdit->text();
    if (text != previousSearch)
        searchStartRow = 0;
    previousSearch = text;
    const QString wanted = text.toLower();

    int hit = -1;
    for (int row = qMax(0, searchStartRow); row < table->rowCount() && hit < 0; ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        if ((item ? item->text() : QString()).toLower().contains(wanted))
            hit = row;
    }
    if (hit < 0) {
        searchStartRow = 0;
        return;
    }
    table->setCurrentCell(hit, column);
    searchStartRow = hit == table->rowCount() - 1 ? 0 : hit + 1;
}

// ---------------------------------------------------------------------------
// Comments, workbooks and deletes

void CarchiveTaskForm::UpdateComment(int row, const QString &text)
{
    ui->tableWidget1->setItem(row, ColComment, new QTableWidgetItem(text));
}

void CarchiveTaskForm::on_tableWidget1_cellClicked(int row, int column)
{
    if (column == ColOpen) {
        Open_Button_cellClicked(row);
        return;
    }
    if (column == ColRepeat) {
        Calc_Button_cellClicked(row);
        return;
    }
    if (column != ColComment)
        return;
    const auto cell = [this, row](int c) {
        const QTableWidgetItem *item = ui->tableWidget1->item(row, c);
        return item ? item->text() : QString();
    };
    commentRow = row;
    mainForm->editCommentDBForm->taskId = cell(ColTaskId);
    mainForm->editCommentDBForm->commentText = cell(ColComment);
    mainForm->editCommentDBForm->show();
}

QString CarchiveTaskForm::buttonValue(int row, int column) const
{
    const QTableWidgetItem *item = ui->tableWidget1->item(row, column == ColOpen ? ColPath : ColTaskId);
    return item ? item->text() : QString();
}

void CarchiveTaskForm::Open_Button_cellClicked(int row)
{
    const QString stored = buttonValue(row, ColOpen);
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
    if (CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                      QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        QStringList ids;
        const QTableWidget *table = ui->tableWidget1;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *tick = table->item(row, ColTick);
            const QTableWidgetItem *id = table->item(row, ColTaskId);
            if (tick && id && tick->checkState() == Qt::Checked)
                ids << id->text();
        }
        QString error;
        if (deleteTasks(ids, &error)) {
            for (const QString &id : ids)
                logger.InfoIfOn(kPrefix + QStringLiteral("Удалена запись id=") + id);
        } else {
            CUi::critical(this, kError, error);
        }
        CleanUpdateDataBase();
    }
    // Whatever the answer, the work pages no longer stand for an archived row.
    mainForm->raschet.task_id = 0;
}

bool CarchiveTaskForm::deleteTasks(const QStringList &ids, QString *error)
{
    if (ids.isEmpty())
        return true;
    CTransaction transaction;
    if (!transaction.ok()) {
        *error = transaction.error();
        return false;
    }
    for (const QString &id : ids) {
        QString err;
        if (DataBase.SendSqlQuery(QStringLiteral("DELETE FROM TASK WHERE task_id = $1"), {id}, err)
            != PGRES_COMMAND_OK) {
            *error = err;
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Repeat of an archived calculation

void CarchiveTaskForm::Calc_Button_cellClicked(int row)
{
    const QString taskId = buttonValue(row, ColRepeat);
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
