#include "catalogues/caddtypeopory.h"
#include "ui_caddtypeopory.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypeopory.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CAddTypeOpory::CAddTypeOpory(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addTypeOpory")), ui(new Ui::CAddTypeOpory)
{
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::opory::name);
    Catalogue::setUpEditor(this);
}

CAddTypeOpory::~CAddTypeOpory()
{
    delete ui;
}

void CAddTypeOpory::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    CConfiguration *c = mainForm->configuration;
    c->loadOpory();
    c->loadVOLTAGE();
    ui->comboBox_us_id->clear();
    for (const tVOLTAGE &v : c->voltageList)
        ui->comboBox_us_id->addItem(Text::num(v.value), v.vlt_id);
    const QList<QLineEdit *> numbers = {ui->cep, ui->ab, ui->bc, ui->ca, ui->a0, ui->b0, ui->c0, ui->hab, ui->hac};
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый тип опоры"));
        ui->name->clear();
        for (QLineEdit *field : numbers)
            field->clear();
        ui->comboBox_us_id->setCurrentIndex(-1);
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип опоры"));
        ui->name->setText(row.name);
        const double values[] = {row.cep, row.ab, row.bc, row.ca, row.a0, row.b0, row.c0, row.hab, row.hac};
        for (int i = 0; i < numbers.size(); ++i)
            numbers.at(i)->setText(Text::num(values[i]));
        int chosen = -1; // the last class of the tower's id
        for (int i = 0; i < ui->comboBox_us_id->count(); ++i)
            if (ui->comboBox_us_id->itemData(i).toInt() == row.us_id)
                chosen = i;
        // A class no longer in the catalogue stays the tower's until another
        // is picked; a tower without one (0) is given none.
        if (row.us_id == 0)
            ui->comboBox_us_id->setCurrentIndex(chosen);
        else
            StoredChoice::select(ui->comboBox_us_id, chosen, StoredChoice::missing(row.us_id), row.us_id);
    }
    QWidget::showEvent(event);
}

void CAddTypeOpory::on_pushButton_clicked()
{
    QStringList texts = {ui->name->text(), ui->cep->text(), ui->ab->text(), ui->bc->text(), ui->ca->text(),
                         ui->a0->text(),   ui->b0->text(),  ui->c0->text(), ui->hab->text(), ui->hac->text()};
    if (!Catalogue::filled(this, texts, {ui->comboBox_us_id}))
        return;
    const QString name = texts.at(0);
    texts.insert(1, QString::number(ui->comboBox_us_id->currentData().toInt()));
    logger.InfoIfOn(QStringLiteral("Опора: ") + name);
    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeOpory(), mode, QString::number(row.id), texts,
                        [] { mainForm->typeOpory->LoadContent(); });
    if (result == Catalogue::Write::Refused)
        return;
    Catalogue::logSaved(logger, result);
    hide();
    mainForm->typeOpory->LoadContent();
}

void CAddTypeOpory::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}

void CAddTypeOpory::on_comboBox_us_id_currentIndexChanged(int)
{
}
