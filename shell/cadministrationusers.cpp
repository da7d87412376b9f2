/*
 * Shows an administrator the accounts in a table and starts adding, changing or deleting one. Each
 * show reloads the configuration's usersList and fills the table from it in the same order, so a
 * table row is also an index into that list. Adding and editing pass to a child window through its
 * mode and user, which calls LoadContent here after a save. A delete goes to the database directly
 * and then reloads the list.
 */
#include "shell/cadministrationusers.h"
#include "ui_cadministrationusers.h"

#include "common/cui.h"
#include "common/unreadnote.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "shell/cadministrationusersedit.h"
#include "shell/mainwindow.h"

#include <QHeaderView>

CAdministrationUsers::CAdministrationUsers(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.AdministrationUsers")), ui(new Ui::CAdministrationUsers)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    // The hidden first column holds the account's Id, which the delete reads back from the row.
    ui->tableWidget1->setColumnHidden(0, true);
    ui->tableWidget1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidget1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(220, 220, 220); font-size: 15px; }"));
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    editWindow = new CAdministrationUsersEdit(this);
}

CAdministrationUsers::~CAdministrationUsers()
{
    delete ui;
}

void CAdministrationUsers::showEvent(QShowEvent *event)
{
    LoadContent();
    QWidget::showEvent(event);
}

void CAdministrationUsers::LoadContent()
{
    CConfiguration *config = mainForm->configuration;
    // The watch has to exist before the load, since its failure is what tells an unread list from
    // an empty one.
    CDataBase::ReadWatch watch(DataBase);
    if (User.IsAdmin != 0)
        config->loadUsers();
    else
        config->usersList.clear(); // nobody else sees the accounts
    // After each refill a cell has to be clicked again before edit or delete can be used, so
    // neither starts from a choice made in the earlier list.
    ui->editButton->setEnabled(false);
    ui->deleteButton->setEnabled(false);
    // An unread list is no list without accounts: nothing to add to or
    // pick from until a show reads it.
    const bool read = !UnreadNote::over(ui->tableWidget1)->follow(watch.failure());
    ui->addButton->setEnabled(read);
    if (!read)
        config->usersList.clear();
    QTableWidget *table = ui->tableWidget1;
    table->clearContents();
    table->setRowCount(config->usersList.size());
    for (int i = 0; i < config->usersList.size(); ++i) {
        const tUsers &u = config->usersList.at(i);
        // The order of the cells is the order of the table's columns, and the Id must stay first
        // for the delete.
        const QString cells[] = {QString::number(u.Id), u.Position, u.LastName, u.FirstName, u.UserName, u.RoleName};
        for (int c = 0; c < 6; ++c)
            table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void CAdministrationUsers::on_addButton_clicked()
{
    if (User.IsAdmin == 0)
        return;
    editWindow->mode = QStringLiteral("add");
    editWindow->show();
}

void CAdministrationUsers::on_editButton_clicked()
{
    const int row = ui->tableWidget1->currentRow();
    currentRow = row;
    const QList<tUsers> &users = mainForm->configuration->usersList;
    // The row is -1 when nothing is selected; it is also checked against the list's present size
    // because it indexes usersList, not the table.
    if (row < 0 || row >= users.size() || User.IsAdmin == 0)
        return;
    // Mode and user go in before show(), because showing is what makes the edit window read the
    // account by this Id.
    editWindow->user = users.at(row);
    editWindow->mode = QStringLiteral("edit");
    editWindow->show();
}

void CAdministrationUsers::on_deleteButton_clicked()
{
    const int row = ui->tableWidget1->currentRow();
    currentRow = row;
    if (row < 0 || User.IsAdmin == 0)
        return;
    const QTableWidgetItem *idItem = ui->tableWidget1->item(row, 0);
    const QString id = idItem ? idItem->text() : QString();
    // The account with Id 1 is refused before the question is asked.
    if (id == QLatin1String("1")) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Невозможно удалить основного администратора"));
        return;
    }
    if (CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    QString err;
    const int changed = DataBase.Change(QStringLiteral("DELETE FROM Users WHERE Id = $1"), {id}, err);
    // A negative result is a failure, 0 means no row had this Id, and a positive one means the
    // account was deleted.
    if (changed < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        // Left unanswered, the delete may have been done: the list shows
        // what the database holds once the server answers.
        DataBase.rereadWhenBack(this, [this] {
            // The answer may come after the window was hidden; the next show reloads the list
            // anyway.
            if (isVisible())
                LoadContent();
        });
        return;
    }
    // Gone already: not this user's delete, said and not logged.
    if (changed == 0)
        CUi::warning(this, QStringLiteral("Внимание"), CDataBase::alreadyGoneText());
    LoadContent();
    if (changed > 0)
        logger.InfoIfOn(QStringLiteral("Удаление записи с id:") + id);
}

void CAdministrationUsers::on_tableWidget1_cellClicked(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    ui->editButton->setEnabled(true);
    ui->deleteButton->setEnabled(true);
}

void CAdministrationUsers::on_closeButton_clicked()
{
    hide();
}
