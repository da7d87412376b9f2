/*
 * Lists documents from the database, opens the chosen one in an outside program and leads to
 * adding, editing and deleting. The table itself is the store: hidden columns keep each row's id
 * and url, and the slots read them back through cell(). The buttons that need a row stay off until
 * a cell is clicked, and go off again after a show, an Add or a confirmed delete.
 */
#include "network/cnormdoc.h"
#include "ui_cnormdoc.h"

#include "catalogues/cataloguetable.h"
#include "catalogues/cataloguewindow.h"
#include "catalogues/documentfolder.h"
#include "common/cui.h"
#include "common/unreadnote.h"
#include "database/cdatabase.h"
#include "network/caddnomdoc.h"

#include <QDir>
#include <QHeaderView>

CnormDoc::CnormDoc(QWidget *parent) : QWidget(parent), ui(new Ui::CnormDoc)
{
    ui->setupUi(this);
    addNomDoc = new CaddNomDoc(this);
    QHeaderView *h = ui->tableWidget1->horizontalHeader();
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->tableWidget1->setColumnHidden(0, true);
    ui->tableWidget1->setColumnHidden(2, true);
    Catalogue::setUpEditor(this);
}

CnormDoc::~CnormDoc()
{
    delete ui;
}

void CnormDoc::showEvent(QShowEvent *event)
{
    LoadContent();
    DisableButton();
    QWidget::showEvent(event);
}

void CnormDoc::LoadContent()
{
    QTableWidget *t = ui->tableWidget1;
    pg_result *res = nullptr;
    CDataBase::ReadWatch watch(DataBase);
    int rows = DataBase.Read(QStringLiteral("SELECT id, discription, url FROM NomDoc ORDER BY id"), res);
    // An unread list is no list without documents: nothing to add to it.
    const bool read = !UnreadNote::over(t)->follow(watch.failure());
    ui->addButton->setEnabled(read);
    // A failed read also empties the table, so no row of an earlier load is left to act on.
    if (!read)
        rows = 0;
    t->clearContents();
    // A negative count is raised to 0 before it sizes the table.
    t->setRowCount(qMax(rows, 0));
    for (int r = 0; r < rows; ++r) {
        // The columns follow the SELECT: id, text, url. The slots depend on that order when they
        // ask for cell(row, 0) and cell(row, 2).
        for (int c = 0; c < 3; ++c)
            t->setItem(r, c, new QTableWidgetItem(CDataBase::Cell(res, r, c)));
        t->setRowHeight(r, 50);
    }
    CDataBase::Clear(res);
}

void CnormDoc::DisableButton()
{
    for (QPushButton *b : {ui->openButton, ui->editButton, ui->deleteButton})
        b->setEnabled(false);
    // Clearing the selection alone would leave a current row, and the slots go by currentRow(),
    // which is -1 once no item is current.
    ui->tableWidget1->setCurrentItem(nullptr);
    ui->tableWidget1->clearSelection();
}

void CnormDoc::EnableButton()
{
    for (QPushButton *b : {ui->openButton, ui->editButton, ui->deleteButton})
        b->setEnabled(true);
}

QString CnormDoc::cell(int row, int column) const
{
    const QTableWidgetItem *item = ui->tableWidget1->item(row, column);
    return item ? item->text() : QString();
}

void CnormDoc::on_tableWidget1_cellClicked(int, int)
{
    EnableButton();
}

void CnormDoc::on_openButton_clicked()
{
    const int row = ui->tableWidget1->currentRow();
    if (row < 0)
        return;
    // The url comes from the shared database: only a file of the folder
    // itself is opened.
    QString why;
    const QString file = DocumentFolder::fileOf(cell(row, 2), &why);
    // An empty `file` skips the opening. A reason left in `why`, by the lookup or by a refused
    // opening, is shown below.
    if (!file.isEmpty() && CUi::openLocalFile(file, this) == CUi::Opened::Refused)
        why = QDir::toNativeSeparators(file) + QStringLiteral(": система не передала файл программе");
    if (!why.isEmpty())
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Не удалось открыть документ\n") + why);
}

void CnormDoc::on_addButton_clicked()
{
    addNomDoc->mode = Catalogue::kAdd;
    addNomDoc->show();
    DisableButton();
}

void CnormDoc::on_editButton_clicked()
{
    const int row = ui->tableWidget1->currentRow();
    if (row < 0)
        return;
    addNomDoc->id = cell(row, 0);
    addNomDoc->mode = Catalogue::kEdit;
    if (addNomDoc->readStored())
        addNomDoc->show();
}

void CnormDoc::on_deleteButton_clicked()
{
    if (!Catalogue::confirmDelete(this))
        return;
    // The document's file stays: other rows may name it.
    const int row = ui->tableWidget1->currentRow();
    // Reload and button reset belong together: the refilled table has no chosen row for Open, Edit
    // or Delete to act on.
    const auto reload = [this] {
        LoadContent();
        DisableButton();
    };
    if (row >= 0)
        Catalogue::reloadAfter(this, Catalogue::deleteListed(this, Catalogue::normDoc(), {cell(row, 0)}), reload);
    else
        reload();
}

void CnormDoc::on_closeButton_clicked()
{
    hide();
}
