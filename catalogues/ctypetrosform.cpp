#include "catalogues/ctypetrosform.h"
#include "ui_ctypetrosform.h"

#include "catalogues/caddtypetros.h"
#include "catalogues/cablestore.h"
#include "catalogues/cataloguewindow.h"
#include "catalogues/cchoicepathdelegate.h"
#include "common/cui.h"
#include "common/guilayout.h"
#include "common/textutil.h"
#include "common/typednumber.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "shell/mainwindow.h"

#include <QDomDocument>
#include <QHeaderView>

namespace {
const int kColumns = 5;
const int kInitialWidths[kColumns] = {0, 80, 80, 80, 115};

bool userCable(const tTYPEWIRE &t)
{
    return WireTypeId::isUser(t.t_w_id);
}

QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

CtypeTrosForm::CtypeTrosForm(QWidget *parent) : QWidget(parent), ui(new Ui::CtypeTrosForm)
{
    ui->setupUi(this);
    addTypeTros = new CaddTypeTros(this);
    Catalogue::setUpRows(ui->tableWidget);
    Catalogue::setUpRows(ui->tableWidget_2);
    ui->tableWidget_2->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Both headers appear with the first show.
    ui->tableWidget->horizontalHeader()->hide();
    ui->tableWidget_2->horizontalHeader()->hide();
    SetGui();
    ui->tableWidget_2->setItemDelegateForColumn(1, new CChoicePathDelegate(this));
    ui->tableWidget_2->setItemDelegateForColumn(2, new CChoicePathDelegate(this));
    Catalogue::setUpEditor(this);
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
}

CtypeTrosForm::~CtypeTrosForm()
{
    delete ui;
}

void CtypeTrosForm::SetGui()
{
    QHeaderView *header = ui->tableWidget->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 1; column < kColumns; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        ui->tableWidget->setColumnWidth(column, kInitialWidths[column]);
    }
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("typeTrosForm_TableWidget"), ui->tableWidget);
    GuiLayout::applyWindowSize(doc, QStringLiteral("typeTrosForm_Form"), this);
}

void CtypeTrosForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("typeTrosForm_TableWidget"), ui->tableWidget, kColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("typeTrosForm_Form"), this);
}

void CtypeTrosForm::showEvent(QShowEvent *event)
{
    // The opener empties the impedance table and disables Edit and Delete
    // (a click on row -1); the show leaves both as they are.
    ui->tableWidget->horizontalHeader()->show();
    ui->tableWidget_2->horizontalHeader()->show();
    Catalogue::hideByRights(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CtypeTrosForm::LoadContent()
{
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadTROSWIRE();
    const QList<tTYPEWIRE> &list = c->troswireTypeList;
    QTableWidget *t = ui->tableWidget;
    t->clearContents();
    t->setRowCount(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const tTYPEWIRE &cable = list.at(i);
        const QStringList texts = {cable.name, Text::num(cable.Sst), Text::num(cable.dpr), Text::num(cable.mst),
                                   Text::num(cable.maxTempInLongTime)};
        for (int col = 0; col < texts.size(); ++col) {
            auto *item = new QTableWidgetItem(texts.at(col));
            if (col > 0)
                item->setTextAlignment(Catalogue::kCentred);
            t->setItem(i, col, item);
        }
        if (!userCable(cable))
            Catalogue::tintShipped(t, i);
    }
    if (!Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure())) {
        ui->tableWidget_2->clearContents();
        ui->tableWidget_2->setRowCount(0);
    }
}

void CtypeTrosForm::on_tableWidget_cellClicked(int row, int column)
{
    Q_UNUSED(column)
    selectedRow = row;
    const QList<tTYPEWIRE> &list = mainForm->configuration->troswireTypeList;
    if (row < 0 || row >= list.size()) {
        // Nothing looks selected either: a row shown selected promises its
        // table and its buttons.
        selectedRow = -1;
        ui->tableWidget->setCurrentCell(-1, -1);
        ui->tableWidget->clearSelection();
        ui->tableWidget_2->clearContents();
        ui->tableWidget_2->setRowCount(0);
        ui->editButton->setEnabled(false);
        ui->deleteButton->setEnabled(false);
        return;
    }
    const bool user = userCable(list.at(row));
    ui->editButton->setEnabled(user);
    ui->deleteButton->setEnabled(user);
    LoadContent_Info();
}

void CtypeTrosForm::showTableWhenBack()
{
    // Reading the table now would wait for the silent server again and tell
    // it a second time: the grid shows no rows until the server answers,
    // then what it stored.
    const QSignalBlocker quiet(ui->tableWidget_2);
    ui->tableWidget_2->clearContents();
    ui->tableWidget_2->setRowCount(0);
    DataBase.rereadWhenBack(this, [this] {
        if (isVisible())
            LoadContent_Info();
    });
}

void CtypeTrosForm::LoadContent_Info()
{
    CConfiguration *c = mainForm->configuration;
    const QList<tTYPEWIRE> &list = c->troswireTypeList;
    int r = ui->tableWidget->currentRow();
    if (r < 0) {
        ui->tableWidget->selectRow(0);
        r = ui->tableWidget->currentRow();
        selectedRow = r;
    }
    QTableWidget *t = ui->tableWidget_2;
    // Filling is no edit of the user's.
    const QSignalBlocker quiet(t);
    t->clearContents();
    if (r < 0 || r >= list.size()) {
        t->setRowCount(0);
        return;
    }
    const int id = list.at(r).t_w_id;
    // No table yet: the loader has asked for the data, and a table stored
    // meanwhile shows at once. One whose save the server left unanswered is
    // not read now (that would wait for it again and tell it a second
    // time): it shows once the server answers.
    const int doubts = DataBase.writesInDoubt();
    if (c->loadTROSWIRE_Info(id) == 0) {
        if (DataBase.writesInDoubt() != doubts) {
            showTableWhenBack();
            return;
        }
        // Still no table: the cable may have gone meanwhile (another user
        // deleted it while the dialog asked, which the dialog told, or
        // before the click). The list shows what is left, and no row of a
        // cable that is no more stays selected.
        if (c->loadTROSWIRE_Info(id) == 0) {
            LoadContent();
            const QList<tTYPEWIRE> &now = c->troswireTypeList;
            if (r >= now.size() || now.at(r).t_w_id != id) {
                on_tableWidget_cellClicked(-1, 0);
                return;
            }
        }
    }
    const QList<tTROSWIRE> &rows = c->troswireList;
    QStringList I, X, R;
    if (!rows.isEmpty()) {
        I = rows.first().I.split(QLatin1Char(';'));
        X = rows.first().X.split(QLatin1Char(';'));
        R = rows.first().R.split(QLatin1Char(';'));
    }
    t->setRowCount(I.size());
    if (rows.size() != 1)
        return;
    const bool user = userCable(list.at(r));
    for (int k = 0; k < I.size(); ++k) {
        t->setItem(k, 0, cell(I.at(k), false));
        t->setItem(k, 1, cell(R.value(k), user));
        t->setItem(k, 2, cell(X.value(k), user));
    }
}

void CtypeTrosForm::on_tableWidget_2_cellChanged(int row, int column)
{
    const QList<tTYPEWIRE> &list = mainForm->configuration->troswireTypeList;
    const int current = ui->tableWidget->currentRow();
    if (current < 0 || current >= list.size() || (column != 1 && column != 2))
        return;
    const QTableWidgetItem *item = ui->tableWidget_2->item(row, column);
    const QTableWidgetItem *currentItem = ui->tableWidget_2->item(row, 0);
    if (!item || !currentItem)
        return;
    // An empty value, a lone separator or 0 would be a cable of 0 Ohm to the
    // runs. The column's header names the value.
    TypedNumber::Rule rule;
    rule.name = ui->tableWidget_2->horizontalHeaderItem(column)->text();
    rule.sign = TypedNumber::Sign::Positive;
    const TypedNumber::Reading typed = TypedNumber::read(item->text(), rule);
    const QString value = Text::exact(typed.value);
    QString err;
    if (!typed.ok) {
        CUi::warning(this, QStringLiteral("Внимание"), typed.refusal);
    } else {
        // Only the typed cell: the table's other values stay as the database
        // holds them (a colleague's, typed meanwhile).
        const int doubts = DataBase.writesInDoubt();
        switch (CableStore::setCell(list.at(current).t_w_id, column == 1 ? CableStore::Column::R : CableStore::Column::X,
                                    row, currentItem->text(), value, err)) {
        case Catalogue::Write::Refused:
            CUi::critical(this, QStringLiteral("Ошибка"), err);
            if (DataBase.writesInDoubt() != doubts) {
                // The cell may be stored or not.
                showTableWhenBack();
                return;
            }
            break;
        case Catalogue::Write::Gone:
            // The cable, its table or that row of it went meanwhile: the list
            // shows what is left.
            CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
            LoadContent();
            on_tableWidget_cellClicked(-1, 0);
            return;
        default:
            EditNotice::send(this); // the impedances of a cable of the pages' line
            return;
        }
    }
    LoadContent_Info(); // back to what is stored
}

void CtypeTrosForm::on_addButton_clicked()
{
    addTypeTros->mode = Catalogue::kAdd;
    addTypeTros->show();
}

void CtypeTrosForm::on_editButton_clicked()
{
    const QList<tTYPEWIRE> &list = mainForm->configuration->troswireTypeList;
    if (selectedRow < 0 || selectedRow >= list.size())
        return;
    addTypeTros->row = list.at(selectedRow);
    addTypeTros->mode = Catalogue::kEdit;
    if (addTypeTros->readStored())
        addTypeTros->show();
}

void CtypeTrosForm::on_deleteButton_clicked()
{
    const QList<tTYPEWIRE> &list = mainForm->configuration->troswireTypeList;
    const auto reload = [this] {
        LoadContent();
        on_tableWidget_cellClicked(-1, 0);
    };
    if (Catalogue::confirmDelete(this) && selectedRow >= 0 && selectedRow < list.size()) {
        // The cable's impedance table goes with it.
        const Catalogue::DeleteWalk walk = Catalogue::deleteListed(
            this, Catalogue::typeWiresUser(), {QString::number(list.at(selectedRow).t_w_id)});
        // Until the list is read again, no rows or buttons of that cable.
        on_tableWidget_cellClicked(-1, 0);
        Catalogue::reloadAfter(this, walk, reload);
        return;
    }
    reload();
}

void CtypeTrosForm::on_closeButton_clicked()
{
    hide();
}
