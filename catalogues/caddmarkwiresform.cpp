/*
 * Runs the window that adds a wire mark or edits one, with a name, a description and a class
 * picked from a list. For an edit, readStored must succeed first: it fills stored, which showEvent
 * spreads over the controls. showEvent then snapshots the controls into edited, and the save slot
 * passes both the current texts and that snapshot on, so that the write and the log line can be
 * limited to changed fields. Fields are matched by position throughout.
 */
#include "catalogues/caddmarkwiresform.h"
#include "ui_caddmarkwiresform.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/cmarkwiresform.h"
#include "common/storedchoice.h"
#include "database/cconfiguration.h"
#include "database/openedrowtold.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddMarkWiresForm::CaddMarkWiresForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addMarkWiresForm")), ui(new Ui::CaddMarkWiresForm)
{
    // setupUi also connects the slots named on_<object>_<signal>, so renaming a control or a slot
    // breaks the link without a compile error.
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::MARKWIRES::name);
    Catalogue::setUpEditor(this);
}

CaddMarkWiresForm::~CaddMarkWiresForm()
{
    delete ui;
}

bool CaddMarkWiresForm::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::markWires(), QString::number(row.mk_w_id),
                              Catalogue::markWires().fields, stored, [] { mainForm->markWiresForm->LoadContent(); });
}

// Positions here are the contract for showEvent, Save and the log pieces: 0 name, 1 description, 2
// class id.
QStringList CaddMarkWiresForm::texts() const
{
    // No class chosen (none could be read) counts as an empty field.
    return {ui->name->text(), ui->description->toPlainText(), OpenedRow::chosen(ui->comboBox_classwire)};
}

void CaddMarkWiresForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    CConfiguration *c = mainForm->configuration;
    c->loadClasswire();
    // The window object is shown repeatedly; without the clear each show would append the classes
    // again.
    ui->comboBox_classwire->clear();
    for (const tClasswire &w : c->classwireList)
        ui->comboBox_classwire->addItem(w.name, w.id); // the first added becomes current
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новую марку провода"));
        ui->name->clear();
        ui->description->clear();
        // The chooser is left on its first class, so an add that never touches it stores that
        // class.
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранную марку провода"));
        ui->name->setText(stored.value(0));
        ui->description->setPlainText(stored.value(1));
        // A class no longer in the catalogue stays the mark's until another
        // is picked; a mark without one is given none.
        const QString classText = stored.value(2);
        // An empty text would also convert to 0, so the branch below tests the text, not the
        // number. With classes 1 and 2 loaded and 5 stored, findData returns -1 and the id 5 is
        // handed over separately to be kept.
        const int classId = classText.toInt();
        if (classText.isEmpty())
            ui->comboBox_classwire->setCurrentIndex(-1);
        else
            StoredChoice::select(ui->comboBox_classwire, ui->comboBox_classwire->findData(classId),
                                 StoredChoice::missing(classId), classId);
        // Must follow the filling of all three controls, since texts reads them and Save compares
        // with this snapshot.
        edited = EditedRow(texts());
    }
    QWidget::showEvent(event);
}

void CaddMarkWiresForm::on_pushButton_clicked()
{
    const QStringList values = texts();
    const QString &name = values.at(0);
    const QString &description = values.at(1);
    if (!Catalogue::filled(this, values, {}, edited.shown()))
        return;
    const QString key = QString::number(row.mk_w_id);
    const Catalogue::Write result = Catalogue::save(this, Catalogue::markWires(), mode, key, values,
                                                    [] { mainForm->markWiresForm->LoadContent(); }, edited);
    if (result == Catalogue::Write::Refused)
        return;
    // A result that is neither Added nor Changed logs nothing, yet still closes the window and
    // rereads the list.
    if (result == Catalogue::Write::Added) {
        logger.InfoIfOn(QStringLiteral("Добавление нового провода. Имя:") + name + QStringLiteral(" Описание:")
                        + description);
    } else if (result == Catalogue::Write::Changed) {
        // The fields the edit wrote, and only those.
        const QString classText = ui->comboBox_classwire->currentText();
        logger.InfoIfOn(CLog4net::writtenLine(QStringLiteral("Изменен провод"), edited, values,
                                              {{0, QStringLiteral(" на имя:") + name},
                                               {1, QStringLiteral(" Описание:") + description},
                                               {2, QStringLiteral(" Класс провода:") + classText}})
                        + QStringLiteral(" id=") + key);
    }
    hide();
    mainForm->markWiresForm->LoadContent();
}

void CaddMarkWiresForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
