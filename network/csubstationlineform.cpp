#include "network/csubstationlineform.h"
#include "ui_csubstationlineform.h"

#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/caddlineform.h"
#include "network/caddstationform.h"
#include "network/caddsublineform.h"
#include "network/caddsubstationform.h"
#include "shell/cui.h"
#include "shell/mainwindow.h"
#include "shell/textutil.h"
#include "task/cnewtask.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <cmath>

int Findindex = -1;

namespace {

enum Level { NetworkLevel = 0, SubstationLevel = 1, LineLevel = 2, SegmentLevel = 3 };

// Button texts by level; the button handlers decide by them.
const char *const kAddText[] = {"Добавить\n эл.сеть", "Добавить\n подстанцию", "Добавить\n линию",
                                "Добавить\n участок"};
const char *const kEditText[] = {"Изменить\n эл.сеть", "Изменить\n подстанцию", "Изменить\n линию",
                                 "Изменить\n участок"};
const char *const kDeleteText[] = {"Удалить\n эл.сеть", "Удалить\n подстанцию", "Удалить\n линию",
                                   "Удалить\n участок"};
const char *const kGroupTitle[] = {"Информация о электрической сети:", "Информация о подстанции",
                                   "Информация о линии", "Информация об участке"};

int levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

int levelOfText(const char *const texts[], const QString &text)
{
    for (int level = NetworkLevel; level <= SegmentLevel; ++level)
        if (text == QString::fromUtf8(texts[level]))
            return level;
    return -1;
}

QTreeWidgetItem *newItem(const QString &icon, const QString &name, int id)
{
    auto *item = new QTreeWidgetItem;
    item->setIcon(0, QIcon(icon));
    item->setText(0, name);
    item->setText(1, QString::number(id));
    return item;
}

// What a delete of one level takes: the lines that go (an SQL list of l_id
// with the level's id as $1; empty for a segment) and the statements, children
// first. %1 stands for the list of lines.
struct DeletePlan
{
    QString lines;
    QStringList statements;
};

DeletePlan deletePlan(int level)
{
    const QString segmentsAndLines[] = {QStringLiteral("DELETE FROM LINESEGMENT WHERE l_id IN (%1)"),
                                        QStringLiteral("DELETE FROM LINE WHERE l_id IN (%1)")};
    switch (level) {
    case NetworkLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id IN (SELECT sbs_id FROM SUBSTATION WHERE bs_id = $1)"),
                {segmentsAndLines[0], segmentsAndLines[1], QStringLiteral("DELETE FROM SUBSTATION WHERE bs_id = $1"),
                 QStringLiteral("DELETE FROM STATION WHERE id = $1")}};
    case SubstationLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE sbs_id = $1"),
                {segmentsAndLines[0], segmentsAndLines[1], QStringLiteral("DELETE FROM SUBSTATION WHERE sbs_id = $1")}};
    case LineLevel:
        return {QStringLiteral("SELECT l_id FROM LINE WHERE l_id = $1"), {segmentsAndLines[0], segmentsAndLines[1]}};
    default:
        return {QString(), {QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = $1")}};
    }
}

} // namespace

CsubstationLineForm::CsubstationLineForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.substationLineForm")), ui(new Ui::CsubstationLineForm)
{
    ui->setupUi(this);
    selectionMode = 0;
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->substationLineTreeWidget->setColumnHidden(1, true);
    ui->aboutLineTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->aboutLineTableWidget->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {\n  font-size: 15px;\n  background-color: rgb(220, 220, 220);\n}"));
    ui->addButton->setEnabled(false);
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    ui->addSubButton->setEnabled(false);
}

CsubstationLineForm::~CsubstationLineForm()
{
    delete ui;
}

QString CsubstationLineForm::lineIcon(double kv)
{
    if (!std::isfinite(kv))
        return QStringLiteral(":/powerlinepole.png");
    const double whole = std::trunc(kv);
    if (whole <= 1)
        return QStringLiteral(":/powerlinepole1.png");
    if (whole == 20 || whole == 35)
        return QStringLiteral(":/powerlinepole35.png");
    if (whole == 700 || whole == 800)
        return QStringLiteral(":/powerlinepole800.png");
    for (int own : {6, 10, 110, 150, 220, 330, 400, 500, 1150})
        if (whole == own)
            return QStringLiteral(":/powerlinepole%1.png").arg(own);
    return QStringLiteral(":/powerlinepole.png");
}

void CsubstationLineForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    ui->aboutLineTableWidget->horizontalHeader()->setVisible(true);
    UpdateTreeView();
    ui->button1->setVisible(selectionMode == 1);
    selectFirstNetwork();
    QWidget::showEvent(event);
}

void CsubstationLineForm::selectFirstNetwork()
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    if (tree->topLevelItemCount() == 0) {
        ui->aboutLineTableWidget->hide();
        ui->button1->setEnabled(false);
        ui->button1->hide();
        ui->aboutLineTableWidget->clear();
        ui->aboutLineTableWidget->setRowCount(0);
        ui->addButton->setText(QString::fromUtf8(kAddText[NetworkLevel]));
        ui->editButton->setText(QString::fromUtf8(kEditText[NetworkLevel]));
        ui->deleteButton->setText(QString::fromUtf8(kDeleteText[NetworkLevel]));
        ui->addSubButton->setText(QString::fromUtf8(kAddText[SubstationLevel]));
        ui->addButton->setEnabled(true);
        ui->editButton->setEnabled(false);
        ui->deleteButton->setEnabled(false);
        ui->addSubButton->setEnabled(false);
        applyRights(true);
    } else {
        on_substationLineTreeWidget_itemClicked(tree->topLevelItem(0), 0);
    }
    Findindex = -1;
}

// The network is the reference data of every calculation: only the rights on
// calculations may change it. Choosing a line needs none.
void CsubstationLineForm::applyRights(bool childLevel)
{
    ui->addButton->setVisible(User.IsCalcCreate != 0);
    ui->addSubButton->setVisible(User.IsCalcCreate != 0 && childLevel);
    ui->editButton->setVisible(User.IsCalcEdit != 0);
    ui->deleteButton->setVisible(User.IsCalcDelete != 0);
}

void CsubstationLineForm::UpdateTreeView()
{
    logger.InfoIfOn(QStringLiteral("Обновление TreeView"));
    CConfiguration *conf = mainForm->configuration;
    conf->loadSTATION();
    conf->loadSUBSTATION();
    conf->loadLINE();
    conf->loadLINESEGMENT();
    conf->loadSCHEME();
    conf->loadVOLTAGE();

    QTreeWidget *tree = ui->substationLineTreeWidget;
    tree->clear();
    ui->aboutLineTableWidget->clear();
    ui->aboutLineTableWidget->setRowCount(0);
    for (QLabel *label : {ui->label1, ui->label2, ui->label3, ui->label4})
        label->clear();

    for (const tSTATION &station : conf->stationList) {
        QTreeWidgetItem *network = newItem(QStringLiteral(":/powersubstation.png"), station.name, station.id);
        network->setToolTip(0, station.name);
        tree->addTopLevelItem(network);
        for (const tSUBSTATION &sub : conf->substationList) {
            if (sub.bs_id != station.id)
                continue;
            QTreeWidgetItem *substation = newItem(QStringLiteral(":/powersubstation.png"), sub.name, sub.sbs_id);
            network->addChild(substation);
            for (const tLINE &l : conf->lineList) {
                if (l.sbs_id != sub.sbs_id)
                    continue;
                QString icon = QStringLiteral(":/powerlinepole.png");
                for (const tVOLTAGE &v : conf->voltageList)
                    if (v.vlt_id == l.vlt_id) {
                        icon = lineIcon(v.value);
                        break;
                    }
                QTreeWidgetItem *line = newItem(icon, l.name, l.l_id);
                substation->addChild(line);
                for (const tLINESEGMENT &s : conf->lineSegmentList)
                    if (s.l_id == l.l_id)
                        line->addChild(newItem(QStringLiteral(":/linedown.png"), s.name, s.l_s_id));
            }
        }
    }
    tree->collapseAll();
    tree->clearSelection();
}

void CsubstationLineForm::on_substationLineTreeWidget_itemClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    const int level = std::min(levelOf(item), int(SegmentLevel));
    const QString name = item->text(level == NetworkLevel ? column : 0);
    const int id = item->text(1).toInt();
    const int parentId = item->parent() ? item->parent()->text(1).toInt() : 0;
    for (QLabel *label : {ui->label1, ui->label2, ui->label3, ui->label4})
        label->clear();

    switch (level) {
    case NetworkLevel:
        currentStationId = id;
        break;
    case SubstationLevel:
        currentSubstationId = id;
        currentStationId = parentId;
        break;
    case LineLevel:
        currentLineId = id;
        currentSubstationId = parentId;
        break;
    default:
        currentSegmentId = id;
        currentLineId = parentId;
        break;
    }

    if (level <= SubstationLevel) {
        ui->aboutLineTableWidget->hide();
        ui->aboutLineTableWidget->clear();
        ui->aboutLineTableWidget->setRowCount(0);
    } else {
        ui->aboutLineTableWidget->show();
    }
    ui->button1->setEnabled(level == LineLevel);
    ui->button1->setVisible(level == LineLevel && selectionMode == 1);

    ui->infoLineGroupBox->setTitle(QString::fromUtf8(kGroupTitle[level]));
    ui->addButton->setText(QString::fromUtf8(kAddText[level]));
    ui->editButton->setText(QString::fromUtf8(kEditText[level]));
    ui->deleteButton->setText(QString::fromUtf8(kDeleteText[level]));
    if (level < SegmentLevel)
        ui->addSubButton->setText(QString::fromUtf8(kAddText[level + 1]));
    ui->addButton->setEnabled(true);
    ui->editButton->setEnabled(true);
    ui->deleteButton->setEnabled(true);
    ui->addSubButton->setEnabled(level < SegmentLevel);
    applyRights(level < SegmentLevel);

    switch (level) {
    case NetworkLevel:
        ui->label1->setText(QStringLiteral("Наименование электрической сети: ") + name);
        break;
    case SubstationLevel:
        ui->label1->setText(QStringLiteral("Наименование подстанции: ") + name);
        break;
    case LineLevel:
        showLineInfo(id);
        break;
    default:
        showSegmentInfo(id);
        break;
    }
}

void CsubstationLineForm::showLineInfo(int l_id)
{
    const QStringList id = {QString::number(l_id)};
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT l.name, s.name FROM LINE l JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                                     "WHERE l.l_id = $1"),
                      id, res)
        > 0) {
        ui->label1->setText(QStringLiteral("Линия: ") + CDataBase::Cell(res, 0, 0));
        ui->label2->setText(QStringLiteral("Подстанция: ") + CDataBase::Cell(res, 0, 1));
    }
    CDataBase::Clear(res);

    double length = 0;
    const int segments = DataBase.Read(QStringLiteral("SELECT ls.length FROM LINESEGMENT ls "
                                                      "JOIN LINE l ON l.l_id = ls.l_id "
                                                      "JOIN SUBSTATION s ON s.sbs_id = l.sbs_id "
                                                      "WHERE ls.l_id = $1 ORDER BY ls.l_s_id"),
                                       id, res);
    for (int r = 0; r < segments; ++r)
        length += CDataBase::CellDouble(res, r, 0);
    CDataBase::Clear(res);
    ui->label3->setText(QStringLiteral("Протяжённость, км:  ") + Text::num(length));

    if (DataBase.Read(QStringLiteral("SELECT v.name FROM VOLTAGE v JOIN LINE l ON l.vlt_id = v.vlt_id "
                                     "WHERE l.l_id = $1"),
                      id, res)
        > 0)
        ui->label4->setText(QStringLiteral("Класс напряжения: ") + CDataBase::Cell(res, 0, 0));
    CDataBase::Clear(res);

    GetDataAboutLine(l_id);
}

void CsubstationLineForm::showSegmentInfo(int l_s_id)
{
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT name, length, p_count, t_w_id FROM LINESEGMENT WHERE l_s_id = $1"),
                      {QString::number(l_s_id)}, res)
        > 0) {
        ui->label1->setText(QStringLiteral("Участок: ") + CDataBase::Cell(res, 0, 0));
        ui->label2->setText(QStringLiteral("Протяжённость: ") + CDataBase::Cell(res, 0, 1));
        ui->label3->setText(QStringLiteral("Кол-во проводов в фазе: ") + CDataBase::Cell(res, 0, 2));
        const int wire = CDataBase::CellInt(res, 0, 3);
        CDataBase::Clear(res);
        GetData(wire);
        return;
    }
    CDataBase::Clear(res);
}

void CsubstationLineForm::GetDataAboutLine(int l_id)
{
    QTableWidget *table = ui->aboutLineTableWidget;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("Наименование участка"), QStringLiteral("Длина"),
                                      QStringLiteral("Тип провода"), QStringLiteral("Количество проводов в фазе")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // In the order of the segments' keys, as every reader of a line's
    // segments takes them.
    pg_result *res = nullptr;
    const int rows = DataBase.Read(
        QStringLiteral("SELECT ls.name, ls.length, ls.p_count, COALESCE(tw.name, tu.name, '') FROM LINESEGMENT ls "
                       "LEFT JOIN TYPEWIRES tw ON ls.t_w_id < $2 AND tw.t_w_id = ls.t_w_id "
                       "LEFT JOIN TYPEWIRES_USER tu ON ls.t_w_id >= $2 AND tu.t_w_id = ls.t_w_id - $2 "
                       "WHERE ls.l_id = $1 ORDER BY ls.l_s_id"),
        {QString::number(l_id), QString::number(kUserTypeIdOffset)}, res);
    if (rows > 0) {
        table->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            table->setItem(r, 0, new QTableWidgetItem(CDataBase::Cell(res, r, 0)));
            table->setItem(r, 1, new QTableWidgetItem(Text::num(CDataBase::CellDouble(res, r, 1))));
            table->setItem(r, 2, new QTableWidgetItem(CDataBase::Cell(res, r, 3)));
            table->setItem(r, 3, new QTableWidgetItem(QString::number(CDataBase::CellInt(res, r, 2))));
        }
    }
    CDataBase::Clear(res);
}

void CsubstationLineForm::GetData(int t_w_id)
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadBeta_table();

    QTableWidget *table = ui->aboutLineTableWidget;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(9);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Тип\nпровода"), QStringLiteral("Марка\nпровода"),
         QStringLiteral("Сечение\nалюминия\n(меди), мм2"), QStringLiteral("Сечение\nстали,\nмм2"),
         QStringLiteral("Диаметр\nпровода,\nсм"), QStringLiteral("Масса\nалюминия,\nкг/км"),
         QStringLiteral("Масса\nстали,\nкг/км"), QStringLiteral("Активное\nсопротивление\nпровода при\n20°С,Ом/км"),
         QStringLiteral("Температурный\nкоэффициент,\n1/°С")});
    table->setWordWrap(true);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 8; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        table->setColumnWidth(column, column <= 6 ? 90 : 120);
    }

    const bool user = t_w_id >= kUserTypeIdOffset;
    const QString sql = QStringLiteral("SELECT t.name, m.name, t.SAl, t.Sst, t.dpr, t.mAl, t.mst, t.r20, t.b FROM %1 t "
                                       "JOIN MARKWIRES m ON m.mk_w_id = t.mk_w_id WHERE t.t_w_id = $1")
                            .arg(user ? QStringLiteral("TYPEWIRES_USER") : QStringLiteral("TYPEWIRES"));
    pg_result *res = nullptr;
    const int rows = DataBase.Read(sql, {QString::number(user ? t_w_id - kUserTypeIdOffset : t_w_id)}, res);
    table->setRowCount(std::max(rows, 0));
    for (int r = 0; r < rows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(CDataBase::Cell(res, r, 0)));
        table->setItem(r, 1, new QTableWidgetItem(CDataBase::Cell(res, r, 1)));
        for (int column = 2; column <= 7; ++column)
            table->setItem(r, column, new QTableWidgetItem(Text::num(CDataBase::CellDouble(res, r, column))));
        const double beta = CDataBase::CellDouble(res, r, 8);
        QString coefficient;
        for (const tBeta_table &b : conf->betaList)
            if (b.id == beta) {
                coefficient = b.val;
                break;
            }
        table->setItem(r, 8, new QTableWidgetItem(coefficient));
    }
    CDataBase::Clear(res);
}

bool CsubstationLineForm::openByText(const QString &text)
{
    const bool add = levelOfText(kAddText, text) >= 0;
    const int level = add ? levelOfText(kAddText, text) : levelOfText(kEditText, text);
    const QString mode = add ? QStringLiteral("add") : QStringLiteral("edit");
    switch (level) {
    case NetworkLevel:
        mainForm->addStationForm->mode = mode;
        mainForm->addStationForm->show();
        return true;
    case SubstationLevel:
        mainForm->addSubstationForm->mode = mode;
        mainForm->addSubstationForm->show();
        return true;
    case LineLevel:
        mainForm->addLineForm->mode = mode;
        mainForm->addLineForm->show();
        return true;
    case SegmentLevel:
        mainForm->addSublineForm->mode = mode;
        mainForm->addSublineForm->show();
        return true;
    default:
        return false;
    }
}

void CsubstationLineForm::on_addButton_clicked()
{
    if (User.IsCalcCreate)
        openByText(ui->addButton->text());
}

void CsubstationLineForm::on_addSubButton_clicked()
{
    if (User.IsCalcCreate)
        openByText(ui->addSubButton->text());
}

void CsubstationLineForm::on_editButton_clicked()
{
    if (User.IsCalcEdit)
        openByText(ui->editButton->text());
}

bool CsubstationLineForm::deleteCurrent(const QString &text)
{
    const int level = levelOfText(kDeleteText, text);
    const int ids[] = {currentStationId, currentSubstationId, currentLineId, currentSegmentId};
    const QStringList id = {QString::number(ids[level])};
    const DeletePlan plan = deletePlan(level);

    CTransaction tx;
    QString err = tx.error();
    if (tx.ok() && !plan.lines.isEmpty()) {
        // The archived calculations of a line hang on it by a cascading key:
        // they are deleted in the archive, never as a side effect here.
        pg_result *res = nullptr;
        const int read = DataBase.Read(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TASK WHERE l_id IN (%1))").arg(plan.lines),
                                       id, res);
        const bool archived = read > 0 && CDataBase::Cell(res, 0, 0) == QLatin1String("t");
        if (read <= 0)
            err = DataBase.LastError();
        CDataBase::Clear(res);
        if (archived) {
            CUi::critical(this, QStringLiteral("Ошибка"),
                          QStringLiteral("Удаление невозможно: по удаляемым линиям есть расчеты в архиве. "
                                         "Удалите их в архиве расчетов."));
            return false;
        }
        if (read <= 0) {
            CUi::critical(this, QStringLiteral("Ошибка"), err);
            return false;
        }
    }
    bool done = tx.ok();
    for (const QString &statement : plan.statements) {
        if (!done)
            break;
        const QString sql = statement.contains(QLatin1String("%1")) ? statement.arg(plan.lines) : statement;
        done = DataBase.SendSqlQuery(sql, id, err) == PGRES_COMMAND_OK;
    }
    if (done && !tx.commit()) {
        done = false;
        err = tx.error();
    }
    if (!done) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        return false;
    }
    int *const current[] = {&currentStationId, &currentSubstationId, &currentLineId, &currentSegmentId};
    for (int below = level; below <= SegmentLevel; ++below)
        *current[below] = 0;
    return true;
}

void CsubstationLineForm::on_deleteButton_clicked()
{
    if (!User.IsCalcDelete || levelOfText(kDeleteText, ui->deleteButton->text()) < 0)
        return;
    bool deleted = false;
    if (CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Вы действительно хотите удалить запись?"),
                      QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        deleted = deleteCurrent(ui->deleteButton->text());
    UpdateTreeView();
    // The ids of the deleted rows are gone: start again as a show does.
    if (deleted)
        selectFirstNetwork();
}

void CsubstationLineForm::on_button1_clicked()
{
    mainForm->newTask->updateChange();
    hide();
}

void CsubstationLineForm::on_closeButton_clicked()
{
    hide();
}

void CsubstationLineForm::on_pushButton_clicked()
{
    QTreeWidget *tree = ui->substationLineTreeWidget;
    {
        const QSignalBlocker quiet(tree->selectionModel());
        tree->clearSelection();
    }
    if (tree->topLevelItemCount() == 0)
        return;

    const QString wanted = ui->textBox1->text().toLower();
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *found = nullptr;
    int ordinal = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->text(0).toLower().contains(wanted))
            continue;
        ++ordinal;
        if (!first)
            first = *it;
        if (ordinal > Findindex) {
            found = *it;
            Findindex = ordinal;
            break;
        }
    }
    if (!found && first) {
        found = first;
        Findindex = 1;
    }
    if (!found)
        return;
    for (QTreeWidgetItem *p = found->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->setCurrentItem(found, 0);
    found->setSelected(true);
    on_substationLineTreeWidget_itemClicked(found, 0);
    tree->scrollToItem(found, QAbstractItemView::PositionAtCenter);
}

void CsubstationLineForm::on_textBox1_textChanged(const QString &text)
{
    Q_UNUSED(text)
    Findindex = -1;
}
