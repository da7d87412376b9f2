/*
 * Adds a substation or edits its name and electric network. Showing the window runs fill, which
 * loads the networks into the box, selects one and, for an edit, stores the opening values in
 * shown. Save takes the same two values through fields, checks them, then inserts a full row or
 * updates just the differences from shown. The tree supplies the ids and is handed the outcome
 * through NetworkEdit::finish.
 */
#include "network/caddsubstationform.h"
#include "ui_caddsubstationform.h"

#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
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

void CaddSubstationForm::setVisible(bool visible)
{
    // A window already open is not filled again, so its edits survive a second show; when fill
    // fails, the base class is never asked to show.
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

QStringList CaddSubstationForm::fields() const
{
    // The order matters: index 0 is the name and 1 the network in the changed test, in the column
    // list of the update and in the log lines.
    return {ui->substationTextBox->text(), OpenedRow::chosen(ui->comboBox1)};
}

bool CaddSubstationForm::fill()
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    const CsubstationLineForm *tree = mainForm->substationLineForm;
    const bool add = mode == QLatin1String("add");
    QStringList row;
    // Read before any widget is touched, so a failed read leaves the form as it was.
    if (!add
        && !NetworkEdit::opened(QStringLiteral("SELECT name, bs_id FROM SUBSTATION WHERE sbs_id = $1"),
                                tree->currentSubstationId, &row))
        return false;

    CConfiguration *conf = mainForm->configuration;
    conf->loadSTATION();
    // The window is reused, so without this each showing would append the networks again.
    ui->comboBox1->clear();
    for (const tSTATION &s : conf->stationList)
        ui->comboBox1->addItem(s.name, s.id);
    // findData gives -1 for an id the box lacks, and max turns that into the first entry. With
    // networks 4, 7 and 9, a tree id of 7 selects index 1, and an id of 5 selects index 0. If the
    // list is empty the index stays -1. For an edit this choice is provisional, since the stored
    // network is applied below.
    ui->comboBox1->setCurrentIndex(std::max(ui->comboBox1->findData(tree->currentStationId), 0));

    if (add) {
        setWindowTitle(QStringLiteral("Добавить подстанцию"));
        ui->substationTextBox->clear();
        shown = EditedRow();
        return true;
    }
    setWindowTitle(QStringLiteral("Изменить выбранную подстанцию"));
    ui->substationTextBox->setText(row.at(0));
    // The substation's own network, as stored: also one the box does not
    // offer (outside the user's own, or deleted), which a save keeps.
    NetworkEdit::keepNetwork(ui->comboBox1, row.at(1).toInt());
    // Must follow keepNetwork: taken earlier, it would hold the tree's network, and a differing
    // stored one would look like the user's change.
    shown = EditedRow(fields());
    return true;
}

void CaddSubstationForm::on_pushButton_clicked()
{
    // The network shown in the box is written: an edited substation's own
    // when another is picked, a new one's the tree's (or the first network
    // when the tree's id names none of them).
    const bool add = mode == QLatin1String("add");
    const QStringList now = fields();
    int id = mainForm->substationLineForm->currentSubstationId;
    if (!add && shown.untouched(now)) {
        NetworkEdit::finish(this, 1, id, false);
        return;
    }
    if (!NetworkEdit::chosen(this, ui->comboBox1->currentIndex()))
        return;
    const QString name = now.at(0);
    // An edit that leaves the name alone skips this check, so the network can be changed on its
    // own.
    if (shown.changed(0, name) && !NetworkEdit::named(this, name))
        return;
    const QString network = now.at(1);
    if (add) {
        // The name is looked up across all networks, not just the picked one, and only when
        // adding; a rename is not asked about.
        if (!NetworkEdit::duplicateAllowed(
                this, QStringLiteral("SELECT 1 FROM SUBSTATION WHERE name = $1"), {name},
                QStringLiteral("Подстанция с таким именем существует, создать?")))
            return;
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO SUBSTATION (name, bs_id) VALUES ($1, $2) RETURNING sbs_id"),
                                 {name, network}, &id))
            return;
        logger.InfoIfOn(QStringLiteral("Подстанция:") + name);
        logger.InfoIfOn(QStringLiteral("Данные добавлены"));
    } else {
        // Only what was changed: a colleague's change of the other stays.
        const OpenedRow::Update u =
            OpenedRow::changedOnly(shown, QStringLiteral("SUBSTATION"), QStringLiteral("sbs_id"), QString::number(id),
                                   {QStringLiteral("name"), QStringLiteral("bs_id")}, now);
        if (!NetworkEdit::write(this, u.sql, u.params))
            return;
        logger.InfoWrittenIfOn(shown, now,
                               {{0, QStringLiteral("Подстанция:") + name},
                                {1, QStringLiteral("Эл.Сеть:") + ui->comboBox1->currentText()}});
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    }
    NetworkEdit::finish(this, 1, id);
}

void CaddSubstationForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}
