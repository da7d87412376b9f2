#include "network/caddlineform.h"
#include "ui_caddlineform.h"

#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddLineForm::CaddLineForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addLineForm")), ui(new Ui::CaddLineForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->nameTextBox->setMaxLength(ColumnSize::LINE::name);
}

CaddLineForm::~CaddLineForm()
{
    delete ui;
}

void CaddLineForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    CConfiguration *conf = mainForm->configuration;
    const CsubstationLineForm *tree = mainForm->substationLineForm;
    conf->loadSUBSTATION();
    conf->loadVOLTAGE();
    conf->loadLINE();

    ui->oneSubstationComboBox->clear();
    ui->comboBox1->clear();
    for (const tSUBSTATION &s : conf->substationList)
        ui->oneSubstationComboBox->addItem(s.name, s.sbs_id);
    ui->oneSubstationComboBox->setCurrentIndex(
        std::max(ui->oneSubstationComboBox->findData(tree->currentSubstationId), 0));
    for (const tVOLTAGE &v : conf->voltageList)
        ui->comboBox1->addItem(Text::num(v.value), v.vlt_id);
    ui->comboBox1->setCurrentIndex(0);

    if (mode == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("Добавить линию"));
        ui->nameTextBox->setText(QStringLiteral("ВЛ  ") + ui->comboBox1->currentText() + QLatin1Char(' ')
                                 + ui->oneSubstationComboBox->currentText());
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранную линию"));
        // The line as stored, read by itself: the list leaves out a line
        // whose class has gone. Its substation and class stay unless others
        // are picked, also a class no longer in the catalogue.
        pg_result *res = nullptr;
        if (DataBase.Read(QStringLiteral("SELECT name, sbs_id, vlt_id FROM LINE WHERE l_id = $1"),
                          {QString::number(tree->currentLineId)}, res)
            > 0) {
            ui->nameTextBox->setText(CDataBase::Cell(res, 0, 0));
            const int substation = CDataBase::CellInt(res, 0, 1);
            const int voltage = CDataBase::CellInt(res, 0, 2);
            StoredChoice::select(ui->oneSubstationComboBox, ui->oneSubstationComboBox->findData(substation),
                                 StoredChoice::missing(substation), substation);
            StoredChoice::select(ui->comboBox1, ui->comboBox1->findData(voltage), StoredChoice::missing(voltage),
                                 voltage);
        }
        CDataBase::Clear(res);
    }
    QWidget::showEvent(event);
}

void CaddLineForm::on_pushButton_clicked()
{
    // The substation and class shown are written: a line without an existing
    // class would drop out of every list.
    if (!NetworkEdit::chosen(this, std::min(ui->oneSubstationComboBox->currentIndex(), ui->comboBox1->currentIndex())))
        return;
    const QString name = ui->nameTextBox->text();
    if (!NetworkEdit::named(this, name))
        return;
    int id = mainForm->substationLineForm->currentLineId;
    const QString substation = QString::number(ui->oneSubstationComboBox->currentData().toInt());
    const QString voltage = QString::number(ui->comboBox1->currentData().toInt());
    if (mode == QLatin1String("add")) {
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM LINE WHERE name = $1 AND sbs_id = $2"), {name, substation},
                QStringLiteral("Линия с таким именем существует, создать?")))
            return;
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ($1, $2, 0, $3) "
                                                "RETURNING l_id"),
                                 {name, substation, voltage}, &id))
            return;
        logger.InfoIfOn(QStringLiteral("Добавление линии"));
    } else {
        if (!NetworkEdit::write(this,
                                QStringLiteral("UPDATE LINE SET name = $1, sbs_id = $2, sbs_id_2 = 0, vlt_id = $3 "
                                               "WHERE l_id = $4"),
                                {name, substation, voltage, QString::number(id)}))
            return;
        logger.InfoIfOn(QStringLiteral("Изменена линия"));
    }
    NetworkEdit::finish(this, 2, id);
}

void CaddLineForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
