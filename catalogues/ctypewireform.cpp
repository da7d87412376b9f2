/*
 * Fills a table with the wire types and opens the dialog that adds or edits one. Showing the
 * window runs LoadContent, which reads the data anew, copies it into `listed` and rebuilds the
 * rows. Click, edit and delete then use a row number as an index into `listed`, so the table must
 * not be sorted or thinned out on its own, or they would act on another wire. The column layout is
 * applied once, in the constructor.
 */
#include "catalogues/ctypewireform.h"
#include "ui_ctypewireform.h"

#include "catalogues/caddtypewireform.h"
#include "catalogues/cataloguewindow.h"
#include "common/guilayout.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

#include <QDomDocument>
#include <QHeaderView>

namespace {
const int kColumns = 12;
const int kDefaultWidths[kColumns] = {30, 235, 135, 90, 70, 80, 80, 90, 70, 120, 125, 110};

bool userType(const tTYPEWIRE &t)
{
    return WireTypeId::isUser(t.t_w_id);
}
} // namespace

CtypeWireForm::CtypeWireForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.typeWireForm")), ui(new Ui::CtypeWireForm)
{
    ui->setupUi(this);
    addTypeWireForm = new CaddTypeWireForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), kDefaultWidths[0]);
    ui->tableWidget->horizontalHeader()->setDefaultSectionSize(110);
    // Has to follow setDefaultSectionSize, which resizes the Interactive columns and would undo
    // the widths applied here.
    SetGui();
}

CtypeWireForm::~CtypeWireForm()
{
    delete ui;
}

void CtypeWireForm::SetGui()
{
    QHeaderView *header = ui->tableWidget->horizontalHeader();
    // Stretch goes to all columns first, then the loop makes each but column 1 Interactive, so
    // column 1 alone absorbs the spare width.
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < kColumns; ++column) {
        if (column != 1)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
        ui->tableWidget->setColumnWidth(column, kDefaultWidths[column]);
    }
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("typeWireForm_TableWidget"), ui->tableWidget);
    GuiLayout::applyWindowSize(doc, QStringLiteral("typeWireForm_Form"), this);
}

void CtypeWireForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("typeWireForm_TableWidget"), ui->tableWidget, kColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("typeWireForm_Form"), this);
}

void CtypeWireForm::showEvent(QShowEvent *event)
{
    logger.InfoIfOn(QStringLiteral("Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    LoadContent();
    QWidget::showEvent(event);
}

void CtypeWireForm::LoadContent()
{
    // Created before the loads, because its failure() is handed to listRead once they are done.
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadTYPEWIRE();
    listed = c->typewireList;
    c->loadMARKWIRES();
    c->loadBeta_table();
    QList<QStringList> rows;
    QList<int> classes;
    for (const tTYPEWIRE &t : listed) {
        QString mark, coefficient;
        // A type whose mark is not found keeps an empty mark and class 0, so it stays visible.
        int classId = 0;
        for (const tMARKWIRE &m : c->markwireList)
            if (m.mk_w_id == t.mk_w_id) {
                mark = m.name;
                classId = m.c_w_id;
                break;
            }
        // t.b is the id of a coefficient, not its value; without a match the cell stays blank.
        for (const tBeta_table &b : c->betaList)
            if (b.id == t.b) {
                coefficient = b.val;
                break;
            }
        classes << classId;
        rows << QStringList{t.name, mark, Text::num(t.SAl), Text::num(t.Sst), Text::num(t.dpr), Text::num(t.dst),
                            Text::num(t.mAl), Text::num(t.mst), Text::num(t.r20), coefficient,
                            Text::num(t.maxTempInLongTime)};
    }
    Catalogue::fillList(Catalogue::listUi(this, ui), rows, Catalogue::kCentred, 2);
    for (int i = 0; i < rows.size(); ++i) {
        // Ground wires are hidden, not skipped: with one at index 3, the next wire is still row 4
        // and listed[4]. The flag is set both ways because a row may still be hidden from the
        // previous fill.
        ui->tableWidget->setRowHidden(i, classes.at(i) == kGroundWireClass);
        if (!userType(listed.at(i)))
            Catalogue::tintShipped(ui->tableWidget, i);
    }
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CtypeWireForm::on_tableWidget_cellClicked(int row, int column)
{
    const QList<tTYPEWIRE> &list = listed;
    // A row past the end of `listed` counts as not the user's own.
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index,
                           [&list](int i) { return i < list.size() && userType(list.at(i)); });
}

void CtypeWireForm::on_closeButton_clicked()
{
    hide();
}

void CtypeWireForm::on_editButton_clicked()
{
    const QList<tTYPEWIRE> &list = listed;
    if (index < 0 || index >= list.size())
        return;
    addTypeWireForm->row = list.at(index);
    addTypeWireForm->mode = Catalogue::kEdit;
    if (!addTypeWireForm->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открытие формы изменения типа провода"));
    addTypeWireForm->show();
}

void CtypeWireForm::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открытие формы добавления типа провода"));
    addTypeWireForm->mode = Catalogue::kAdd;
    addTypeWireForm->show();
}

void CtypeWireForm::on_deleteButton_clicked()
{
    // Goes by the ticked boxes, not by `index`: keysOf gives the ids in row order, so a tick in
    // row 3 means the id of listed[3].
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::typeWiresUser(),
                            Catalogue::keysOf(listed, &tTYPEWIRE::t_w_id),
                            [this] { LoadContent(); }, &logger, QStringLiteral("Тип провода: Удаление строки с id:"));
}
