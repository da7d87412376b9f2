#include "catalogues/caddclasswireform.h"
#include "ui_caddclasswireform.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/cclasswireform.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddClassWireForm::CaddClassWireForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddClassWireForm)
{
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::classwires::name);
    Catalogue::setUpEditor(this);
}

CaddClassWireForm::~CaddClassWireForm()
{
    delete ui;
}

void CaddClassWireForm::showEvent(QShowEvent *event)
{
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый класс провода"));
        ui->name->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный класс провода"));
        QStringList texts;
        if (Catalogue::readRow(Catalogue::classWire(), QString::number(classId), {QStringLiteral("name")}, texts))
            ui->name->setText(texts.at(0));
    }
    QWidget::showEvent(event);
}

void CaddClassWireForm::on_pushButton_clicked()
{
    // Blanks are a name: stored as typed, not trimmed.
    const QString name = ui->name->text();
    if (!Catalogue::filled(this, {name}))
        return;
    if (Catalogue::save(this, Catalogue::classWire(), mode, QString::number(classId), {name},
                        [] { mainForm->classWireForm->LoadContent(); })
        == Catalogue::Write::Refused)
        return;
    hide();
    mainForm->classWireForm->LoadContent();
}

void CaddClassWireForm::on_pushButton_2_clicked()
{
    hide();
}
