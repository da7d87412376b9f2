#include "catalogues/caddtypewireform.h"
#include "ui_caddtypewireform.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypewireform.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"

CaddTypeWireForm::CaddTypeWireForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addTypeWireForm")), ui(new Ui::CaddTypeWireForm)
{
    ui->setupUi(this);
    Catalogue::setUpEditor(this);
}

CaddTypeWireForm::~CaddTypeWireForm()
{
    delete ui;
}

WireChoosers CaddTypeWireForm::choosers()
{
    // Ground-wire cables have their own window.
    return {ui->comboBox_classwire, ui->comboBox_markwire, ui->comboBox_b, &markIds, &coefficientIds,
            [](int classId) { return classId != kGroundWireClass; }};
}

void CaddTypeWireForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    CConfiguration *c = mainForm->configuration;
    c->loadClasswire();
    c->loadMARKWIRES();
    c->loadBeta_table();
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый тип провода"));
        for (QLineEdit *field : {ui->SAl, ui->Sst, ui->dpr, ui->dst, ui->mAl, ui->mst, ui->r20, ui->maxTempInLongTime})
            field->clear();
        choosers().showEmpty();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип провода"));
        showWireNumbers(ui, row);
        choosers().showRow(row);
    }
    QWidget::showEvent(event);
}

void CaddTypeWireForm::on_comboBox_classwire_currentIndexChanged(int index)
{
    if (index >= 0)
        logger.InfoIfOn(QStringLiteral("Выбор типа провода ") + ui->comboBox_classwire->itemText(index));
    choosers().classChanged(index);
}

void CaddTypeWireForm::on_pushButton_clicked()
{
    const QStringList typed = {ui->SAl->text(), ui->Sst->text(), ui->mAl->text(), ui->mst->text(),
                               ui->dpr->text(), ui->r20->text(), ui->dst->text(), ui->maxTempInLongTime->text()};
    // The class only offers the marks: a chosen mark is enough (a kept one
    // of no class listed included).
    if (!Catalogue::filled(this, typed, {ui->comboBox_markwire, ui->comboBox_b}))
        return;
    // The numbers go as typed, a decimal comma made a point; the server
    // converts them and refuses what it cannot read.
    QStringList n = typed;
    n.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
    const QString &SAl = n[0], &Sst = n[1], &mAl = n[2], &mst = n[3], &dpr = n[4], &r20 = n[5], &dst = n[6],
                  &maxTemp = n[7];
    // The shipped names' form: "АС-300/48", "А-50"; the name keeps what was
    // typed. A kept mark has no name of its own: the row's name has it.
    const QString markName =
        choosers().markKept() ? row.name.section(QLatin1Char('-'), 0, 0) : ui->comboBox_markwire->currentText();
    QString name = markName + QLatin1Char('-') + ui->SAl->text();
    if (Text::toDouble(Sst) > 0)
        name += QLatin1Char('/') + ui->Sst->text();
    const QString mark = QString::number(markIds.value(ui->comboBox_markwire->currentIndex()));
    const QString coefficient = Text::num(coefficientIds.value(ui->comboBox_b->currentIndex()));

    logger.InfoIfOn(QStringLiteral("Имя:") + name);
    logger.InfoIfOn(QStringLiteral("Id марки провода:") + mark);
    logger.InfoIfOn(QStringLiteral("Сечение алюминия:") + SAl);
    logger.InfoIfOn(QStringLiteral("Сечение стали:") + Sst);
    logger.InfoIfOn(QStringLiteral("Масса алюминия:") + mAl);
    logger.InfoIfOn(QStringLiteral("Масса стали:") + mst);
    logger.InfoIfOn(QStringLiteral("Диаметр провода:") + dpr);
    logger.InfoIfOn(QStringLiteral("Диаметр стали:") + dst);
    logger.InfoIfOn(QStringLiteral("Активное сопративление:") + r20);
    logger.InfoIfOn(QStringLiteral("Температурный коэф.:") + coefficient);
    logger.InfoIfOn(QStringLiteral("Макс. допустимая температура провода:") + maxTemp);

    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeWiresUser(), mode, QString::number(WireTypeId::userKey(row.t_w_id)),
                        {name, mark, SAl, Sst, mAl, mst, dpr, r20, coefficient, dst, maxTemp},
                        [] { mainForm->typeWireForm->LoadContent(); });
    if (result == Catalogue::Write::Refused)
        return;
    Catalogue::logSaved(logger, result);
    hide();
    mainForm->typeWireForm->LoadContent();
}

void CaddTypeWireForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
