/*
 * Edits one wind-speed grade: its name, ball, minimum, maximum and average. For an edit,
 * readStored has to run before the window is shown, because showEvent fills the boxes from stored.
 * Save compares the boxes with edited, checks them and writes through Catalogue, then hides the
 * window and reloads the list.
 */
#include "network/caddwindspeedform.h"
#include "ui_caddwindspeedform.h"

#include "catalogues/cataloguewindow.h"
#include "network/cwindspeedform.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddWindSpeedForm::CaddWindSpeedForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addWindSpeedForm")), ui(new Ui::CaddWindSpeedForm)
{
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::WINDSPEED::name);
    Catalogue::setUpEditor(this);
}

CaddWindSpeedForm::~CaddWindSpeedForm()
{
    delete ui;
}

bool CaddWindSpeedForm::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::windSpeed(), QString::number(row.w_s_id),
                              Catalogue::windSpeed().fields, stored, [] { mainForm->windSpeedForm->LoadContent(); });
}

QStringList CaddWindSpeedForm::texts() const
{
    // The order is shared with the boxes in showEvent, the columns read into stored and the log
    // lines, so a new field must take the same place in each.
    return {ui->name->text(), ui->ball->text(), ui->min->text(), ui->max->text(), ui->avg->text()};
}

void CaddWindSpeedForm::showEvent(QShowEvent *event)
{
    logger.InfoIfOn(QStringLiteral("Инициализация формы"));
    const QList<QLineEdit *> fields = {ui->name, ui->ball, ui->min, ui->max, ui->avg};
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новую скорость ветра"));
        for (QLineEdit *field : fields)
            field->clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить скорость ветра"));
        // The row as read by key when Edit opened the window, every digit.
        for (int i = 0; i < fields.size(); ++i)
            fields.at(i)->setText(stored.value(i));
        edited = EditedRow(texts());
    }
    QWidget::showEvent(event);
}

void CaddWindSpeedForm::on_pushButton_2_clicked()
{
    logger.InfoIfOn(QStringLiteral("Закрытие формы"));
    hide();
}

void CaddWindSpeedForm::on_pushButton_clicked()
{
    const QStringList texts = this->texts();
    // The nullptr keeps the name's place, so that each number box lines up with its text: ui->ball
    // with texts.at(1), for example. Either check failing leaves the window open with the typed
    // texts.
    if (!Catalogue::filled(this, texts, {}, edited.shown())
        || !Catalogue::numbersTaken(this, Catalogue::windSpeed(), {nullptr, ui->ball, ui->min, ui->max, ui->avg}, texts,
                                    edited))
        return;
    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::windSpeed(), mode, QString::number(row.w_s_id), texts,
                        [] { mainForm->windSpeedForm->LoadContent(); }, edited);
    // A refused save neither logs nor hides, so the user can correct the fields and try again.
    if (result == Catalogue::Write::Refused)
        return;
    // What was written, and only that.
    Catalogue::logSaved(logger, result, edited, texts,
                        {{0, QStringLiteral("Имя: ") + texts.at(0)},
                         {1, QStringLiteral("Балл: ") + texts.at(1)},
                         {2, QStringLiteral("Минимум: ") + texts.at(2)},
                         {3, QStringLiteral("Максимум: ") + texts.at(3)},
                         {4, QStringLiteral("Средняя скорость (м/с): ") + texts.at(4)}});
    hide();
    mainForm->windSpeedForm->LoadContent();
}
