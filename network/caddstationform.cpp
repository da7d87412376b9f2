/*
 * Adds a STATION row or renames the one the tree has selected. Showing the window runs fill, which
 * sets the title and name box for the mode and records the starting text in shown. Save compares
 * the box with shown, then inserts or updates through NetworkEdit and hands the row's id to
 * NetworkEdit::finish. The tree's currentStationId is read both when filling and when saving.
 */
#include "network/caddstationform.h"
#include "ui_caddstationform.h"

#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddStationForm::CaddStationForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addStationForm")), ui(new Ui::CaddStationForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->substationTextBox->setMaxLength(ColumnSize::STATION::name);
}

CaddStationForm::~CaddStationForm()
{
    delete ui;
}

void CaddStationForm::setVisible(bool visible)
{
    // fill runs only on the step from hidden to shown, so showing an open window again keeps what
    // was typed.
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

bool CaddStationForm::fill()
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    if (mode == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("Добавить эл.сеть"));
        ui->substationTextBox->clear();
        shown = EditedRow();
        return true;
    }
    QStringList row;
    if (!NetworkEdit::opened(QStringLiteral("SELECT name FROM STATION WHERE id = $1"),
                             mainForm->substationLineForm->currentStationId, &row))
        return false;
    setWindowTitle(QStringLiteral("Изменить эл.сеть"));
    ui->substationTextBox->setText(row.at(0));
    // Taken from the box, not from row: a name longer than the box's limit is cut by it, and would
    // otherwise count as edited.
    shown = EditedRow({ui->substationTextBox->text()});
    return true;
}

void CaddStationForm::on_pushButton_clicked()
{
    const QString name = ui->substationTextBox->text();
    // An edit updates this row; for an add, insert gets the address of id and its statement
    // returns the new key, so one finish call serves both.
    int id = mainForm->substationLineForm->currentStationId;
    const bool add = mode == QLatin1String("add");
    // The name left as it was: nothing to write, a colleague's later
    // rename stays.
    if (!add && shown.untouched({name})) {
        NetworkEdit::finish(this, 0, id, false);
        return;
    }
    if (!NetworkEdit::named(this, name))
        return;
    if (add) {
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM STATION WHERE name = $1"), {name},
                QStringLiteral("Эл. сеть с таким именем существуе, создать?")))
            return;
        if (!NetworkEdit::insert(this, QStringLiteral("INSERT INTO STATION (name) VALUES ($1) RETURNING id"), {name},
                                 &id))
            return;
        logger.InfoIfOn(QStringLiteral("Эл.Сеть:") + name);
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    } else {
        if (!NetworkEdit::write(this, QStringLiteral("UPDATE STATION SET name = $1 WHERE id = $2"),
                                {name, QString::number(id)}))
            return;
        logger.InfoIfOn(QStringLiteral("Эл.Сеть:") + name);
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    NetworkEdit::finish(this, 0, id);
}

void CaddStationForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
