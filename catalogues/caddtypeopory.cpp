/*
 * Runs the window that adds a tower type or edits one: a name, a voltage class and nine numbers.
 * For an edit, readStored must succeed before the show, as showEvent fills the controls from
 * stored and then snapshots them into edited. Save collects the controls again through texts,
 * checks them, and writes with the snapshot as the measure of what changed. The same eleven
 * positions are used for the stored row, the checks, the write and the log lines, so a new field
 * has to be added to each of them in the same place.
 */
#include "catalogues/caddtypeopory.h"
#include "ui_caddtypeopory.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypeopory.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/openedrowtold.h"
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

bool CAddTypeOpory::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::typeOpory(), QString::number(row.id),
                              Catalogue::typeOpory().fields, stored, [] { mainForm->typeOpory->LoadContent(); });
}

QStringList CAddTypeOpory::texts() const
{
    // Position 0 is the name, 1 the class id, and 2 to 10 the numbers, in the order of the numbers
    // list in showEvent.
    return {ui->name->text(),
            OpenedRow::chosen(ui->comboBox_us_id),
            ui->cep->text(),
            ui->ab->text(),
            ui->bc->text(),
            ui->ca->text(),
            ui->a0->text(),
            ui->b0->text(),
            ui->c0->text(),
            ui->hab->text(),
            ui->hac->text()};
}

void CAddTypeOpory::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    // The towers' list stays as the list window read it: its rows and boxes
    // stand for the list's entries by position (readStored reads the row).
    CConfiguration *c = mainForm->configuration;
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
        // Adding items to an empty chooser makes the first one current. Dropping that choice makes
        // the class count as an empty field until the user picks one, instead of silently storing
        // the first.
        ui->comboBox_us_id->setCurrentIndex(-1);
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип опоры"));
        // The row as read by key when Edit opened the window, every digit.
        ui->name->setText(stored.value(0));
        // The numbers start after the name and the class, hence the offset: cep takes position 2
        // and hac, the ninth, position 10.
        for (int i = 0; i < numbers.size(); ++i)
            numbers.at(i)->setText(stored.value(i + 2));
        // An empty text converts to 0 as well, so both forms of "no class" take the same branch
        // below.
        const int usId = stored.value(1).toInt();
        int chosen = -1; // the last class of the tower's id
        // There is no break, so a later match replaces an earlier one: for item ids 3, 5, 5 and a
        // usId of 5, chosen ends as 2. It stays -1 when nothing matches.
        for (int i = 0; i < ui->comboBox_us_id->count(); ++i)
            if (ui->comboBox_us_id->itemData(i).toInt() == usId)
                chosen = i;
        // A class no longer in the catalogue stays the tower's until another
        // is picked; a tower without one (0 or none) is given none.
        if (usId == 0)
            ui->comboBox_us_id->setCurrentIndex(chosen);
        else
            StoredChoice::select(ui->comboBox_us_id, chosen, StoredChoice::missing(usId), usId);
        // Taken only after the chooser is set; an earlier snapshot would make the class look
        // changed at Save.
        edited = EditedRow(texts());
    }
    QWidget::showEvent(event);
}

void CAddTypeOpory::on_pushButton_clicked()
{
    const QStringList values = texts();
    // The numbers are checked only once the fields pass as filled. The list of controls runs
    // parallel to values, with two nulls holding the places of the name and the class, which are
    // not typed numbers.
    if (!Catalogue::filled(this, values, {}, edited.shown())
        || !Catalogue::numbersTaken(this, Catalogue::typeOpory(),
                                    {nullptr, nullptr, ui->cep, ui->ab, ui->bc, ui->ca, ui->a0, ui->b0, ui->c0, ui->hab,
                                     ui->hac},
                                    values, edited))
        return;
    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeOpory(), mode, QString::number(row.id), values,
                        [] { mainForm->typeOpory->LoadContent(); }, edited);
    if (result == Catalogue::Write::Refused)
        return;
    // An add is told by its name; an edit names each field it wrote.
    QList<CLog4net::FieldLine> lines = {{0, QStringLiteral("Опора: ") + values.at(0)}};
    if (result == Catalogue::Write::Changed) {
        // The class is logged by the chooser's text because values.at(1) holds its id, not the
        // voltage the user sees.
        lines << CLog4net::FieldLine{1, Catalogue::labelled(ui->label_2, ui->comboBox_us_id->currentText())}
              << Catalogue::labelledLines({{2, ui->label_3}, {3, ui->label_4}, {4, ui->label_5}, {5, ui->label_6},
                                           {6, ui->label_7}, {7, ui->label_8}, {8, ui->label_9}, {9, ui->label_10},
                                           {10, ui->label_11}},
                                          values);
    }
    Catalogue::logSaved(logger, result, edited, values, lines);
    hide();
    mainForm->typeOpory->LoadContent();
}

void CAddTypeOpory::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}

// Nothing to do on a change: texts reads the chooser when the choice is needed.
void CAddTypeOpory::on_comboBox_us_id_currentIndexChanged(int)
{
}
