#include "network/caddsubstationform.h"
#include "ui_caddsubstationform.h"

#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddSubstationForm::CaddSubstationForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addSubstationForm")), ui(new Ui::CaddSubstationForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->substationTextBox->setMaxLength(ColumnSize::SUBSTATION::name);
}

CaddSubstationForm::~CaddSubstationForm()
{
    delete ui;
}

void CaddSubstationForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    CConfiguration *conf = mainForm->configuration;
    const CsubstationLineForm *tree = mainForm->substationLineForm;
    conf->loadSTATION();
    ui->comboBox1->clear();
    for (const tSTATION &s : conf->stationList)
        ui->comboBox1->addItem(s.name, s.id);
    ui->comboBox1->setCurrentIndex(std::max(ui->comboBox1->findData(tree->currentStationId), 0));

    if (mode == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("Добавить подстанцию"));
        ui->substationTextBox->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранную подстанцию"));
        // The substation's own network, as stored: also one the box does not
        // offer (outside the user's own, or deleted), which a save keeps.
        pg_result *res = nullptr;
        if (DataBase.Read(QStringLiteral("SELECT bs_id FROM SUBSTATION WHERE sbs_id = $1"),
                          {QString::number(tree->currentSubstationId)}, res)
            > 0)
            NetworkEdit::keepNetwork(ui->comboBox1, CDataBase::CellInt(res, 0, 0));
        CDataBase::Clear(res);
        for (const tSUBSTATION &s : conf->substationList)
            if (s.sbs_id == tree->currentSubstationId) {
                ui->substationTextBox->setText(s.name);
                break;
            }
    }
    QWidget::showEvent(event);
}

void CaddSubstationForm::on_pushButton_clicked()
{
    // The network shown in the box is written: an edited substation's own
    // unless another is picked, a new one's the tree's (or the first
    // network when the tree's id names none of them).
    if (!NetworkEdit::chosen(this, ui->comboBox1->currentIndex()))
        return;
    const QString name = ui->substationTextBox->text();
    if (!NetworkEdit::named(this, name))
        return;
    logger.InfoIfOn(QStringLiteral("Подстанция:") + name);
    int id = mainForm->substationLineForm->currentSubstationId;
    const QString network = QString::number(ui->comboBox1->currentData().toInt());
    if (mode == QLatin1String("add")) {
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM SUBSTATION WHERE name = $1"), {name},
                QStringLiteral("Подстанция с таким именем существует, создать?")))
            return;
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ($1, $2) RETURNING sbs_id"),
                                 {name, network}, &id))
            return;
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    } else {
        if (!NetworkEdit::write(this, QStringLiteral("UPDATE SUBSTATION SET name = $1, bs_id = $2 WHERE sbs_id = $3"),
                                {name, network, QString::number(id)}))
            return;
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    NetworkEdit::finish(this, 1, id);
}

void CaddSubstationForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
