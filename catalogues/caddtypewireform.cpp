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

bool CaddTypeWireForm::readStored()
{
    if (!Catalogue::openRow(parentWidget(), Catalogue::typeWiresUser(), QString::number(WireTypeId::userKey(row.t_w_id)),
                            Catalogue::typeWiresUser().fields, stored, [] { mainForm->typeWireForm->LoadContent(); }))
        return false;
    row = wireTypeOf(row.t_w_id, stored);
    return true;
}

QStringList CaddTypeWireForm::texts()
{
    // The name as stored: Save makes it anew when mark or sections changed.
    return wireTexts(ui, choosers(), stored.value(0), ui->dst->text());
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
        stored.clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип провода"));
        showWireNumbers(ui, stored);
        choosers().showRow(row);
        edited = EditedRow(texts());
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
    QStringList n = texts();
    // The class only offers the marks: a chosen mark is enough (a kept one
    // of no class listed included). The name is made below.
    if (!Catalogue::filled(this, n.mid(1), {ui->comboBox_markwire, ui->comboBox_b}, edited.shown().mid(1))
        || !Catalogue::numbersTaken(this, Catalogue::typeWiresUser(),
                                    {nullptr, nullptr, ui->SAl, ui->Sst, ui->mAl, ui->mst, ui->dpr, ui->r20, nullptr,
                                     ui->dst, ui->maxTempInLongTime},
                                    n, edited))
        return;
    // The numbers as logged, a decimal comma made a point.
    for (int i = 2; i < n.size(); ++i)
        n[i].replace(QLatin1Char(','), QLatin1Char('.'));
    const QString &mark = n[1], &SAl = n[2], &Sst = n[3], &mAl = n[4], &mst = n[5], &dpr = n[6], &r20 = n[7],
                  &coefficient = n[8], &dst = n[9], &maxTemp = n[10];
    // The shipped names' form: "АС-300/48", "А-50"; the name keeps what was
    // typed. A kept mark has no name of its own: the row's name has it. A
    // name whose mark and sections are as shown stays as stored (a user's
    // own name, "АС-70/11 моя").
    if (edited.changed(1, mark) || edited.changed(2, SAl) || edited.changed(3, Sst)) {
        const QString markName =
            choosers().markKept() ? row.name.section(QLatin1Char('-'), 0, 0) : ui->comboBox_markwire->currentText();
        n[0] = markName + QLatin1Char('-') + ui->SAl->text();
        if (Text::toDouble(Sst) > 0)
            n[0] += QLatin1Char('/') + ui->Sst->text();
    }
    const QString &name = n[0];

    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeWiresUser(), mode, QString::number(WireTypeId::userKey(row.t_w_id)), n,
                        [] { mainForm->typeWireForm->LoadContent(); }, edited);
    if (result == Catalogue::Write::Refused)
        return;
    // What was written, and only that.
    Catalogue::logSaved(logger, result, edited, n,
                        {{0, QStringLiteral("Имя:") + name},
                         {1, QStringLiteral("Id марки провода:") + mark},
                         {2, QStringLiteral("Сечение алюминия:") + SAl},
                         {3, QStringLiteral("Сечение стали:") + Sst},
                         {4, QStringLiteral("Масса алюминия:") + mAl},
                         {5, QStringLiteral("Масса стали:") + mst},
                         {6, QStringLiteral("Диаметр провода:") + dpr},
                         {9, QStringLiteral("Диаметр стали:") + dst},
                         {7, QStringLiteral("Активное сопративление:") + r20},
                         {8, QStringLiteral("Температурный коэф.:") + coefficient},
                         {10, QStringLiteral("Макс. допустимая температура провода:") + maxTemp}});
    hide();
    mainForm->typeWireForm->LoadContent();
}

void CaddTypeWireForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
