/*
 * Lets the user add a class name or rename an existing one in a small window with one text field.
 * An edit needs mode and classId set and a successful readStored before the window is shown.
 * showEvent then fills the field and keeps the shown text in edited, against which the save slot
 * judges what changed.
 */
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

bool CaddClassWireForm::readStored()
{
    QStringList stored;
    if (!Catalogue::openRow(parentWidget(), Catalogue::classWire(), QString::number(classId),
                            Catalogue::classWire().fields, stored, [] { mainForm->classWireForm->LoadContent(); }))
        return false;
    className = stored.at(0);
    return true;
}

void CaddClassWireForm::showEvent(QShowEvent *event)
{
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый класс провода"));
        ui->name->clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный класс провода"));
        ui->name->setText(className);
        // Taken from the field rather than from className, because the field cuts a text to its
        // maximum length; the cut text must not look like a change by the user.
        edited = EditedRow({ui->name->text()});
    }
    QWidget::showEvent(event);
}

void CaddClassWireForm::on_pushButton_clicked()
{
    // Blanks are a name: stored as typed, not trimmed.
    const QString name = ui->name->text();
    if (!Catalogue::filled(this, {name}, {}, edited.shown()))
        return;
    // Only Refused keeps the window open with the typed name; every other result closes it and
    // rereads the list.
    if (Catalogue::save(this, Catalogue::classWire(), mode, QString::number(classId), {name},
                        [] { mainForm->classWireForm->LoadContent(); }, edited)
        == Catalogue::Write::Refused)
        return;
    hide();
    mainForm->classWireForm->LoadContent();
}

void CaddClassWireForm::on_pushButton_2_clicked()
{
    hide();
}
