/*
 * Runs the window that adds or changes one line of the network. Showing it goes through
 * setVisible, which calls fill first and stays hidden when the row cannot be read. fill loads both
 * boxes, sets them from the tree's current substation or from the stored row, and keeps the result
 * in shown. Save compares the fields with shown to decide what to check, write and log. The line
 * being edited is not stored here: both fill and Save take currentLineId from the tree window.
 */
#include "network/caddlineform.h"
#include "ui_caddlineform.h"

#include "catalogues/cataloguewindow.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddLineForm::CaddLineForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addLineForm")), ui(new Ui::CaddLineForm)
{
    ui->setupUi(this);
    // Without this flag a widget with a parent would be drawn inside it instead of as a window of
    // its own.
    setWindowFlag(Qt::Window);
    // Keeps the user from picking another line in the tree meanwhile; Save reads currentLineId
    // again and has to find the line that fill showed.
    setWindowModality(Qt::ApplicationModal);
    ui->nameTextBox->setMaxLength(ColumnSize::LINE::name);
}

CaddLineForm::~CaddLineForm()
{
    delete ui;
}

void CaddLineForm::setVisible(bool visible)
{
    // Fills only on the step from hidden to visible: a second show of an open window must not
    // overwrite what was typed.
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

QStringList CaddLineForm::fields() const
{
    // Name, substation, class: the same order as the SELECT in fill and the column names in Save,
    // which are matched by index.
    return {ui->nameTextBox->text(), OpenedRow::chosen(ui->oneSubstationComboBox), OpenedRow::chosen(ui->comboBox1)};
}

bool CaddLineForm::fill()
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    const CsubstationLineForm *tree = mainForm->substationLineForm;
    // Any mode other than "add" is handled as an edit.
    const bool add = mode == QLatin1String("add");
    // The line as stored, read by itself: the list leaves out a line whose
    // class has gone.
    QStringList row;
    // Read before any widget is touched, so a failed read leaves the window as it was.
    if (!add
        && !NetworkEdit::opened(QStringLiteral("SELECT name, sbs_id, vlt_id FROM LINE WHERE l_id = $1"),
                                tree->currentLineId, &row))
        return false;

    CConfiguration *conf = mainForm->configuration;
    conf->loadSUBSTATION();
    conf->loadVOLTAGE();
    ui->oneSubstationComboBox->clear();
    ui->comboBox1->clear();
    for (const tSUBSTATION &s : conf->substationList)
        ui->oneSubstationComboBox->addItem(s.name, s.sbs_id);
    // findData gives -1 for a substation not in the list; max turns that into the first entry. For
    // an edit this is only a start, replaced below by the line's own substation.
    ui->oneSubstationComboBox->setCurrentIndex(
        std::max(ui->oneSubstationComboBox->findData(tree->currentSubstationId), 0));
    for (const tVOLTAGE &v : conf->voltageList)
        ui->comboBox1->addItem(Text::num(v.value), v.vlt_id);
    ui->comboBox1->setCurrentIndex(0);

    if (add) {
        setWindowTitle(QStringLiteral("Добавить линию"));
        // A proposal the user may overwrite: class 10 and substation "Северная" give "ВЛ  10
        // Северная".
        ui->nameTextBox->setText(QStringLiteral("ВЛ  ") + ui->comboBox1->currentText() + QLatin1Char(' ')
                                 + ui->oneSubstationComboBox->currentText());
        shown = EditedRow();
        return true;
    }
    setWindowTitle(QStringLiteral("Изменить выбранную линию"));
    ui->nameTextBox->setText(row.at(0));
    // Its substation and class stay unless others are picked, also a class
    // no longer in the catalogue; a line without a class shows none.
    const int substation = row.at(1).toInt();
    // An id not in the box gives index -1, and select also gets the text and id to show for such a
    // missing entry.
    StoredChoice::select(ui->oneSubstationComboBox, ui->oneSubstationComboBox->findData(substation),
                         StoredChoice::missing(substation), substation);
    // Tested as text first, since toInt would turn an empty class into the id 0.
    if (row.at(2).isEmpty()) {
        ui->comboBox1->setCurrentIndex(-1);
    } else {
        const int voltage = row.at(2).toInt();
        StoredChoice::select(ui->comboBox1, ui->comboBox1->findData(voltage), StoredChoice::missing(voltage), voltage);
    }
    // Must follow the setting of all three fields, or the settings made here would count as the
    // user's changes.
    shown = EditedRow(fields());
    return true;
}

void CaddLineForm::on_pushButton_clicked()
{
    const bool add = mode == QLatin1String("add");
    const QStringList now = fields();
    int id = mainForm->substationLineForm->currentLineId;
    // An edit without changes ends here, with no statement sent and no log line. It also means
    // that the UPDATE further down has at least one field to set.
    if (!add && shown.untouched(now)) {
        NetworkEdit::finish(this, 2, id, false);
        return;
    }
    // The substation and class shown are written: a line without an existing
    // class would drop out of every list. A line stored without a class
    // keeps none while it is not picked.
    const bool unchosen = (now.at(1).isEmpty() && shown.changed(1, now.at(1)))
                          || (now.at(2).isEmpty() && shown.changed(2, now.at(2)));
    if (!NetworkEdit::chosen(this, unchosen ? -1 : 0))
        return;
    const QString name = now.at(0);
    // An unchanged name is not checked again, so an old one does not block a change of class.
    if (shown.changed(0, name) && !NetworkEdit::named(this, name))
        return;
    const QString substation = now.at(1);
    const QString voltage = now.at(2);
    if (add) {
        // Only an add asks, and only about the same name within the same substation; the same name
        // under another substation raises no question.
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM LINE WHERE name = $1 AND sbs_id = $2"), {name, substation},
                QStringLiteral("Линия с таким именем существует, создать?")))
            return;
        // RETURNING puts the new line's id into id, replacing the tree's current one, so that
        // finish below is given the line just added.
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id) VALUES ($1, $2, 0, $3) "
                                                "RETURNING l_id"),
                                 {name, substation, voltage}, &id))
            return;
        logger.InfoIfOn(QStringLiteral("Добавление линии"));
    } else {
        // Only what was changed: a colleague's change of another field (and
        // sbs_id_2, which no field shows) stays.
        const OpenedRow::Update u = OpenedRow::changedOnly(
            shown, QStringLiteral("LINE"), QStringLiteral("l_id"), QString::number(id),
            {QStringLiteral("name"), QStringLiteral("sbs_id"), QStringLiteral("vlt_id")}, now);
        if (!NetworkEdit::write(this, u.sql, u.params))
            return;
        // The fields written, and only those.
        logger.InfoWrittenIfOn(
            shown, now,
            {{0, Catalogue::labelled(ui->label_nameTextBox, name)},
             {1, Catalogue::labelled(ui->label_oneSubstationComboBox, ui->oneSubstationComboBox->currentText())},
             {2, Catalogue::labelled(ui->label_comboBox1, ui->comboBox1->currentText())}});
        logger.InfoIfOn(QStringLiteral("Изменена линия"));
    }
    NetworkEdit::finish(this, 2, id);
}

void CaddLineForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
