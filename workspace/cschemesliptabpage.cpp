/*
 * Fills the boxes of scheme type, scheme and tower from the database and turns each selection into
 * calculation input in mainForm->raschet and captions on the settings page. Control runs through
 * the boxes' own signals: a type loads its schemes and, for alternating current, the towers; a
 * scheme sets the name, caption and picture; a tower sets the phase distances. Two lists run
 * parallel to the type and scheme boxes, so a box index is also a list index. Many steps therefore
 * depend on which signals are blocked while a box is refilled. Restoring an archived calculation
 * replays the same selections in the order rectifier box, type, scheme, tower, and then puts back
 * the values that these reactions overwrote.
 */
#include "workspace/cschemesliptabpage.h"
#include "ui_cschemesliptabpage.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "common/workfolder.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/clog4net.h"
#include "archive/cloadarchivetask_adddata.h"
#include "shell/mainwindow.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "workspace/ccheckautospg.h"
#include "workspace/ccheckcombospg.h"
#include "workspace/csettingstabpage.h"

#include <QCursor>
#include <QPixmap>
#include <QBrush>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace {

// The first two are compared with the type names read from TYPE_SCHEME, and kAutomatic and
// kCombined with scheme descriptions, so they must match the database text exactly. A renamed row
// would silently lose its special handling.
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kManualTower = QStringLiteral("Ручной выбор параметров опоры");
const QString kAutomatic = QStringLiteral("Автоматический выбор схемы плавки");
const QString kCombined = QStringLiteral("Комбинированная плавка");
// These are compared with the name column of SCHEME, not with the description that the box shows.
const QString kAutoCode = QStringLiteral("cAuto_DC");
const QString kComboDC = QStringLiteral("cCombo_DC");
const QString kComboAC = QStringLiteral("cCombo_AC");

// Direct-current schemes that the regulation does not list: shown on grey.
const QStringList kGreySchemes = {QStringLiteral("cF_F22"),   QStringLiteral("cF_FZ10"), QStringLiteral("cF_FZ11"),
                                  QStringLiteral("cF_2F22"),  QStringLiteral("cF_2FZ10"),
                                  QStringLiteral("cF_2FZ11"), QStringLiteral("cF_Z10")};

// From the ninth direct-current entry on, the schemes of kGreySchemes.
constexpr int kLastListedEntry = 7;

const QString kGreyToolTip =
    QStringLiteral("СПГ, выделенные серым цветом не включены в перечень СПГ, содержащихся в приложениях "
                   "№3-№5 к \"Требованиям по плавке гололеда на проводах и грозозащитных тросах линий "
                   "электропередачи\", утв. Приказом Минэнерго России от 19 декабря 2018 г. N 1185.");

// The column order is a contract with schemeRow, which reads by position, and with SetScheme,
// which takes t_sc_id from column 4. The trailing space lets callers append their WHERE clause
// directly.
const char kSchemeColumns[] = "SELECT scheme_id, name, description, img, t_sc_id, numPosition FROM SCHEME ";

tSCHEME schemeRow(const pg_result *res, int row)
{
    tSCHEME s;
    s.scheme_id = CDataBase::CellInt(res, row, 0);
    s.name = CDataBase::Cell(res, row, 1);
    s.description = CDataBase::Cell(res, row, 2);
    s.img = CDataBase::Cell(res, row, 3);
    s.t_sc_id = CDataBase::CellInt(res, row, 4);
    s.numPosition = CDataBase::CellInt(res, row, 5);
    return s;
}

} // namespace

CschemeSlipTabPage::CschemeSlipTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CschemeSlipTabPage)
{
    // A work page lives in the main window's page area, not in a window of
    // its own.
    ui->setupUi(this);
    // The tower row stays hidden until an alternating-current type is chosen.
    showTowerRow(false);
}

CschemeSlipTabPage::~CschemeSlipTabPage()
{
    delete ui;
}

// Changes visibility alone: the tower in raschet and the selection in the box stay as they are.
void CschemeSlipTabPage::showTowerRow(bool shown)
{
    ui->label_4->setVisible(shown);
    ui->OporaComboBox->setVisible(shown);
}

void CschemeSlipTabPage::clearPicture()
{
    ui->sheme_img->clear();
}

void CschemeSlipTabPage::clearAllForm()
{
    // The lists go before the boxes, whose signals are not blocked here: the reactions get index
    // -1 or find an empty list, and return at their range check.
    listTypeScheme.clear();
    listScheme.clear();
    ui->typeschemeComboBox->clear();
    ui->typeschemeComboBox->setCurrentIndex(-1);
    ui->schemeComboBox->clear();
    ui->schemeComboBox->setCurrentIndex(-1);
    showTowerRow(false);
    clearPicture();
    mainForm->settingsTabPage->showNoScheme();
}

// Refills the types offered for the line's wire class and the state of the rectifier box, and
// leaves no type selected. The scheme box is not touched, so its old entries stay until a type is
// chosen or the caller clears them.
void CschemeSlipTabPage::updateChange()
{
    QComboBox *box = ui->typeschemeComboBox;
    // The first item added to an empty combo box becomes current. Unblocked, that would run the
    // type reaction and load the schemes of a type nobody chose.
    const QSignalBlocker blocker(box);
    listTypeScheme.clear();
    box->clear();
    box->setCurrentIndex(-1);

    // A line of ground-wire cables melts only on its cables.
    const bool cables = mainForm->lineWireClass == QLatin1String("4");
    const bool rectifiers = GetChecked(QStringLiteral("UPGCheckBox"));
    pg_result *res = nullptr;
    const int rows = DataBase.Read(cables ? QStringLiteral("SELECT t_sc_id, name FROM TYPE_SCHEME WHERE t_sc_id=3 "
                                                           "ORDER BY t_sc_id")
                                          : QStringLiteral("SELECT t_sc_id, name FROM TYPE_SCHEME WHERE t_sc_id<>3 "
                                                           "ORDER BY t_sc_id"),
                                   res);
    // A skipped row enters neither the list nor the box, which keeps their indexes equal: if the
    // second of three rows is skipped, the third has index 1 in both. A row count of zero or below
    // leaves both empty.
    for (int r = 0; r < rows; ++r) {
        tTypeschemeComboBoxData type;
        type.id = CDataBase::CellInt(res, r, 0);
        type.name = CDataBase::Cell(res, r, 1);
        // Controlled rectifiers give direct current only.
        if (!cables && rectifiers && type.name == kAlternating)
            continue;
        listTypeScheme.append(type);
        box->addItem(type.name);
    }
    CDataBase::Clear(res);
    // Undoes the selection of entry 0 that the first addItem made.
    box->setCurrentIndex(-1);
}

// Loads the schemes of the chosen type and drops what belonged to the previous one. SetScheme
// relies on this running synchronously inside setCurrentIndex: when that call returns, listScheme
// already holds the new type's schemes.
void CschemeSlipTabPage::on_typeschemeComboBox_currentIndexChanged(int index)
{
    // Clearing the box or setting it to -1 also sends this signal, so an index without a list
    // entry must end here.
    if (index < 0 || index >= listTypeScheme.size())
        return;
    const QString type = ui->typeschemeComboBox->currentText();
    if (GetChecked(QStringLiteral("UPGCheckBox")) && type == kAlternating) {
        // Sends the same signal again with -1; the nested call returns at the range check above.
        ui->typeschemeComboBox->setCurrentIndex(-1);
        return;
    }
    clearPicture();
    mainForm->logger->InfoIfOn(QStringLiteral("Главная форма: Выбор типа схемы: ") + type);

    // The scheme of the other type goes first: the tower reaction below
    // hands page 3 the scheme this page shows.
    QComboBox *box = ui->schemeComboBox;
    // Held to the end of the method, because the first addItem below would otherwise select a
    // scheme and write it into the calculation input.
    const QSignalBlocker blocker(box);
    listScheme.clear();
    box->clear();

    if (type != kAlternating) {
        showTowerRow(false);
    } else {
        showTowerRow(true);
        // The box stays connected: the manual entry, added first, becomes
        // current and resets the tower of the calculation input.
        fillTowers();
    }

    pg_result *res = nullptr;
    // The order by numPosition matters beyond display: the scheme reactions compare the box index
    // with fixed positions to recognise the special entries and the grey ones.
    const int rows = DataBase.Read(QLatin1String(kSchemeColumns)
                                       + QStringLiteral("WHERE t_sc_id = $1 ORDER BY numPosition"),
                                   {QString::number(listTypeScheme.at(index).id)}, res);
    const bool rectifiers = GetChecked(QStringLiteral("UPGCheckBox"));
    for (int r = 0; r < rows; ++r) {
        const tSCHEME scheme = schemeRow(res, r);
        // An id of -1 means "not chosen", so a combined pair picked under the previous type does
        // not carry over. This stands before the filter, so a row that is skipped resets the pair
        // too.
        mainForm->raschet.scheme1.scheme_id = -1;
        mainForm->raschet.scheme2.scheme_id = -1;
        // With controlled rectifiers the cables take only their
        // direct-current schemes.
        if (rectifiers && scheme.t_sc_id == 3 && scheme.description.contains(QStringLiteral("переменный ток")))
            continue;
        listScheme.append(scheme);
        box->addItem(scheme.description);
        if (type == kDirect && kGreySchemes.contains(scheme.name))
            box->setItemData(box->count() - 1, QBrush(Qt::gray), Qt::BackgroundRole);
    }
    CDataBase::Clear(res);
    box->setCurrentIndex(-1);
    // No scheme of the new type is chosen yet.
    mainForm->settingsTabPage->showNoScheme();
}

// Runs for a user's choice and for a selection made by code alike. Windows are therefore opened in
// the activated reaction instead.
void CschemeSlipTabPage::on_schemeComboBox_currentIndexChanged(int index)
{
    if (index < 0 || index >= listScheme.size())
        return;
    const tSCHEME &scheme = listScheme.at(index);
    mainForm->logger->DebugIfOn(QStringLiteral("Главная форма: Выбор схемы: ") + scheme.name);

    tRaschet &raschet = mainForm->raschet;
    raschet.NameScheme = scheme.name;
    CsettingsTabPage *settings = mainForm->settingsTabPage;
    settings->schemeCaption = scheme.description;
    settings->schemeId = scheme.scheme_id;

    // The path comes from the shared database: nothing outside the working
    // folder is read.
    const QString picture = WorkFolder::existingFile(scheme.img);
    // A scheme without a usable picture file must not keep showing the picture of the scheme
    // before it.
    if (picture.isEmpty())
        clearPicture();
    else
        ui->sheme_img->setPixmap(QPixmap(picture));

    settings->SetSwitchTextBox(raschet.NameScheme, 0);

    // The automatic choice and the combined melting start from no flags.
    const QString type = ui->typeschemeComboBox->currentText();
    // Anything that sets checked1 or checked2 for a restored calculation must do so after the
    // scheme is selected, because this reset runs during the selection.
    if ((type == kDirect && index < kFirstDirectScheme) || (type == kAlternating && index < kFirstAlternatingScheme)) {
        for (tSCHEME &s : listScheme)
            s.checked1 = s.checked2 = 0;
    }
}

// Qt sends activated for a user's choice, even of the entry already current, but not for
// setCurrentIndex. So the chooser windows can be reopened by picking the same entry again, and
// restoring an archived calculation does not open them.
void CschemeSlipTabPage::on_schemeComboBox_activated(int index)
{
    if (index < 0)
        return;
    const QString type = ui->typeschemeComboBox->currentText();
    const QString scheme = ui->schemeComboBox->itemText(index);
    if (type == kDirect && scheme == kAutomatic)
        mainForm->checkAutoSPG->show();
    else if ((type == kDirect || type == kAlternating) && scheme == kCombined)
        mainForm->checkComboSPG->show();
}

void CschemeSlipTabPage::on_schemeComboBox_highlighted(int index)
{
    // Goes by position, not by name: index 7 hides the tooltip and index 8, the ninth entry, shows
    // it.
    if (ui->typeschemeComboBox->currentText() == kDirect && index > kLastListedEntry)
        QToolTip::showText(QCursor::pos(), kGreyToolTip, ui->schemeComboBox);
    else
        QToolTip::hideText();
}

// The types on offer depend on this box, so a change empties all three selections and rebuilds the
// type list. When the signal arrives the box already has its new state, which updateChange reads
// through GetChecked.
void CschemeSlipTabPage::on_UPGCheckBox_stateChanged(int state)
{
    for (QComboBox *box : {ui->typeschemeComboBox, ui->schemeComboBox, ui->OporaComboBox}) {
        box->setCurrentIndex(-1);
        box->clear();
    }
    clearPicture();
    updateChange();

    CsettingsTabPage *settings = mainForm->settingsTabPage;
    settings->showNoScheme();
    // A partially checked box counts as on, the same rule as in GetChecked.
    const bool rectifiers = state != Qt::Unchecked;
    settings->SetTextBoxEnabled(QStringLiteral("currentUPGTextBox"), rectifiers);
    // Switching on hides the tower row, since alternating current is no longer offered. Switching
    // off does not bring it back: choosing the alternating type does.
    if (rectifiers)
        showTowerRow(false);
    // Comes after showNoScheme and applies in both states of the rectifier box.
    if (settings->GetChecked(QStringLiteral("currentSetCheckBox")))
        settings->SetTextBoxEnabled(QStringLiteral("currentSetFusionTextBox"), true);
}

void CschemeSlipTabPage::on_OporaComboBox_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    tRaschet &raschet = mainForm->raschet;
    // Entry 0 is the manual one because fillTowers adds it first.
    if (index == 0) {
        manualTower();
    } else {
        // By id: the catalogue's windows read the shared list again, which
        // may then hold other rows than the box was filled from.
        const CConfiguration *conf = mainForm->configuration;
        const int id = ui->OporaComboBox->itemData(index).toInt();
        // If the id is no longer in the list, the loop ends without a match and the tower held so
        // far stays.
        for (int k = 0; k < conf->oporyList.size(); ++k) {
            if (conf->oporyList.at(k).id != id)
                continue;
            // The tower and its row text come from the same position k and must change together,
            // since holdKeptTower later compares the text to tell which tower is held.
            raschet.Opora = conf->oporyList.at(k);
            raschet.OporaRow = conf->oporyRows.value(k);
            break;
        }
    }
    // X_уд follows the phase distances.
    mainForm->settingsTabPage->followScheme();
}

// Puts in the default phase distances with id 0, the same value the manual entry carries as item
// data, so refreshTowers finds that entry for it. An empty row text means that no catalogue row
// stands behind the distances.
void CschemeSlipTabPage::manualTower()
{
    tRaschet &raschet = mainForm->raschet;
    raschet.Opora.id = 0;
    raschet.Opora.ab = kDefaultOporaAB;
    raschet.Opora.bc = kDefaultOporaBC;
    raschet.Opora.ca = kDefaultOporaCA;
    raschet.OporaRow.clear();
}

// Whether this changes the calculation input depends on the caller. With the box connected, adding
// the first entry resets the tower to manual; with its signals blocked, the tower held is
// untouched.
void CschemeSlipTabPage::fillTowers()
{
    QComboBox *box = ui->OporaComboBox;
    box->clear();
    CConfiguration *conf = mainForm->configuration;
    conf->loadOpory();
    box->addItem(kManualTower, 0);
    // A tower at list position k lands at box index k + 1, which restoreTower relies on.
    for (const tTYPE_Opory &tower : conf->oporyList)
        box->addItem(tower.name, tower.id);
}

void CschemeSlipTabPage::refreshTowers()
{
    QComboBox *box = ui->OporaComboBox;
    // An empty box has not been filled since it was last cleared; choosing the alternating type
    // will read the towers afresh.
    if (box->count() == 0)
        return;
    // Without the block, adding the manual entry would overwrite raschet.Opora before its id is
    // looked up below. It also keeps typed distances when the selection falls back to entry 0:
    // findData gives -1 for an unlisted id, and the maximum with 0 makes it 0.
    const QSignalBlocker quiet(box);
    fillTowers();
    // The tower held, else the manual entry (typed distances, a restored
    // tower no longer listed).
    box->setCurrentIndex(std::max(box->findData(mainForm->raschet.Opora.id), 0));
}

void CschemeSlipTabPage::followTower(bool deleted)
{
    tRaschet &raschet = mainForm->raschet;
    // The input is settled before the box is refilled, because refreshTowers selects by the id
    // held in raschet.
    if (deleted || !CConfiguration::readOpora(raschet.Opora.id, &raschet.Opora, &raschet.OporaRow))
        manualTower();
    refreshTowers();
    // Only X_уд: the fields of page 3 keep what was typed in them.
    mainForm->settingsTabPage->followTower();
}

// Selects a scheme by id through the boxes, as a user would, so all their reactions run. Without a
// row for the id, or if its type or the scheme is not offered, the corresponding selection stays
// as it was; the caller has to check what is selected.
void CschemeSlipTabPage::SetScheme(int schemeId)
{
    pg_result *res = nullptr;
    if (DataBase.Read(QLatin1String(kSchemeColumns) + QStringLiteral("WHERE scheme_id = $1"),
                      {QString::number(schemeId)}, res)
        <= 0) {
        CDataBase::Clear(res);
        return;
    }
    const int typeId = CDataBase::CellInt(res, 0, 4);
    CDataBase::Clear(res);
    // The type must come first: its reaction replaces listScheme, which the second loop then
    // searches.
    for (int t = 0; t < listTypeScheme.size(); ++t) {
        if (listTypeScheme.at(t).id == typeId) {
            ui->typeschemeComboBox->setCurrentIndex(t);
            break;
        }
    }
    for (int s = 0; s < listScheme.size(); ++s) {
        if (listScheme.at(s).scheme_id == schemeId) {
            ui->schemeComboBox->setCurrentIndex(s);
            break;
        }
    }
}

// This setter and the two below send the box's change signal, so the matching reaction runs,
// unless the index is already current.
void CschemeSlipTabPage::SetSchemeComboBox_Index(int index)
{
    ui->schemeComboBox->setCurrentIndex(index);
}

void CschemeSlipTabPage::SetTypeSchemeComboBox_Index(int index)
{
    ui->typeschemeComboBox->setCurrentIndex(index);
}

void CschemeSlipTabPage::SetOporaComboBox_Index(int index)
{
    ui->OporaComboBox->setCurrentIndex(index);
}

QString CschemeSlipTabPage::GetComboBoxText(const QString &name) const
{
    if (name == QLatin1String("typeschemeComboBox"))
        return ui->typeschemeComboBox->currentText();
    if (name == QLatin1String("schemeComboBox"))
        return ui->schemeComboBox->currentText();
    return QString();
}

bool CschemeSlipTabPage::GetChecked(const QString &name) const
{
    return name == QLatin1String("UPGCheckBox") && ui->UPGCheckBox->checkState() != Qt::Unchecked;
}

// The reaction, which clears the boxes, runs if the state really changes. A caller that needs the
// types rebuilt in either case must call updateChange itself.
void CschemeSlipTabPage::SetChecked(const QString &name, bool checked)
{
    if (name == QLatin1String("UPGCheckBox"))
        ui->UPGCheckBox->setChecked(checked);
}

// Position 0 fills scheme1 and checked1, and another value fills scheme2 and checked2. Pass an
// element of listScheme, not a copy, because the flag is set on the argument.
void CschemeSlipTabPage::setCombinedScheme(int position, tSCHEME &s)
{
    tSCHEME &chosen = position == 0 ? mainForm->raschet.scheme1 : mainForm->raschet.scheme2;
    // The pair keeps the schemes' own ids, as the combined chooser sets
    // them; only -1 means "not chosen".
    chosen.scheme_id = s.scheme_id;
    chosen.name = s.name;
    chosen.description = s.description;
    (position == 0 ? s.checked1 : s.checked2) = 1;
}

void CschemeSlipTabPage::showCombinedPair()
{
    const tRaschet &raschet = mainForm->raschet;
    CsettingsTabPage *settings = mainForm->settingsTabPage;
    // Replaces the caption the scheme reaction set from the single entry. The two-argument arg
    // substitutes both in one pass, so a "%2" inside the first description would stay plain text.
    settings->schemeCaption =
        QStringLiteral("Комбинированная плавка  %1 + %2").arg(raschet.scheme1.description, raschet.scheme2.description);
    settings->updateChange();
    settings->SetSwitchTextBox(raschet.NameScheme, 0);
}

// Takes the catalogue tower if its row can still be read, otherwise the manual entry with the
// archived distances. The tower box must already be filled, which choosing the alternating type
// does.
void CschemeSlipTabPage::restoreTower(int towerId, std::optional<double> ab, std::optional<double> bc,
                                      std::optional<double> ca)
{
    tTYPE_Opory &tower = mainForm->raschet.Opora;
    if (CConfiguration::readOpora(towerId, &tower, &mainForm->raschet.OporaRow)) {
        const QList<tTYPE_Opory> &towers = mainForm->configuration->oporyList;
        for (int k = 0; k < towers.size(); ++k) {
            if (towers.at(k).id == tower.id) {
                // Shifted by one for the manual entry at index 0. The reaction then takes the
                // tower and its row text from the shared list.
                SetOporaComboBox_Index(k + 1);
                break;
            }
        }
        return;
    }
    // The manual entry first: its reaction puts the default distances in.
    SetOporaComboBox_Index(0);
    // If entry 0 was already current, no signal was sent and the row text would still be the old
    // one. The distances follow after the selection, since its reaction would overwrite them; a
    // missing one keeps the value held. With ab = 4.2 and no bc, ab becomes 4.2 and bc stays.
    mainForm->raschet.OporaRow.clear();
    tower.ab = ab.value_or(tower.ab);
    tower.bc = bc.value_or(tower.bc);
    tower.ca = ca.value_or(tower.ca);
}

void CschemeSlipTabPage::holdKeptTower(const QString &kept, double ab, double bc, double ca)
{
    tRaschet &raschet = mainForm->raschet;
    // No kept row text means manual distances, which are taken from the arguments.
    if (kept.isEmpty()) {
        raschet.OporaRow.clear();
        raschet.Opora.ab = ab;
        raschet.Opora.bc = bc;
        raschet.Opora.ca = ca;
        return;
    }
    tTYPE_Opory before;
    // The held row passes through xmlSafe before the comparison, so kept must already be in that
    // form. An equal text needs no change, and a text that cannot be turned into a tower leaves
    // the present one; parsing into a separate variable keeps a failed attempt out of raschet.
    if (Text::xmlSafe(raschet.OporaRow) == kept || !CConfiguration::oporaOfRow(kept, &before))
        return;
    raschet.Opora = before;
    raschet.OporaRow = kept;
}

void CschemeSlipTabPage::LoadArchiveTask()
{
    tRaschet &raschet = mainForm->raschet;
    // A task id of 0 stands for no archived calculation.
    if (raschet.task_id == 0)
        return;
    tTask row;
    if (!ArchiveTask::read(raschet.task_id, &row))
        return;

    // The rectifier box comes first because the type list depends on it. The explicit updateChange
    // that follows is needed when the box already had the right state and sent no signal.
    SetChecked(QStringLiteral("UPGCheckBox"), ArchiveRow::rectifiers(row.Interface, row.i_pt));
    updateChange();

    CsettingsTabPage *settings = mainForm->settingsTabPage;
    SetScheme(row.scheme_id);
    // If the type was not offered, the scheme box may still hold the entries and selection of the
    // previous type. That is why the restored test compares the id and does not trust a valid
    // index alone.
    const int current = ui->schemeComboBox->currentIndex();
    const QString code = current >= 0 && current < listScheme.size() ? listScheme.at(current).name : QString();
    // A scheme deleted since, or a type no longer offered for the line (its
    // wire class or the rectifier box changed): the pages show no scheme of
    // the calculation, so its row is left as it was (its tower included).
    const bool restored = current >= 0 && current < listScheme.size()
                          && listScheme.at(current).scheme_id == row.scheme_id;
    const QList<int> ids = ArchiveRow::schemeIds(row.list_schemes_id);
    // The flags are set now because selecting the scheme has just cleared them.
    if (code == kAutoCode) {
        for (tSCHEME &s : listScheme)
            if (ids.contains(s.scheme_id))
                s.checked1 = 1;
    } else if (code == kComboDC || code == kComboAC) {
        // The first id is the first half of the pair and the ids after it belong to the second: 5,
        // 9 gives scheme1 = 5 and scheme2 = 9, and 5, 5 puts the same scheme in both. The
        // emptiness test must precede first(), which needs a non-empty list.
        for (tSCHEME &s : listScheme) {
            if (!ids.isEmpty() && s.scheme_id == ids.first())
                setCombinedScheme(0, s);
            if (ids.mid(1).contains(s.scheme_id))
                setCombinedScheme(1, s);
        }
        showCombinedPair();
    }

    QString error;
    bool asked = false;
    if (!restored) {
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("Схему плавки расчета восстановить не удалось: выберите схему плавки."));
    } else if (ui->typeschemeComboBox->currentText() == kAlternating) {
        QString opory = row.opory;
        // An archived row without a tower text makes the program ask the user. The dialog's result
        // is not examined: whatever tower raschet holds afterwards is used.
        if (opory.isEmpty()) {
            CLoadArchiveTask_AddData *dialog = mainForm->loadArchiveTask_AddData;
            dialog->LoadContent();
            CUi::exec(dialog);
            asked = true;
            const tTYPE_Opory &t = raschet.Opora;
            opory = ArchiveRow::oporyText(t.id, t.ab, t.bc, t.ca, &Text::exact);
            // A row deleted meanwhile is told by the repeat, after its warning.
            // The tower goes into the archived row only for a user who may
            // change calculations; the pages take it either way.
            if (User.IsCalcEdit != 0
                && ArchiveTask::writeOpory(row.task_id, opory, &error) == ArchiveTask::Rewrite::Refused)
                CUi::critical(this, QStringLiteral("Ошибка"), error);
        }
        // An archived text and one just built from the user's answer take the same path here, so
        // the page ends up showing what the text says.
        const ArchiveRow::ArchivedTower tower = ArchiveRow::tower(opory);
        restoreTower(tower.id, tower.ab, tower.bc, tower.ca);
    } else if (User.IsCalcEdit != 0
               && ArchiveTask::writeOpory(row.task_id,
                                          ArchiveRow::oporyText(0, kDefaultOporaAB, kDefaultOporaBC, kDefaultOporaCA),
                                          &error)
                      == ArchiveTask::Rewrite::Refused) {
        // Reached for a restored scheme that is not alternating current: its row is given the
        // manual tower with id 0 and the default distances, and a refusal to write it is reported.
        CUi::critical(this, QStringLiteral("Ошибка"), error);
    }

    // The selections above made the page recompute X_уд of every row; the
    // calculation keeps its own, unless the user has just given its tower.
    if (!asked)
        settings->setArchivedXud(row.Xyd);
}
