#include "archive/cpreviewimport.h"
#include "ui_cpreviewimport.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "engine/craspg.h"
#include "network/networktree.h"
#include "task/archiverow.h"

#include <QDateTime>
#include <QMimeData>
#include <QDropEvent>
#include <QHash>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

using namespace NetworkTree;

const QString kImportTitle = QStringLiteral("ПК Калимар-4.0 - импорт");

QTreeWidgetItem *importedItem(const QString &text, int id, bool draggable)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setText(1, QString::number(id));
    if (!draggable)
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
    return item;
}

// A copy left by a drop: it names no row of the database.
bool droppedCopy(const QTreeWidgetItem *item)
{
    const QBrush background = item->background(0);
    return background.style() != Qt::NoBrush && background.color() == QColor(Qt::green);
}

// The statements of one import, stopping at the first the server refuses.
class ImportRun
{
public:
    QString error;

    // Rows of a query; -1 when it was refused.
    int read(const QString &sql, const QStringList &params, pg_result *&res)
    {
        const int rows = DataBase.Read(sql, params, res);
        const QString failure = DataBase.ReadError(rows < 0 ? nullptr : res);
        if (failure.isEmpty())
            return rows;
        error = failure;
        return -1;
    }

    // The first cell of a query as a number, or fallback when it has no row;
    // false when it was refused.
    bool firstInt(const QString &sql, const QStringList &params, int fallback, int *value)
    {
        pg_result *res = nullptr;
        const int rows = read(sql, params, res);
        *value = rows > 0 ? CDataBase::CellInt(res, 0, 0) : fallback;
        CDataBase::Clear(res);
        return rows >= 0;
    }

    bool exec(const QString &sql, const QStringList &params)
    {
        QString err;
        if (DataBase.SendSqlQuery(sql, params, err) == PGRES_COMMAND_OK)
            return true;
        error = err.trimmed();
        return false;
    }
};

// The length the segment was stored with, compared as a number: the server
// may write the same value another way than our 6 digits do.
bool sameLength(const QString &stored, double length)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok && value == Text::num(length).toDouble();
}

} // namespace

CpreviewImport::CpreviewImport(QWidget *parent) : QWidget(parent), ui(new Ui::CpreviewImport)
{
    ui->setupUi(this);
    ui->substationLineTreeWidget->setColumnHidden(1, true);
    ui->treeView2->setColumnHidden(1, true);
    setAcceptDrops(true);
    ui->substationLineTreeWidget->setAcceptDrops(true);
    ui->substationLineTreeWidget->viewport()->setAcceptDrops(true);
    ui->substationLineTreeWidget->viewport()->installEventFilter(this);
    ui->substationLineTreeWidget->setIconSize(QSize(24, 27));
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CpreviewImport::~CpreviewImport()
{
    delete ui;
}

void CpreviewImport::showEvent(QShowEvent *event)
{
    // The network buttons follow the rights of the network tree window; the
    // import adds segments and calculations.
    applyRights(ui->addButton, ui->addSubButton, ui->editButton, ui->deleteButton, ui->addSubButton->isEnabled());
    ui->importButton->setVisible(User.IsCalcCreate != 0);
    QWidget::showEvent(event);
}

void CpreviewImport::SetData(QVector<TLine> lines, QVector<TULin> ulin, int count, QVector<TPG> pg,
                             const QString &kind, const QStringList &lineNames, const QList<QStringList> &captions,
                             const QList<int> &blockSegmentCounts, const QList<int> &lineBlockCounts)
{
    tLine = std::move(lines);
    tULin = std::move(ulin);
    tPG = std::move(pg);
    // Whoever reads the arrays by index stops at the count: never past one of them.
    segmentCount = qBound(0, count, qMin(tLine.size(), qMin(tULin.size(), tPG.size())));
    kindText = kind;
    dcLineNames = lineNames;
    dcCaptions = captions;
    dcBlockSegmentCounts = blockSegmentCounts;
    dcLineBlockCounts = lineBlockCounts;
    showStoredData();
}

void CpreviewImport::showStoredData()
{
    clearLists();
    if (kindText == QLatin1String("DC"))
        buldTreeViewDC();
    else
        buldTreeView();
    UpdateTreeView();
}

QString CpreviewImport::displayName(int index) const
{
    return tLine[index].firstName + QLatin1Char('/') + tLine[index].secondName;
}

bool CpreviewImport::draggable(const QTreeWidgetItem *item) const
{
    if (kindText == QLatin1String("DC"))
        return levelOf(item) == 2;
    return item->parent() != nullptr;
}

void CpreviewImport::buldTreeView()
{
    QTreeWidget *tree = ui->treeView2;
    tree->clear();
    dragItem = nullptr;

    QList<int> numbers;
    QHash<int, QList<int>> segmentsOf;
    for (int i = 0; i < segmentCount; ++i) {
        const int number = tLine[i].lineNumber;
        if (!segmentsOf.contains(number))
            numbers << number;
        segmentsOf[number] << i;
    }
    for (int number : numbers) {
        QTreeWidgetItem *line = importedItem(QStringLiteral("Линия ") + QString::number(number), number, false);
        for (int i : segmentsOf.value(number))
            line->addChild(importedItem(displayName(i), i, true));
        tree->addTopLevelItem(line);
    }
}

void CpreviewImport::buldTreeViewDC()
{
    QTreeWidget *tree = ui->treeView2;
    tree->clear();
    dragItem = nullptr;

    // Blocks and segments are numbered across the file in reading order.
    int block = 0;
    int segment = 0;
    for (int l = 0; l < dcLineNames.size(); ++l) {
        QTreeWidgetItem *line = importedItem(dcLineNames[l], l, false);
        const QStringList caption = dcCaptions.value(l);
        for (int b = 0; b < dcLineBlockCounts.value(l); ++b, ++block) {
            QTreeWidgetItem *blockItem =
                importedItem(caption.value(b) + QLatin1Char('-') + caption.value(b + 10), block, false);
            for (int k = 0; k < dcBlockSegmentCounts.value(block) && segment < segmentCount; ++k, ++segment)
                blockItem->addChild(importedItem(displayName(segment), segment, true));
            line->addChild(blockItem);
        }
        tree->addTopLevelItem(line);
    }
}

void CpreviewImport::UpdateTreeView()
{
    build(ui->substationLineTreeWidget);
    dropFlag = false;
    clearLists();
}

void CpreviewImport::clearLists()
{
    listLineId.clear();
    listSegmentId.clear();
    listSegmentName.clear();
}

void CpreviewImport::on_treeView2_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!current)
        return;
    const bool may = draggable(current);
    ui->treeView2->setDragEnabled(may);
    dragItem = may ? current : nullptr;
}

bool CpreviewImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->substationLineTreeWidget->viewport() && event->type() == QEvent::Drop && !forwardingDrop)
        return dropOnTree(static_cast<QDropEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool CpreviewImport::dropOnTree(QDropEvent *event)
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    QTreeWidgetItem *line = tree->itemAt(event->pos());
    // Only a segment that a drag out of the imported tree names, and that is
    // still in it, is paired: the item being dragged may have left the tree,
    // and a drop from elsewhere carries no mark of ours.
    QTreeWidgetItem *dragged = nullptr;
    const QString index = ui->treeView2->markedIndex(event->mimeData());
    bool number = false;
    const int i = index.toInt(&number);
    if (line && levelOf(line) == LineLevel && number && i >= 0 && i < segmentCount) {
        for (QTreeWidgetItemIterator it(ui->treeView2); *it && !dragged; ++it)
            if ((*it)->text(1) == index && draggable(*it))
                dragged = *it;
    }
    if (!dragged) {
        // The tree is told the drag has left, so it draws no drop indicator
        // and takes no drag for in progress any more.
        QDragLeaveEvent leave;
        forwardingDrop = true;
        QCoreApplication::sendEvent(tree->viewport(), &leave);
        forwardingDrop = false;
        event->ignore();
        return true;
    }

    listLineId << line->text(1).toInt();
    listSegmentId << dragged->text(1);
    listSegmentName << dragged->text(0);
    if (dragItem == dragged)
        dragItem = nullptr;
    delete dragged; // leaves the imported tree until "Сброс" or the next file

    // The tree inserts the copy itself. It is handed the drop at the line's
    // middle, so the copy always lands under that line (never beside it or
    // at the top level, where a click would take its index for an id), and
    // as a copy, so the imported tree removes nothing more after the drag.
    const QRect at = tree->visualItemRect(line);
    QDropEvent onLine(QPointF(at.center()), Qt::CopyAction, event->mimeData(), event->mouseButtons(),
                      event->keyboardModifiers());
    dropFlag = true;
    forwardingDrop = true;
    QCoreApplication::sendEvent(tree->viewport(), &onLine);
    forwardingDrop = false;
    dropFlag = false;
    line->setExpanded(true);

    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void CpreviewImport::on_substationLineTreeWidget_itemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!dropFlag)
        return;
    dropFlag = false;
    item->setBackground(0, QBrush(Qt::green));
}

void CpreviewImport::on_substationLineTreeWidget_itemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    const int level = std::min(levelOf(item), int(SegmentLevel));
    const int parentId = item->parent() ? item->parent()->text(1).toInt() : 0;
    setCurrentIds(level, item->text(1).toInt(), parentId);

    ui->addButton->setText(addText(level));
    ui->editButton->setText(editText(level));
    ui->deleteButton->setText(deleteText(level));
    if (level < SegmentLevel)
        ui->addSubButton->setText(addText(level + 1));
    const bool realRow = !droppedCopy(item);
    ui->addButton->setEnabled(true);
    ui->editButton->setEnabled(realRow);
    ui->deleteButton->setEnabled(realRow);
    ui->addSubButton->setEnabled(level < SegmentLevel);
    applyRights(ui->addButton, ui->addSubButton, ui->editButton, ui->deleteButton, level < SegmentLevel);
}

void CpreviewImport::resetButtons()
{
    ui->addButton->setText(QStringLiteral("Добавить\nподстанцию"));
    ui->editButton->setText(QStringLiteral("Изменить\nподстанцию"));
    ui->deleteButton->setText(QStringLiteral("Удалить\nподстанцию"));
    ui->addSubButton->setText(QStringLiteral("Добавить\nлинию"));
    for (QPushButton *b : {ui->addButton, ui->editButton, ui->deleteButton, ui->addSubButton})
        b->setEnabled(true);
    applyRights(ui->addButton, ui->addSubButton, ui->editButton, ui->deleteButton, true);
}

void CpreviewImport::on_addButton_clicked()
{
    if (!User.IsCalcCreate)
        return;
    if (!listLineId.isEmpty()
        && CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Сохранить текущие изменения в структуре линий?"),
                         QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && !runImport())
        return;
    openByText(ui->addButton->text());
}

void CpreviewImport::on_editButton_clicked()
{
    if (User.IsCalcEdit)
        openByText(ui->editButton->text());
}

void CpreviewImport::on_addSubButton_clicked()
{
    if (User.IsCalcCreate && levelOfAdd(ui->addSubButton->text()) >= 0)
        openByText(ui->addSubButton->text());
}

void CpreviewImport::on_deleteButton_clicked()
{
    const int level = levelOfDelete(ui->deleteButton->text());
    if (!User.IsCalcDelete || level < 0)
        return;
    // The row the last click named, as this tree shows it: after a delete
    // (or a rebuild that lost it) there is none, and nothing is asked.
    const int id = currentId(level);
    const QTreeWidgetItem *item = findItem(ui->substationLineTreeWidget, level, id);
    if (!item)
        return;
    bool deleted = false;
    if (confirmDelete(this, level, id, item->text(0)))
        deleted = deleteCurrent(this, level);
    UpdateTreeView();
    // The deleted row is gone: the buttons act on nothing until the next click.
    if (deleted)
        resetButtons();
}

void CpreviewImport::on_clearButton_clicked()
{
    showStoredData();
}

void CpreviewImport::on_closeButton_clicked()
{
    hide();
}

void CpreviewImport::on_importButton_clicked()
{
    runImport();
}

CpreviewImport::Statement CpreviewImport::createSqlQuery(const QString &lSegment, const QString &xyd,
                                                         int firstSegment, int wireTypeId, int lineId, int schemeId,
                                                         int vltId) const
{
    Q_UNUSED(wireTypeId)
    const TPG pg = firstSegment >= 0 && firstSegment < segmentCount ? tPG[firstSegment] : TPG();
    Statement s;
    s.sql = QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, Xsys1, Xsys2, Rsys1, Rsys2, Rzaz1, "
                           "Rzaz2, Rzem, Upg1, Upg2, Xyd, culc_rezalt, data_calc, user_who_calc, Xpeak1, Xpeak2) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19)");
    s.params << QString::number(lineId) << lSegment << QString::number(schemeId) << QString::number(vltId);
    for (double v : {pg.Xsys1, pg.Xsys2, pg.Rsys1, pg.Rsys2, pg.Rzaz1, pg.Rzaz2, pg.Rzem, pg.U1, pg.U2})
        s.params << Text::num(v);
    s.params << xyd << QStringLiteral("none.xls")
             << QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
             << QStringLiteral("Администратор") << Text::num(pg.Xreac1) << Text::num(pg.Xreac2);
    return s;
}

bool CpreviewImport::runImport()
{
    if (User.IsCalcCreate == 0)
        return false;
    QString error;
    int withoutScheme = 0;
    // The box comes after the transaction has ended, whichever way.
    if (!importInTransaction(&error, &withoutScheme)) {
        CUi::critical(this, QStringLiteral("Ошибка"), error);
        return false;
    }
    UpdateTreeView();
    // The import may have added segments to the pages' line.
    EditNotice::send(this);
    if (withoutScheme > 0)
        CUi::information(this, kImportTitle,
                         QStringLiteral("Импорт завершён. Не записано расчетов в архив: %1 (схема плавки не найдена).")
                             .arg(withoutScheme));
    else
        CUi::information(this, kImportTitle, QStringLiteral("Импорт успешно завершён"));
    return true;
}

bool CpreviewImport::importInTransaction(QString *error, int *withoutScheme)
{
    ImportRun run;
    CTransaction tx;
    run.error = tx.error();
    bool done = tx.ok();

    // Segments: each match becomes a segment of its line; a line that the
    // matches switch to while it already holds segments gets an archived
    // calculation.
    previousLineId = 0;
    archiveLines.clear();
    for (int k = 0; done && k < listLineId.size(); ++k) {
        const int line = listLineId[k];
        const int s = listSegmentId[k].toInt();
        const TULin &u = tULin[s];
        int wireType = 1;
        done = run.firstInt(QStringLiteral("SELECT t_w_id FROM TYPEWIRES WHERE SAl = $1 AND Sst = $2 "
                                           "ORDER BY t_w_id LIMIT 1"),
                            {Text::num(u.SAl), Text::num(u.Sst)}, 1, &wireType);
        if (done && line != previousLineId) {
            previousLineId = line;
            int held = 0;
            done = run.firstInt(QStringLiteral("SELECT count(*) FROM LINESEGMENT WHERE l_id = $1"),
                                {QString::number(line)}, 0, &held);
            if (held > 0)
                archiveLines << line;
        }
        if (done)
            done = run.exec(QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                           "VALUES ($1, $2, $3, $4, $5)"),
                            {listSegmentName[k], QString::number(line), Text::num(tLine[s].length),
                             QString::number(u.p_count), QString::number(wireType)});
    }

    // Archived calculations: the line's segments that match imported ones by
    // name and length carry their weather, ice and X_уд.
    for (int line : archiveLines) {
        if (!done)
            break;
        pg_result *res = nullptr;
        const int rows = run.read(QStringLiteral("SELECT name, length, t_w_id FROM LINESEGMENT WHERE l_id = $1 "
                                                 "ORDER BY l_s_id"),
                                  {QString::number(line)}, res);
        done = rows >= 0;
        int first = -1;
        int schemeId = 0;
        int vltId = 0;
        QList<ArchiveRow::SegmentValues> segments;
        QList<ArchiveRow::XydItem> xyd;
        for (int r = 0; done && r < rows; ++r) {
            const QString name = CDataBase::Cell(res, r, 0);
            const QString length = CDataBase::Cell(res, r, 1);
            const int wireType = CDataBase::CellInt(res, r, 2);
            for (int j = 0; done && j < segmentCount; ++j) {
                if (name != displayName(j) || !sameLength(length, tLine[j].length))
                    continue;
                if (first < 0) {
                    first = j;
                    const QString scheme = CRasPG::schemeKey(tPG[j].kind);
                    if (!scheme.isEmpty())
                        done = run.firstInt(QStringLiteral("SELECT scheme_id FROM SCHEME WHERE name = $1 "
                                                           "ORDER BY scheme_id LIMIT 1"),
                                            {scheme}, 0, &schemeId);
                    const QString classU = CRasPG::classUKey(tPG[j].classU);
                    if (done && kindText != QLatin1String("DC") && !classU.isEmpty())
                        done = run.firstInt(QStringLiteral("SELECT vlt_id FROM VOLTAGE WHERE name = $1 "
                                                           "ORDER BY vlt_id LIMIT 1"),
                                            {classU.mid(1)}, 0, &vltId);
                }
                const TULin &u = tULin[j];
                segments << ArchiveRow::SegmentValues{wireType, u.Vv, u.Ang, u.Lgu, u.bg, u.gamma, u.T};
                xyd << ArchiveRow::XydItem{wireType, u.Xyd};
            }
        }
        CDataBase::Clear(res);
        if (!done)
            break;
        // Without a scheme the row cannot be written (its key names one);
        // the segments stay and the user is told how many went unarchived.
        if (schemeId == 0) {
            ++*withoutScheme;
            continue;
        }
        // A direct-current file carries no voltage class of its own, and a
        // class unknown here names no row: the line's own class stands in.
        if (vltId == 0)
            done = run.firstInt(QStringLiteral("SELECT vlt_id FROM LINE WHERE l_id = $1"), {QString::number(line)}, 0,
                                &vltId);
        if (!done)
            break;
        const Statement insert = createSqlQuery(ArchiveRow::segmentsText(segments), ArchiveRow::xydText(xyd),
                                                first < 0 ? 0 : first, 0, line, schemeId, vltId);
        done = run.exec(insert.sql, insert.params);
    }

    if (done && !tx.commit()) {
        done = false;
        run.error = tx.error();
    }
    *error = run.error;
    return done;
}
