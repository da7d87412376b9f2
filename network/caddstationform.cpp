#include "network/caddstationform.h"
#include "ui_caddstationform.h"

#include "database/cconfiguration.h"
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

void CaddStationForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    if (mode == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("Добавить эл.сеть"));
        ui->substationTextBox->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить эл.сеть"));
        const int id = mainForm->substationLineForm->currentStationId;
        for (const tSTATION &s : mainForm->configuration->stationList)
            if (s.id == id) {
                ui->substationTextBox->setText(s.name);
                break;
            }
    }
    QWidget::showEvent(event);
}

void CaddStationForm::on_pushButton_clicked()
{
    const QString name = ui->substationTextBox->text();
    if (!NetworkEdit::named(this, name))
        return;
    logger.InfoIfOn(QStringLiteral("Эл.Сеть:") + name);
    int id = mainForm->substationLineForm->currentStationId;
    if (mode == QLatin1String("add")) {
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM STATION WHERE name = $1"), {name},
                QStringLiteral("Эл. сеть с таким именем существуе, создать?")))
            return;
        if (!NetworkEdit::insert(this, QStringLiteral("INSERT INTO STATION (name) VALUES ($1) RETURNING id"), {name},
                                 &id))
            return;
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    } else {
        if (!NetworkEdit::write(this, QStringLiteral("UPDATE STATION SET name = $1 WHERE id = $2"),
                                {name, QString::number(id)}))
            return;
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    NetworkEdit::finish(this, 0, id);
}

void CaddStationForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
