/*
 * Shows the wire marks with name and description, and passes adding and editing to one child form
 * that is reused each time. Showing the window triggers LoadContent, which refreshes the
 * configuration's list, copies it and rebuilds the table. Clicks, ticked rows and edits refer to
 * that copy by position, so table and copy have to change together. Opening the form and deleting
 * are logged.
 */
#include "catalogues/cmarkwiresform.h"
#include "ui_cmarkwiresform.h"

#include "catalogues/caddmarkwiresform.h"
#include "catalogues/cataloguewindow.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/mainwindow.h"

CmarkWiresForm::CmarkWiresForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.markWiresForm")), ui(new Ui::CmarkWiresForm)
{
    ui->setupUi(this);
    addMarkWiresForm = new CaddMarkWiresForm(this);
    Catalogue::setUpList(Catalogue::listUi(this, ui), 50, Catalogue::kHeaderLeft);
}

CmarkWiresForm::~CmarkWiresForm()
{
    delete ui;
}

void CmarkWiresForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Марка провода: Инициализация компонентов"));
    Catalogue::showList(Catalogue::listUi(this, ui));
    // Runs after showList and before the base handler, so each show starts from a fresh read of
    // the marks.
    LoadContent();
    QWidget::showEvent(event);
}

void CmarkWiresForm::LoadContent()
{
    CDataBase::ReadWatch watch(DataBase);
    CConfiguration *c = mainForm->configuration;
    c->loadMARKWIRES();
    // A copy, so a later reload of markwireList by another window cannot shift the marks under the
    // rows on display.
    listed = c->markwireList;
    QList<QStringList> rows;
    for (const tMARKWIRE &m : listed)
        rows << QStringList{m.name, m.description};
    Catalogue::fillList(Catalogue::listUi(this, ui), rows);
    Catalogue::listRead(Catalogue::listUi(this, ui), watch.failure());
}

void CmarkWiresForm::on_tableWidget_cellClicked(int row, int column)
{
    Catalogue::cellClicked(Catalogue::listUi(this, ui), row, column, index);
}

void CmarkWiresForm::on_closeButton_clicked()
{
    // Only hides the window: it and its child form live on, and the next show reads the marks
    // again.
    hide();
}

void CmarkWiresForm::on_editButton_clicked()
{
    const QList<tMARKWIRE> &list = listed;
    if (index < 0 || index >= list.size())
        return;
    // The form gets the whole row, taken from the copy, and the mode before readStored is called;
    // when that returns false, nothing is opened or logged.
    addMarkWiresForm->row = list.at(index);
    addMarkWiresForm->mode = Catalogue::kEdit;
    if (!addMarkWiresForm->readStored())
        return;
    logger.InfoIfOn(QStringLiteral("Открыта форма изменения марки провода"));
    addMarkWiresForm->show();
}

void CmarkWiresForm::on_addButton_clicked()
{
    logger.InfoIfOn(QStringLiteral("Открыта форма добавления марки провода"));
    // Set on every opening, since the same form may still hold kEdit from the last edit.
    addMarkWiresForm->mode = Catalogue::kAdd;
    addMarkWiresForm->show();
}

void CmarkWiresForm::on_deleteButton_clicked()
{
    // Guarded: a mark whose wire types would go with it.
    Catalogue::deleteTicked(this, ui->tableWidget, Catalogue::markWires(),
                            Catalogue::keysOf(listed, &tMARKWIRE::mk_w_id),
                            [this] { LoadContent(); }, &logger, QStringLiteral("Марка провода: Удалена строка с id="));
}
