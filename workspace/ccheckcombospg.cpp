/*
 * Keeps two tables holding the same rows in step, so that a pick in one narrows or sets what the
 * other can give. Each showing rebuilds both tables from the flags in the scheme page's list; a
 * click then goes through cellClicked to setTable, where the current type chosen on that page
 * decides how the partner is found. Ticks, selection and item flags carry the state between
 * clicks. Saving reads the selection back into the list and the calculation input, and it needs
 * the rows still to match the list they came from.
 */
#include "workspace/ccheckcombospg.h"
#include "ui_ccheckcombospg.h"

#include "common/cui.h"
#include "shell/mainwindow.h"
#include "workspace/cschemesliptabpage.h"

#include <QHeaderView>

namespace {

// Compared with the text of the page's combo box, so the two must stay identical: any other text
// counts as alternating current.
const QString kDirect = QStringLiteral("Постоянный ток");

// The schemes a combined melting is made of.
const QStringList kOffered = {QStringLiteral("cF_2F10"), QStringLiteral("cF_2F20"), QStringLiteral("cF_2F11"),
                              QStringLiteral("cF_2F22"), QStringLiteral("cF_F10"),  QStringLiteral("cF_F20"),
                              QStringLiteral("cF_F11"),  QStringLiteral("cF_F22"),  QStringLiteral("c2FKz"),
                              QStringLiteral("cF_ZY"),   QStringLiteral("cF_ZD")};

// Direct-current pairs: each phase-phase scheme with its phase-two-phases
// counterpart of the same installations.
bool directPair(const QString &a, const QString &b)
{
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("cF_F10"), QStringLiteral("cF_2F10")},
        {QStringLiteral("cF_F20"), QStringLiteral("cF_2F20")},
        {QStringLiteral("cF_F11"), QStringLiteral("cF_2F11")},
        {QStringLiteral("cF_F22"), QStringLiteral("cF_2F22")},
    };
    for (const auto &p : pairs) {
        // Tried both ways round, since either table may hold the phase-phase scheme: cF_2F10 with
        // cF_F10 matches, cF_F10 with cF_2F20 does not.
        if ((a == p.first && b == p.second) || (a == p.second && b == p.first))
            return true;
    }
    return false;
}

constexpr Qt::ItemFlags kPickable = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

bool directCurrent()
{
    return mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox")) == kDirect;
}

// Records before this position are pseudo-schemes.
int firstScheme()
{
    return directCurrent() ? CschemeSlipTabPage::kFirstDirectScheme : CschemeSlipTabPage::kFirstAlternatingScheme;
}

bool ticked(const QTableWidget *table, int row)
{
    // A cell without an item reads as unticked.
    const QTableWidgetItem *item = table->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

void setTicked(QTableWidget *table, int row, bool on)
{
    if (QTableWidgetItem *item = table->item(row, 0))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void setPickable(QTableWidget *table, int row, bool on)
{
    // Only these three flags change, and only on the visible cell; the hidden tick and code of the
    // row stay as they are.
    if (QTableWidgetItem *item = table->item(row, 1))
        item->setFlags(on ? item->flags() | kPickable : item->flags() & ~kPickable);
}

void select(QTableWidget *table, int row, bool on)
{
    if (QTableWidgetItem *item = table->item(row, 1))
        item->setSelected(on);
}

QString code(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 2);
    // An empty code matches no entry of directPair, so a row without one never becomes a partner.
    return item ? item->text() : QString();
}

} // namespace

CCheckComboSPG::CCheckComboSPG(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.CheckComboSPG")), ui(new Ui::CCheckComboSPG)
{
    ui->setupUi(this);
    // With a parent given, the widget would otherwise be drawn inside it; modality too applies
    // only to a window.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    for (QTableWidget *table : {ui->ComboSchem1, ui->ComboSchem2}) {
        table->setColumnHidden(0, true);
        table->setColumnHidden(2, true);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
}

CCheckComboSPG::~CCheckComboSPG()
{
    // Only the plain Ui struct is freed here; the widgets it points to are children of this window
    // and go with it.
    delete ui;
}

void CCheckComboSPG::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    LoadContent();
}

void CCheckComboSPG::LoadContent()
{
    for (QTableWidget *table : {ui->ComboSchem1, ui->ComboSchem2}) {
        table->clearContents();
        // Without this the rows of the last showing would stay and the new ones be added below
        // them.
        table->setRowCount(0);
    }
    const QList<tSCHEME> &schemes = mainForm->schemeSlipTabPage->listScheme;
    for (int k = firstScheme(); k < schemes.size(); ++k) {
        const tSCHEME &s = schemes.at(k);
        if (!kOffered.contains(s.name))
            continue;
        // Taken once, before either insert, so that a row number means the same scheme in both
        // tables. The alternating-current rule in setTable relies on that.
        const int row = ui->ComboSchem1->rowCount();
        const int flags[2] = {s.checked1, s.checked2};
        QTableWidget *tables[2] = {ui->ComboSchem1, ui->ComboSchem2};
        for (int t = 0; t < 2; ++t) {
            tables[t]->insertRow(row);
            auto *box = new QTableWidgetItem;
            box->setCheckState(flags[t] == 1 ? Qt::Checked : Qt::Unchecked);
            tables[t]->setItem(row, 0, box);
            tables[t]->setItem(row, 1, new QTableWidgetItem(s.description));
            tables[t]->setItem(row, 2, new QTableWidgetItem(s.name));
        }
    }
    // The last saved choice, on the screen again.
    for (int row = 0; row < ui->ComboSchem1->rowCount(); ++row)
        if (ticked(ui->ComboSchem1, row))
            SetTable1(row);
    // Runs after the first table's pass, so for direct current its partner is the one that stays.
    // With cF_F10 saved as first and cF_2F10 as second, both passes select the same two rows.
    for (int row = 0; row < ui->ComboSchem2->rowCount(); ++row)
        if (ticked(ui->ComboSchem2, row))
            SetTable2(row);
}

void CCheckComboSPG::SetTable1(int row)
{
    setTable(ui->ComboSchem1, ui->ComboSchem2, row);
}

void CCheckComboSPG::SetTable2(int row)
{
    setTable(ui->ComboSchem2, ui->ComboSchem1, row);
}

void CCheckComboSPG::setTable(QTableWidget *own, QTableWidget *other, int row)
{
    select(own, row, true);
    if (directCurrent()) {
        const QString picked = code(own, row);
        for (int i = 0; i < other->rowCount(); ++i)
            select(other, i, false);
        // The old partner is cleared first, so it cannot linger. A code that is in no pair leaves
        // this table with nothing selected.
        for (int i = 0; i < other->rowCount(); ++i)
            if (directPair(picked, code(other, i)))
                select(other, i, true);
        return;
    }
    // Alternating current: the first row goes with any other row.
    for (int i = 0; i < other->rowCount(); ++i)
        setPickable(other, i, true);
    // The rule goes by position, so the order of listScheme decides which scheme is row 0. With
    // four rows, picking row 0 leaves rows 1 to 3 open in the other table; picking row 2 leaves
    // only row 0.
    if (row == 0) {
        setPickable(other, 0, false);
    } else {
        for (int i = 1; i < other->rowCount(); ++i)
            setPickable(other, i, false);
    }
}

void CCheckComboSPG::cellClicked(QTableWidget *own, QTableWidget *other, int row,
                                 void (CCheckComboSPG::*setTable)(int))
{
    // The hidden tick is asked, not the selection: the mouse press has already selected the cell
    // by the time this runs.
    if (ticked(own, row)) {
        // The row picked last, clicked again: the choice is taken back and
        // the other table offers everything again.
        setTicked(own, row, false);
        select(own, row, false);
        for (int i = 0; i < other->rowCount(); ++i)
            setPickable(other, i, true);
        return;
    }
    const QTableWidgetItem *item = own->item(row, 1);
    // A row barred by the other table's pick is turned away before the ticks are touched, so the
    // earlier pick stays remembered.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // Keeps a single tick per table, which the test for a second click depends on.
    for (int i = 0; i < own->rowCount(); ++i)
        setTicked(own, i, false);
    setTicked(own, row, true);
    (this->*setTable)(row);
}

void CCheckComboSPG::on_ComboSchem1_cellClicked(int row, int column)
{
    Q_UNUSED(column)
    cellClicked(ui->ComboSchem1, ui->ComboSchem2, row, &CCheckComboSPG::SetTable1);
}

void CCheckComboSPG::on_ComboSchem2_cellClicked(int row, int column)
{
    Q_UNUSED(column)
    cellClicked(ui->ComboSchem2, ui->ComboSchem1, row, &CCheckComboSPG::SetTable2);
}

void CCheckComboSPG::on_SaveButton_clicked()
{
    tRaschet &raschet = mainForm->raschet;
    // Marks both schemes as not chosen; otherwise the pair of an earlier save would pass the check
    // below.
    raschet.scheme1.scheme_id = -1;
    raschet.scheme2.scheme_id = -1;
    QList<tSCHEME> &schemes = mainForm->schemeSlipTabPage->listScheme;
    const int first = firstScheme();

    // A row's record is found by its description; the window is modal, so
    // the list is the one the rows were made from.
    auto store = [&](const QTableWidget *table, int row, int tSCHEME::*flag, tSCHEME *chosen) {
        const QTableWidgetItem *item = table->item(row, 1);
        if (!item)
            return;
        for (int k = first; k < schemes.size(); ++k) {
            if (schemes.at(k).description != item->text())
                continue;
            tSCHEME &record = schemes[k];
            // The selection counts here, not the tick: a direct-current partner is selected by
            // setTable without being ticked. Unselected rows write 0, which clears the flag of an
            // earlier choice.
            record.*flag = item->isSelected() ? 1 : 0;
            // Copied after the flag is set, so the calculation input carries the new value.
            if (item->isSelected())
                *chosen = record;
            return;
        }
    };
    for (int row = 0; row < ui->ComboSchem1->rowCount(); ++row) {
        store(ui->ComboSchem1, row, &tSCHEME::checked1, &raschet.scheme1);
        store(ui->ComboSchem2, row, &tSCHEME::checked2, &raschet.scheme2);
    }

    if (raschet.scheme1.scheme_id == -1 || raschet.scheme2.scheme_id == -1) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        // The window stays open for the user to complete the pair.
        return;
    }
    // Page 3 shows the pair's caption and opens its fields.
    mainForm->schemeSlipTabPage->showCombinedPair();
    hide();
}

void CCheckComboSPG::on_CancelButton_clicked()
{
    // Writes no flags; the picks on screen are replaced when the next showing loads the rows
    // again.
    hide();
}
