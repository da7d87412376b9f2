/*
 * Fills a form for a new or an existing account and saves it to Users. Showing the window runs
 * fill(), which reads the account and the choosers and keeps a snapshot of the fields in shown. A
 * save takes the fields again, checks that they are complete and the login free, hashes the
 * password, and then inserts a row or updates what differs from the snapshot. Both the snapshot
 * and the save rely on the field order of fields(). After a finished save the window hides and the
 * list window reloads.
 */
#include "shell/cadministrationusersedit.h"
#include "ui_cadministrationusersedit.h"

#include "catalogues/cataloguewindow.h"
#include "common/cui.h"
#include "common/storedchoice.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/cadministrationusers.h"
#include "shell/mainwindow.h"

CAdministrationUsersEdit::CAdministrationUsersEdit(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.AdministrationUsersEdit")), ui(new Ui::CAdministrationUsersEdit)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    // The password is stored as its hash, whatever its length.
    ui->textBox1->setMaxLength(ColumnSize::Users::LastName);
    ui->textBox4->setMaxLength(ColumnSize::Users::FirstName);
    ui->textBox5->setMaxLength(ColumnSize::Users::SecondName);
    ui->textBox6->setMaxLength(ColumnSize::Users::Position);
    ui->textBox2->setMaxLength(ColumnSize::Users::UserName);
}

// Logins compare as the people typing them see them: without the blanks
// around them and without regard to letter case.
static QString loginKey(const QString &login)
{
    // For example, " Admin " and "admin" both give "admin" and so count as one login.
    return login.trimmed().toCaseFolded();
}

std::optional<bool> CAdministrationUsersEdit::loginTaken(const QString &login)
{
    // A login left as it was is no new account, even where an older database
    // holds it twice.
    if (mode != QLatin1String("add") && loginKey(login) == loginKey(user.UserName))
        return false;
    pg_result *res = nullptr;
    // Counted before the read, so that an unchanged count afterwards shows the failure was not a
    // lost connection and still has to be told here.
    const int losses = DataBase.connectionLosses();
    const int rows = DataBase.Read(QStringLiteral("SELECT Id, UserName FROM Users"), res);
    const QString failed = DataBase.ReadError(res);
    if (!failed.isEmpty()) {
        CDataBase::Clear(res);
        // A lost connection or a busy table has been told once already.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, QStringLiteral("Ошибка"), failed);
        return std::nullopt;
    }
    bool taken = false;
    // The search stops at the first match. In an edit the account's own row is skipped by its Id;
    // a new account has no row yet, so each one is compared.
    for (int r = 0; r < rows && !taken; ++r)
        taken = (mode == QLatin1String("add") || CDataBase::CellInt(res, r, 0) != user.Id)
                && loginKey(CDataBase::Cell(res, r, 1)) == loginKey(login);
    CDataBase::Clear(res);
    return taken;
}

CAdministrationUsersEdit::~CAdministrationUsersEdit()
{
    delete ui;
}

void CAdministrationUsersEdit::setVisible(bool visible)
{
    // Qt's show() and hide() both come through here. The fields are filled only on the change from
    // hidden to visible, so a repeated show does not overwrite what was typed, and a failed fill
    // returns before the window appears.
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

QStringList CAdministrationUsersEdit::fields() const
{
    using OpenedRow::chosen;
    // The positions, 0 for the login to 7 for the password, are used again by the column list of
    // the update and by the log entries, so all three must change together. The boxes are not in
    // number order: textBox2 is the login and textBox1 the last name.
    return {ui->textBox2->text(), ui->textBox4->text(), ui->textBox1->text(), ui->textBox5->text(),
            ui->textBox6->text(), chosen(ui->comboBox1), chosen(ui->comboBox2), ui->textBox3->text()};
}

bool CAdministrationUsersEdit::fill()
{
    const bool add = mode == QLatin1String("add");
    auto *list = qobject_cast<CAdministrationUsers *>(parentWidget());
    QStringList row;
    // Only an edit reads the account, and it does so before any field is touched. Messages go to
    // the parent because this window is still hidden.
    if (!add
        && !OpenedRow::read(parentWidget(),
                            QStringLiteral("SELECT UserName, FirstName, LastName, SecondName, Position, UserRole, "
                                           "UserLan FROM Users WHERE Id = $1"),
                            {QString::number(user.Id)}, &row, [list] {
                                if (list)
                                    list->LoadContent();
                            }))
        return false;

    CConfiguration *config = mainForm->configuration;
    config->loadSTATION();

    ui->comboBox1->clear();
    pg_result *res = nullptr;
    // Each role is shown by name and carries its Id as item data, by which the stored role is
    // found below.
    const int roles = DataBase.Read(QStringLiteral("SELECT Id, Name FROM UsersRole ORDER BY Id"), res);
    for (int r = 0; r < roles; ++r)
        ui->comboBox1->addItem(CDataBase::Cell(res, r, 1), CDataBase::CellInt(res, r, 0));
    CDataBase::Clear(res);

    ui->comboBox2->clear();
    // This entry comes first and carries 0 instead of a station's id, so a new user starts with it
    // selected.
    ui->comboBox2->addItem(QStringLiteral("Все"), 0);
    for (const tSTATION &s : config->stationList)
        ui->comboBox2->addItem(s.name, s.id);

    QLineEdit *const fields[] = {ui->textBox1, ui->textBox2, ui->textBox3, ui->textBox4, ui->textBox5, ui->textBox6};
    if (add) {
        setWindowTitle(QStringLiteral("Добавить нового пользователя"));
        for (QLineEdit *f : fields)
            f->clear();
        ui->comboBox1->setCurrentIndex(0);
        ui->comboBox2->setCurrentIndex(0);
        shown = EditedRow();
        return true;
    }
    setWindowTitle(QStringLiteral("Изменить выбранного пользователя"));
    // The indexes follow the columns of the SELECT above, from 0 for UserName to 6 for UserLan.
    user.UserName = row.at(0);
    user.FirstName = row.at(1);
    user.LastName = row.at(2);
    user.SecondName = row.at(3);
    user.Position = row.at(4);
    user.UserRole = row.at(5).toInt();
    user.UserLan = row.at(6).toInt();
    ui->textBox2->setText(user.UserName);
    ui->textBox1->setText(user.LastName);
    ui->textBox4->setText(user.FirstName);
    ui->textBox5->setText(user.SecondName);
    ui->textBox6->setText(user.Position);
    // Cleared so that a password typed for an earlier account is not carried over to this one.
    ui->textBox3->clear();
    // The stored role and network stay unless the administrator picks
    // others, also those the choosers do not offer: a role that has gone,
    // a network the administrator is not bound to or one deleted.
    StoredChoice::select(ui->comboBox1, ui->comboBox1->findData(user.UserRole), StoredChoice::missing(user.UserRole),
                         user.UserRole);
    NetworkEdit::keepNetwork(ui->comboBox2, user.UserLan);
    // Taken last and from the widgets, not from the row, so that a stored text the box cuts to its
    // maximum length does not pass for a change. The this-> is needed because the local array
    // hides the method of the same name.
    shown = EditedRow(this->fields());
    return true;
}

void CAdministrationUsersEdit::on_pushButton_clicked()
{
    if (User.IsAdmin == 0)
        return;
    // The password is typed anew at every save (its field always counts as
    // changed); of the other fields one left as it was (empty too, as the
    // account was stored) is neither checked nor written.
    const QStringList now = fields();
    // The role index is -1 when no role could be offered, and then nothing can be saved.
    bool complete = ui->comboBox1->currentIndex() >= 0 && !ui->textBox3->text().isEmpty();
    // In an edit, a patronymic stored empty and left empty passes, while one that was filled and
    // is now emptied stops the save.
    for (int field = 0; field < now.size(); ++field)
        complete = complete && (!now.at(field).isEmpty() || !shown.changed(field, now.at(field)));
    if (!complete) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Заполните все поля"));
        return;
    }
    // An empty result means the accounts could not be read; the save ends without a second
    // message.
    const std::optional<bool> taken = loginTaken(ui->textBox2->text());
    if (!taken)
        return;
    if (*taken) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Пользователь с таким логином уже существует."));
        return;
    }
    const QString role = now.at(5);
    const QString network = now.at(6);
    const QString password = CConfiguration::hashPassword(ui->textBox3->text());
    // An empty hash means hashing failed, and it must not reach the database as a password.
    if (password.isEmpty()) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось сохранить пароль."));
        return;
    }

    QString err;
    // Taken before the write, as closedInDoubt is given the count from before it.
    const int doubts = DataBase.writesInDoubt();
    // Shared by the insert and the update. It captures err by reference and so shows the text that
    // the failed statement has just put there.
    const auto refused = [&] {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        Catalogue::closedInDoubt(this, doubts, [this] {
            if (auto *list = qobject_cast<CAdministrationUsers *>(parentWidget()))
                list->LoadContent();
        });
    };
    if (mode == QLatin1String("add")) {
        // The parameters follow this column list and not fields(): the first name is $1 and the
        // login $5.
        if (DataBase.SendSqlQuery(QStringLiteral("INSERT INTO Users (FirstName, LastName, SecondName, Position, "
                                                 "UserName, Password, UserRole, UserLan) "
                                                 "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
                                  {ui->textBox4->text(), ui->textBox1->text(), ui->textBox5->text(), ui->textBox6->text(),
                                   ui->textBox2->text(), password, role, network},
                                  err)
            != PGRES_COMMAND_OK) {
            refused();
            return;
        }
        logger.InfoIfOn(QStringLiteral("Данные в таблицу пользователя добавлены"));
    } else if (mode == QLatin1String("edit")) {
        // The password, and of the rest only what was changed: a colleague's
        // change of another field stays.
        QStringList values = now;
        // The typed password stays in now for the comparison, while its hash in values is what
        // gets written.
        values.last() = password;
        // The password was shown empty and is not empty here, so it counts as changed and there is
        // something to write. If only the position was edited, the statement sets Position and
        // Password.
        const OpenedRow::Update u = OpenedRow::changedOnly(
            shown, QStringLiteral("Users"), QStringLiteral("Id"), QString::number(user.Id),
            {QStringLiteral("UserName"), QStringLiteral("FirstName"), QStringLiteral("LastName"),
             QStringLiteral("SecondName"), QStringLiteral("Position"), QStringLiteral("UserRole"),
             QStringLiteral("UserLan"), QStringLiteral("Password")},
            now, values);
        const int changed = DataBase.Change(u.sql, u.params, err);
        if (changed < 0) {
            refused();
            return;
        }
        // Deleted meanwhile: told, and the window closes on the list as it is.
        if (changed == 0) {
            CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        } else {
            // The fields written, and only those; the login and the
            // password by their labels alone.
            using Catalogue::labelled;
            // The numbers are positions in fields(). Role and network are logged by the text of
            // their choosers, since now holds only their chosen values.
            logger.InfoWrittenIfOn(shown, now,
                                   {{0, QStringLiteral("Логин изменен")},
                                    {1, labelled(ui->label_2, now.at(1))},
                                    {2, labelled(ui->label, now.at(2))},
                                    {3, labelled(ui->label_3, now.at(3))},
                                    {4, labelled(ui->label_4, now.at(4))},
                                    {5, labelled(ui->label_7, ui->comboBox1->currentText())},
                                    {6, labelled(ui->label_8, ui->comboBox2->currentText())},
                                    {7, QStringLiteral("Пароль изменен")}});
            logger.InfoIfOn(QStringLiteral("Данные в таблице пользователи изменены"));
        }
    }
    // Reached after an insert, an update, or an edit whose account had gone, so the list is read
    // again in each of these cases.
    hide();
    if (auto *list = qobject_cast<CAdministrationUsers *>(parentWidget()))
        list->LoadContent();
}

void CAdministrationUsersEdit::on_pushButton_2_clicked()
{
    hide();
}
