#include "task/cnewtask.h"
#include "ui_cnewtask.h"

#include "common/cui.h"
#include "common/guilayout.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/typednumber.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "network/csubstationlineform.h"
#include "network/networkedit.h"
#include "shell/caddcommentdbdialog.h"
#include "shell/mainwindow.h"
#include "task/CEdit_Bg.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "task/ceditlineonmainform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const int kSavedColumns = 12;
const int kDefaultWidths[kSavedColumns] = {50, 300, 80, 100, 80, 100, 80, 60, 100, 100, 80, 100};

// Columns of the segment table.
enum Column {
    NumberColumn = 0,
    NameColumn = 1,
    LengthColumn = 2,
    WireColumn = 3,
    CountColumn = 4,
    TColumn = 5,
    VvColumn = 6,
    AngColumn = 7,
    LguColumn = 8,
    LguPercentColumn = 9,
    BgColumn = 10,
    GammaColumn = 11
};

const QString kLineBox = QStringLiteral("lineComboBox");
const QString kSubstationBox = QStringLiteral("oneSubstationComboBox");

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The range defaults of the six weather and ice values.
TULin rangeDefaults()
{
    CconfigurationForm *ranges = mainForm->configurationForm;
    const QString def = QStringLiteral("def");
    TULin d;
    d.T = ranges->GetValueInRanges(QStringLiteral("T"), def);
    d.Vv = ranges->GetValueInRanges(QStringLiteral("Vv"), def);
    d.Ang = ranges->GetValueInRanges(QStringLiteral("Ang"), def);
    d.Lgu = ranges->GetValueInRanges(QStringLiteral("Lgu"), def);
    d.bg = ranges->GetValueInRanges(QStringLiteral("bg"), def);
    d.gamma = ranges->GetValueInRanges(QStringLiteral("gamma"), def);
    return d;
}

const tTYPEWIRE *findType(const QList<tTYPEWIRE> &list, int t_w_id)
{
    for (const tTYPEWIRE &t : list)
        if (t.t_w_id == t_w_id)
            return &t;
    return nullptr;
}

// The iced length of a segment kept within the segment: a negative bare
// length would reach the runs otherwise.
double withinSegment(double lgu, double length)
{
    return std::clamp(lgu, 0.0, std::max(length, 0.0));
}

// A segment's wire type changes only when the user opens the list and picks
// an entry: a wheel notch while scrolling the table, or a key on a box that
// happens to have the focus, would rewrite the segment in the database
// without a word. Both go on to the table (the wheel scrolls it); the keys
// that open the list still open it.
class PickOnlyComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool opens = event->key() == Qt::Key_F4 || event->key() == Qt::Key_Space
                           || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
                               && (event->modifiers() & Qt::AltModifier));
        if (opens)
            showPopup();
        else
            event->ignore();
    }
};

} // namespace

CNewTask::CNewTask(QWidget *parent)
    : QWidget(parent), ui(new Ui::CNewTask), logger(QStringLiteral("Kalimar.NewTask")),
      wireMapper(new QSignalMapper(this))
{
    ui->setupUi(this);
    connect(wireMapper, &QSignalMapper::mappedString, this, &CNewTask::on_sublineTableWidget_ComboBoxCellChanged);
    connect(&EditNotice::instance(), &EditNotice::edited, this, &CNewTask::followEdit);
    SetHeader_sublineTableWidget();
    ui->oneSubstationComboBox->installEventFilter(this);
    ui->lineComboBox->installEventFilter(this);
    ui->sublineTableWidget->viewport()->installEventFilter(this);
    ui->sublineTableWidget->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {\n  font-size: 15px;\n  background-color: rgb(220, 220, 220);\n}"));
    clearAllForm();
}

CNewTask::~CNewTask()
{
    delete ui;
}

void CNewTask::SetHeader_sublineTableWidget()
{
    QTableWidget *table = ui->sublineTableWidget;
    table->setHorizontalHeaderLabels(
        {QStringLiteral("№"), QStringLiteral("Участок"), QStringLiteral("Длина,\nкм"), QStringLiteral("Тип\nпровода"),
         QStringLiteral("Проводов\nв фазе"), QStringLiteral("Температура\nвоздуха,\n°С"),
         QStringLiteral("Скорость\nветра,\nм/с"), QStringLiteral("Угол\nветра"),
         QStringLiteral("Длина\nгололедного\nучастка, км"), QStringLiteral("Длина\nгололедного\nучастка, %"),
         QStringLiteral("Толщина\nстенки\nгололёда,\nсм"), QStringLiteral("Удельный\nвес\nгололеда,\nграмм/см³"),
         QStringLiteral("t_w_id"), QStringLiteral("l_s_id"), QStringLiteral("l_id")});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < kSavedColumns; ++column)
        if (column != NameColumn)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->setSectionsMovable(true);
    header->setDefaultAlignment(Qt::AlignCenter);
    for (int column = kSavedColumns; column < table->columnCount(); ++column)
        table->setColumnHidden(column, true);

    // The built-in widths, then what the layout file keeps: a file without
    // this table's elements, or one that is no XML, changes none of them.
    for (int column = 0; column < kSavedColumns; ++column)
        table->setColumnWidth(column, kDefaultWidths[column]);
    if (!GuiLayout::load(guiDoc))
        return;
    GuiLayout::applyColumnWidths(guiDoc, QStringLiteral("sublineTableWidget"), table);
    const QDomNodeList nodes = guiDoc.elementsByTagName(QStringLiteral("sublineTableWidget"));
    // Only the table's own places take a column: a file of thousands of
    // elements is read once per place, not once per element.
    for (int k = 0; k < nodes.count() && k < header->count(); ++k) {
        for (int j = 0; j < nodes.count(); ++j) {
            const QDomElement moved = nodes.at(j).toElement();
            if (GuiLayout::childInt(moved, QStringLiteral("pos_new")) != k)
                continue;
            const int logical = GuiLayout::childInt(moved, QStringLiteral("pos"));
            if (logical < 0 || logical >= table->columnCount())
                continue;
            if (header->visualIndex(logical) != k)
                header->moveSection(header->visualIndex(logical), k);
        }
    }
}

void CNewTask::showEvent(QShowEvent *event)
{
    ui->sublineTableWidget->horizontalHeader()->setVisible(true);
    // The segments are the network's, and change with its rights as in the
    // network tree; «Изменить участок» stays, for the weather and ice, which
    // only the calculation reads.
    ui->button3->setVisible(User.IsCalcCreate != 0);
    ui->button2->setVisible(User.IsCalcDelete != 0);
    QWidget::showEvent(event);
}

void CNewTask::clearAllForm()
{
    for (QComboBox *box : {ui->oneSubstationComboBox, ui->lineComboBox}) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
        box->setCurrentText(QString());
    }
    {
        // No rows either: an emptied page (a new calculation, a deleted
        // line, a repeat refused) shows no blank rows of the line it had.
        const QSignalBlocker quiet(ui->sublineTableWidget);
        ui->sublineTableWidget->clearContents();
        ui->sublineTableWidget->setRowCount(0);
    }
    currentSublineIndex = -1;
    listSubline.clear();
    chosenLineId = 0;
    chosenSubstationId = 0;
    heldLineState.clear();
    ui->label2->hide();
    ui->button1->setEnabled(false);
    ui->button2->setEnabled(false);
}

void CNewTask::updateFirstSubstation()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadSUBSTATION();
    {
        const QSignalBlocker quietSubstation(ui->oneSubstationComboBox);
        const QSignalBlocker quietLine(ui->lineComboBox);
        ui->oneSubstationComboBox->clear();
        for (const tSUBSTATION &s : conf->substationList)
            ui->oneSubstationComboBox->addItem(s.name);
        ui->oneSubstationComboBox->setCurrentIndex(-1);
        ui->lineComboBox->setCurrentIndex(-1);
    }
    mainForm->schemeSlipTabPage->clearAllForm();
}

bool CNewTask::eventFilter(QObject *obj, QEvent *event)
{
    const bool box = obj == ui->oneSubstationComboBox || obj == ui->lineComboBox;
    if (box) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                CsubstationLineForm *tree = mainForm->substationLineForm;
                tree->selectionMode = 1;
                tree->show();
            }
            return true;
        // The line is chosen through the tree only: a box that turned by the
        // wheel or a key would leave the table and the archive row on the
        // old line while the reports name the new one.
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
        return QWidget::eventFilter(obj, event);
    }

    if (obj == ui->sublineTableWidget->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = ui->sublineTableWidget->indexAt(mouse->pos());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == BgColumn) {
            currentSublineIndex = index.row();
            SaveDataTable();
            mainForm->edit_Bg->caller = QStringLiteral("CNewTask");
            mainForm->edit_Bg->show();
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            if (index.isValid()) {
                ui->sublineTableWidget->setCurrentCell(index.row(), index.column());
                on_sublineTableWidget_cellClicked(index.row(), index.column());
            }
            if (currentSublineIndex >= 0)
                openSegmentEditor(QStringLiteral("edit"));
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void CNewTask::updateChange()
{
    chosenLineId = mainForm->substationLineForm->currentLineId;
    reloadLine();
}

int CNewTask::fillBoxes()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadSUBSTATION();
    conf->loadLINE();
    // The line's own substation: the tree's substation id names whatever was
    // clicked last, not necessarily this line's.
    const auto line = std::find_if(conf->lineList.cbegin(), conf->lineList.cend(),
                                   [this](const tLINE &l) { return l.l_id == chosenLineId; });
    chosenSubstationId = line != conf->lineList.cend() ? line->sbs_id : 0;

    const QSignalBlocker quietSubstation(ui->oneSubstationComboBox);
    const QSignalBlocker quietLine(ui->lineComboBox);
    ui->oneSubstationComboBox->clear();
    ui->lineComboBox->clear();
    for (const tSUBSTATION &s : conf->substationList)
        ui->oneSubstationComboBox->addItem(s.name, s.sbs_id);
    ui->oneSubstationComboBox->setCurrentIndex(ui->oneSubstationComboBox->findData(chosenSubstationId));
    for (const tLINE &l : conf->lineList)
        ui->lineComboBox->addItem(l.name, l.l_id);
    ui->lineComboBox->setCurrentIndex(-1);
    return ui->lineComboBox->findData(chosenLineId);
}

void CNewTask::refreshNames()
{
    const int lineIndex = fillBoxes();
    // A line deleted meanwhile stays without selection, as the page's other
    // readers expect of a line that is gone.
    const QSignalBlocker quietLine(ui->lineComboBox);
    ui->lineComboBox->setCurrentIndex(lineIndex);
}

void CNewTask::readVoltage(int lineIndex)
{
    tRaschet &raschet = mainForm->raschet;
    if (lineIndex >= 0)
        raschet.lineVoltageId = mainForm->configuration->lineList.at(lineIndex).vlt_id;
    pg_result *res = nullptr;
    if (DataBase.Read(QStringLiteral("SELECT v.name FROM VOLTAGE v JOIN LINE l ON l.vlt_id = v.vlt_id "
                                     "WHERE l.l_id = $1"),
                      {QString::number(chosenLineId)}, res)
        > 0) {
        raschet.lineVoltage = CDataBase::Cell(res, 0, 0);
        logger.DebugIfOn(QStringLiteral("Главная форма: Выбор класса напряжения ВЛ: ") + raschet.lineVoltage);
    }
    CDataBase::Clear(res);
}

void CNewTask::reloadLine()
{
    logger.InfoIfOn(QStringLiteral("Обновление справочных данных"));
    // Selected with its signal on: the line box's reaction runs once, for
    // the chosen line.
    const int lineIndex = fillBoxes();
    if (lineIndex >= 0)
        ui->lineComboBox->setCurrentIndex(lineIndex);
    readVoltage(lineIndex);
    updatesublineTableWidget();
}

namespace {

QString droppedSchemeText(const QString &line)
{
    return QStringLiteral("Провода линии «%1» теперь другого класса: схема плавки сброшена, выберите её заново.")
        .arg(line);
}

// One sentence per row of the line found changed, naming the row as the
// pages held it: what the user reads at a press that follows it.
QStringList changedLineTexts(const QList<LineState::Change> &changes, const QString &line)
{
    using Change = LineState::Change;
    const QString changedHer = QStringLiteral(" изменена в базе данных: страницы показывают её такой, какая она теперь.");
    const QString changedHim = QStringLiteral(" изменен в базе данных: страницы показывают его таким, какой он теперь.");
    QStringList out;
    for (const Change &c : changes) {
        // Names go in as the last arguments: a "%1" in one stays as typed.
        const auto named = [&c, &line](const QString &what) { return what.arg(c.name, line); };
        switch (c.kind) {
        case Change::Line:
            out << QStringLiteral("Линия «%1»").arg(line) + changedHer;
            break;
        case Change::Substation:
            out << named(QStringLiteral("Подстанция «%1» линии «%2»"))
                       + (c.deleted ? QStringLiteral(" удалена из базы данных.") : changedHer);
            break;
        case Change::Voltage:
            out << named(QStringLiteral("Класс напряжения «%1» линии «%2»"))
                       + (c.deleted ? QStringLiteral(" удален из базы данных.") : changedHim);
            break;
        case Change::WireType:
            out << named(c.cable ? QStringLiteral("Трос «%1» линии «%2»") : QStringLiteral("Тип провода «%1» линии «%2»"))
                       + (c.deleted ? QStringLiteral(" удален из базы данных.") : changedHim);
            break;
        case Change::Mark:
            out << named(QStringLiteral("Марка провода «%1» линии «%2»"))
                       + (c.deleted   ? QStringLiteral(" удалена из базы данных.")
                          : c.classed ? QStringLiteral(" отнесена в базе данных к другому классу проводов: страницы "
                                                       "показывают её такой, какая она теперь.")
                                      : changedHer);
            break;
        }
    }
    return out;
}

} // namespace

CNewTask::LineCheck CNewTask::followLine(QString *error, QList<RowFollowed> *rows)
{
    // Nothing chosen, or a repeat or rebuild under way that reads the boxes.
    if (chosenLineId == 0)
        return LineCheck::Same;
    const tRaschet &raschet = mainForm->raschet;
    LineState::HeldRows held;
    held.tower = {raschet.Opora.id, raschet.OporaRow};
    held.transformers[0] = {raschet.Trans1.id, raschet.Trans1Row};
    held.transformers[1] = {raschet.Trans2.id, raschet.Trans2Row};
    LineState::HeldRows stored;
    QString state;
    switch (LineState::read(chosenLineId, &state, held, &stored, error)) {
    case LineState::Found::Unread:
        return LineCheck::Unread;
    case LineState::Found::Gone:
        // As a delete in the network tree leaves the pages.
        mainForm->clearAllForm();
        return LineCheck::Gone;
    case LineState::Found::Line:
        break;
    }
    const bool same = state == heldLineState && state == mainForm->settingsTabPage->heldLineState;
    // What each page held differs from what is stored (a change landing
    // between their reads leaves one page older), before the follow
    // replaces what they hold. Pages that hold one text are compared once.
    QList<LineState::Change> changed;
    QStringList pagesHeld;
    if (!same) {
        pagesHeld << heldLineState;
        if (mainForm->settingsTabPage->heldLineState != heldLineState)
            pagesHeld << mainForm->settingsTabPage->heldLineState;
    }
    for (const QString &pageHeld : qAsConst(pagesHeld))
        for (const LineState::Change &c : LineState::changes(pageHeld, state))
            if (std::none_of(changed.begin(), changed.end(), [&c](const LineState::Change &told) {
                    return told.kind == c.kind && told.name == c.name;
                }))
                changed << c;
    const LineCheck check = same ? LineCheck::Same : followChangedLine();
    if (rows && !same) {
        const QString line = GetComboBoxText(kLineBox);
        for (const QString &text : changedLineTexts(changed, line))
            rows->append({text, false});
        if (check == LineCheck::SchemeDropped)
            rows->append({droppedSchemeText(line), true});
    }
    followRows(held, stored, rows);
    return check;
}

CNewTask::LineCheck CNewTask::followChangedLine()
{
    CsettingsTabPage *parameters = mainForm->settingsTabPage;
    logger.InfoIfOn(QStringLiteral("Главная форма: Линия изменена в базе данных, страницы обновлены"));
    const bool cables = mainForm->lineWireClass == QLatin1String("4");
    // What was typed for a segment goes with its l_s_id through the rebuild:
    // a deleted segment takes its values along, a new one starts from the
    // defaults.
    SaveDataTable();
    refreshNames();
    readVoltage(ui->lineComboBox->currentIndex());
    updatesublineTableWidget();
    // Page 3's rows (wires, X_уд of the scheme) and the line's wire class.
    parameters->updateChange();
    return followWireKind(cables) ? LineCheck::SchemeDropped : LineCheck::Followed;
}

bool CNewTask::followWireKind(bool cablesBefore)
{
    if ((mainForm->lineWireClass == QLatin1String("4")) == cablesBefore)
        return false;
    // Cables melt under schemes of their own type: the scheme page offers
    // the other kind now.
    mainForm->schemeSlipTabPage->clearAllForm();
    mainForm->schemeSlipTabPage->updateChange();
    return true;
}

void CNewTask::followRows(const LineState::HeldRows &held, const LineState::HeldRows &stored,
                          QList<RowFollowed> *rows)
{
    const tRaschet &raschet = mainForm->raschet;
    const auto tell = [rows](const QString &text, bool always) {
        if (rows)
            rows->append({text, always});
    };
    if (held.tower.text != stored.tower.text) {
        const QString name = raschet.Opora.name;
        const bool deleted = stored.tower.text.isEmpty();
        logger.InfoIfOn(QStringLiteral("Главная форма: Опора изменена в базе данных: ") + name);
        mainForm->schemeSlipTabPage->followTower(deleted);
        if (deleted)
            tell(QStringLiteral("Опора «%1» удалена из базы данных: выбран «Ручной выбор параметров опоры», X_уд "
                                "пересчитаны.")
                     .arg(name),
                 true);
        else
            tell(QStringLiteral("Опора «%1» изменена в базе данных: X_уд пересчитаны по её нынешним данным.").arg(name),
                 false);
    }
    for (int k = 0; k < 2; ++k) {
        if (held.transformers[k].text == stored.transformers[k].text)
            continue;
        const int bus = k + 1;
        const QString name = raschet.transformer(bus).name;
        const bool deleted = stored.transformers[k].text.isEmpty();
        logger.InfoIfOn(QStringLiteral("Главная форма: Трансформатор изменен в базе данных: ") + name);
        // The page's own names of the computed fields ("Храсч1", "Rрасч1").
        const QString fields = QStringLiteral("Храсч%1 и Rрасч%1").arg(bus);
        const QString told =
            deleted ? QStringLiteral("Трансформатор «%1» подстанции %2 удален из базы данных: %3 рассчитаны по его "
                                     "данным, выберите трансформатор и рассчитайте их заново.")
                          .arg(name, QString::number(bus), fields)
                    : QStringLiteral("Трансформатор «%1» подстанции %2 изменен в базе данных: %3 рассчитаны по его "
                                     "прежним данным, рассчитайте их заново.")
                          .arg(name, QString::number(bus), fields);
        // Told until they are computed again: the page refuses every run on them.
        mainForm->settingsTabPage->followTransformer(bus, deleted, told);
        tell(told, true);
    }
}

void CNewTask::followEdit(QObject *window)
{
    QList<RowFollowed> rows;
    const LineCheck check = followLine(nullptr, &rows);
    // A lost connection has been told; a line deleted cleared the pages.
    if (check == LineCheck::Unread || check == LineCheck::Gone)
        return;
    QStringList told;
    for (const RowFollowed &row : qAsConst(rows))
        if (row.alwaysTold)
            told << row.text;
    // A wire type or tower added, renamed or deleted is offered as stored:
    // the table's wire lists (a followed line has just rebuilt them) and
    // page 2's towers.
    if (check == LineCheck::Same && chosenLineId != 0) {
        SaveDataTable();
        updatesublineTableWidget();
    }
    mainForm->schemeSlipTabPage->refreshTowers();
    if (!told.isEmpty())
        CUi::warning(qobject_cast<QWidget *>(window), QStringLiteral("Внимание"), told.join(QLatin1Char('\n')));
}

bool CNewTask::lineCurrentForRun(QWidget *parent)
{
    const QString shown = GetComboBoxText(kLineBox);
    const int losses = DataBase.connectionLosses();
    QString error;
    QList<RowFollowed> rows;
    const LineCheck check = followLine(&error, &rows);
    QStringList told;
    switch (check) {
    case LineCheck::Same:
        break;
    case LineCheck::Unread:
        // A lost connection has been told by its handler.
        if (DataBase.connectionLosses() == losses)
            CUi::critical(parent, QStringLiteral("Ошибка"),
                          QStringLiteral("Линию не удалось сверить с базой данных, расчет не выполнен: ") + error);
        return false;
    case LineCheck::Gone:
        CUi::critical(parent, QStringLiteral("Ошибка"),
                      QStringLiteral("Линия «%1» удалена из базы данных: выберите линию заново. Расчет не выполнен.")
                          .arg(shown));
        return false;
    case LineCheck::Followed:
    case LineCheck::SchemeDropped:
        // The rows tell what changed.
        break;
    }
    for (const RowFollowed &row : qAsConst(rows))
        told << row.text;
    // Храсч and Rрасч computed from a transformer changed or gone since,
    // found by an earlier press or an edit: no run takes them until they
    // are computed again.
    for (const QString &stale : mainForm->settingsTabPage->staleSystems())
        if (!told.contains(stale))
            told << stale;
    if (told.isEmpty())
        return true;
    // One box for everything the press found: the run waits for the next.
    QString notRun = QStringLiteral("Расчет не выполнен.");
    if (check != LineCheck::SchemeDropped)
        notRun += QStringLiteral(" Проверьте данные и нажмите «Рассчитать» снова.");
    CUi::warning(parent, QStringLiteral("Внимание"),
                 told.join(QLatin1Char('\n')) + (told.size() == 1 ? QLatin1Char(' ') : QLatin1Char('\n')) + notRun);
    return false;
}

void CNewTask::on_lineComboBox_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    logger.InfoIfOn(QStringLiteral("Главная форма: Выбор линии: ") + ui->lineComboBox->currentText());
    mainForm->schemeSlipTabPage->clearAllForm();
    mainForm->settingsTabPage->updateChange();
    mainForm->schemeSlipTabPage->updateChange();
}

bool CNewTask::applyArchive(QList<TULin> &values)
{
    const tRaschet &raschet = mainForm->raschet;
    int taskId = raschet.task_id;
    if (taskId == 0 && !mainForm->valueOfDefault)
        taskId = ArchiveTask::newest(chosenLineId);
    tTask row;
    if (taskId == 0 || !ArchiveTask::read(taskId, &row))
        return true;

    const QList<ArchiveRow::ArchivedSegment> parts = ArchiveRow::segments(row.l_segment);
    if (mainForm->archiveRepeat != 0 && parts.size() != values.size()) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Восстановление из архива невозможно"));
        mainForm->clearAllForm();
        return false;
    }
    for (int i = 0; i < values.size() && i < parts.size(); ++i) {
        const ArchiveRow::ArchivedSegment &p = parts.at(i);
        TULin &v = values[i];
        v.Vv = p.Vv.value_or(v.Vv);
        v.Ang = p.Ang.value_or(v.Ang);
        v.Lgu = p.Lgu.value_or(v.Lgu);
        v.bg = p.bg.value_or(v.bg);
        v.gamma = p.gamma.value_or(v.gamma);
        v.T = p.T.value_or(v.T);
    }
    return true;
}

void CNewTask::updatesublineTableWidget()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadTYPEWIRE_Only();
    const QList<tTYPEWIRE> phaseWires = conf->typewireList;
    conf->loadTROSWIRE();
    const QList<tTYPEWIRE> &cables = conf->troswireTypeList;
    conf->loadMARKWIRES();

    QTableWidget *table = ui->sublineTableWidget;
    const QSignalBlocker quiet(table);
    table->clear();
    SetHeader_sublineTableWidget();
    listSubline.clear();
    currentSublineIndex = -1;
    table->clearSelection();
    table->setRowCount(0);
    ui->button1->setEnabled(false);
    ui->button2->setEnabled(false);

    // Before the segments: a change between the two reads shows as a
    // difference at the next check, never as a copy taken for current.
    heldLineState.clear();
    if (chosenLineId != 0)
        LineState::read(chosenLineId, &heldLineState);

    // Ordered by id, as page 3 and the tree list them: archived values are
    // matched to the rows by position.
    pg_result *res = nullptr;
    // With the name of its type, also of one that neither list offers (its
    // mark gone): it is shown as it is ($2 the offset of user types).
    const int n = DataBase.Read(QStringLiteral("SELECT s.l_s_id, s.name, s.l_id, s.length, s.p_count, s.t_w_id, "
                                               "coalesce(w.name, u.name) FROM LINESEGMENT s "
                                               "LEFT JOIN TYPEWIRES w ON s.t_w_id < $2 AND w.t_w_id = s.t_w_id "
                                               "LEFT JOIN TYPEWIRES_USER u ON s.t_w_id >= $2 AND u.t_w_id = s.t_w_id - $2 "
                                               "WHERE s.l_id = $1 ORDER BY s.l_s_id"),
                                {QString::number(chosenLineId), QString::number(WireTypeId::kUserOffset)}, res);
    if (n <= 0) {
        CDataBase::Clear(res);
        return;
    }
    QList<tSublineTableWidgetData> rows;
    QStringList typeNames;
    for (int i = 0; i < n; ++i) {
        tSublineTableWidgetData r;
        r.l_s_id = CDataBase::CellInt(res, i, 0);
        r.name = CDataBase::Cell(res, i, 1);
        r.l_id = CDataBase::CellInt(res, i, 2);
        r.length = CDataBase::CellDouble(res, i, 3);
        r.p_count = unsigned(std::max(CDataBase::CellInt(res, i, 4), 0));
        r.t_w_id = CDataBase::CellInt(res, i, 5);
        const QString typeName = CDataBase::Cell(res, i, 6);
        typeNames << (typeName.isEmpty() ? StoredChoice::missing(r.t_w_id) : typeName);
        rows.append(r);
    }
    CDataBase::Clear(res);

    // The weather and ice of each row: waiting values by segment, else the
    // range defaults overlaid by the archived calculation.
    const TULin defaults = rangeDefaults();
    QList<TULin> values;
    for (const tSublineTableWidgetData &r : rows) {
        TULin v = defaults;
        for (const tEditMain &e : listEditMain) {
            if (e.l_s_id != r.l_s_id)
                continue;
            v.T = Text::toDouble(e.T);
            v.Vv = Text::toDouble(e.Vv);
            v.Ang = Text::toDouble(e.Ang);
            v.Lgu = Text::toDouble(e.Lgu);
            v.bg = Text::toDouble(e.bg);
            v.gamma = Text::toDouble(e.gamma);
            break;
        }
        values.append(v);
    }
    if (listEditMain.isEmpty() && !applyArchive(values))
        return;

    table->setRowCount(n);
    const bool mayEdit = User.IsCalcEdit != 0;
    for (int i = 0; i < n; ++i) {
        tSublineTableWidgetData &r = rows[i];
        TULin v = values.at(i);
        // Whatever gave the iced length (the editor, an archived row of a
        // longer segment), the runs take the bare length as the rest.
        v.Lgu = withinSegment(v.Lgu, r.length);

        const tTYPEWIRE *type = findType(phaseWires, r.t_w_id);
        if (!type)
            type = findType(cables, r.t_w_id);
        bool cable = false;
        if (type)
            for (const tMARKWIRE &m : conf->markwireList)
                if (m.mk_w_id == type->mk_w_id)
                    cable = m.c_w_id == 4;
        const QList<tTYPEWIRE> &offered = cable ? cables : phaseWires;

        table->setItem(i, NumberColumn, new QTableWidgetItem(QString::number(i + 1)));
        auto *name = new QTableWidgetItem(r.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        table->setItem(i, NameColumn, name);
        // Every digit: the cell reads back as the stored length.
        auto *length = centred(Text::exact(r.length));
        table->setItem(i, LengthColumn, length);

        auto *wires = new PickOnlyComboBox;
        for (const tTYPEWIRE &t : offered)
            wires->addItem(t.name, t.t_w_id);
        // A type the list does not offer (gone from its catalogue, or its
        // mark gone) is shown as it is, never as another; picked again it
        // writes nothing.
        const int shown = StoredChoice::select(wires, wires->findData(r.t_w_id), typeNames.at(i), r.t_w_id);
        // The narrow cell cuts «нет в справочнике (1003)» short: whole in
        // the tooltip, as page 3 has it (a pick rebuilds the table).
        if (StoredChoice::kept(wires, shown))
            wires->setToolTip(Text::toolTip(typeNames.at(i)));
        table->setCellWidget(i, WireColumn, wires);
        wires->setEnabled(mayEdit);
        wireMapper->setMapping(wires, QString::number(i) + QLatin1Char('-') + QString::number(WireColumn));
        connect(wires, QOverload<int>::of(&QComboBox::activated), wireMapper, QOverload<>::of(&QSignalMapper::map));

        auto *count = centred(QString::number(r.p_count));
        table->setItem(i, CountColumn, count);
        // The segment's own values are the network's: only a user who may
        // change segments types them.
        if (!mayEdit) {
            length->setFlags(length->flags() & ~Qt::ItemIsEditable);
            count->setFlags(count->flags() & ~Qt::ItemIsEditable);
        }
        const double percent = r.length > 0 ? v.Lgu / r.length * 100 : 0;
        table->setItem(i, TColumn, centred(Text::num(v.T)));
        table->setItem(i, VvColumn, centred(Text::num(v.Vv)));
        table->setItem(i, AngColumn, centred(Text::num(v.Ang)));
        table->setItem(i, LguColumn, centred(Text::num(v.Lgu)));
        table->setItem(i, LguPercentColumn, centred(Text::num(percent)));
        auto *bg = centred(Text::num(v.bg));
        bg->setFlags(bg->flags() & ~Qt::ItemIsEditable);
        table->setItem(i, BgColumn, bg);
        table->setItem(i, GammaColumn, centred(Text::num(v.gamma)));

        r.ulin.T = v.T;
        r.ulin.Vv = v.Vv;
        r.ulin.Ang = v.Ang;
        r.ulin.Lgu = v.Lgu;
        r.ulin.bg = v.bg;
        r.ulin.gamma = v.gamma;
        listSubline.append(r);
    }

    listEditMain.clear();
    setFullLenghtLineAndKalimar();
}

void CNewTask::SaveDataTable()
{
    listEditMain.clear();
    for (const tSublineTableWidgetData &r : listSubline) {
        tEditMain e;
        e.flag = 0;
        e.l_s_id = r.l_s_id;
        // Carried through the rebuild as they are: the archive row takes them.
        e.T = Text::exact(r.ulin.T);
        e.Vv = Text::exact(r.ulin.Vv);
        e.Ang = Text::exact(r.ulin.Ang);
        e.Lgu = Text::exact(r.ulin.Lgu);
        e.bg = Text::exact(r.ulin.bg);
        e.gamma = Text::exact(r.ulin.gamma);
        listEditMain.append(e);
    }
}

void CNewTask::checkValueInRanges(const QString &key, double value, int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    // The cells only get the warning: no colour.
    if (mainForm->configurationForm->checkValueInRanges(key, value, nullptr, this))
        mainForm->logger->InfoIfOn(QStringLiteral("Главная форма: Установлено в компоненте: ") + key
                                   + QStringLiteral(", значение: ") + Text::num(value));
}

void CNewTask::showHeldSegment(int row)
{
    const tSublineTableWidgetData &segment = listSubline.at(row);
    QTableWidget *table = ui->sublineTableWidget;
    {
        const QSignalBlocker quiet(table);
        if (QTableWidgetItem *length = table->item(row, LengthColumn))
            length->setText(Text::exact(segment.length));
        if (QTableWidgetItem *count = table->item(row, CountColumn))
            count->setText(QString::number(segment.p_count));
    }
    if (auto *wires = qobject_cast<QComboBox *>(table->cellWidget(row, WireColumn))) {
        const QSignalBlocker quiet(wires);
        wires->setCurrentIndex(wires->findData(segment.t_w_id));
    }
    // Nothing waits for a rebuild.
    listEditMain.clear();
}

CNewTask::CellWrite CNewTask::writeSegmentCell(int row, const QString &sql, const QString &value)
{
    const int bounds = DataBase.boundRefusals();
    if (NetworkEdit::write(this, sql, {value, QString::number(listSubline.at(row).l_s_id)}))
        return CellWrite::Written;
    if (DataBase.boundRefusals() == bounds)
        return CellWrite::Refused;
    showHeldSegment(row);
    return CellWrite::Held;
}

void CNewTask::on_sublineTableWidget_cellChanged(int row, int column)
{
    if (row < 0 || row >= listSubline.size())
        return;
    currentSublineIndex = row;
    SaveDataTable();
    tEditMain e = listEditMain.at(row);
    const tSublineTableWidgetData &segment = listSubline.at(row);
    const QTableWidgetItem *item = ui->sublineTableWidget->item(row, column);
    const QString text = Text::normalized(item ? item->text() : QString());

    // Every cell is read by one rule: a text that is no number, or a value
    // its quantity cannot have or its range refuses, is told with the
    // column's name and nothing is stored; the rebuild below puts the old
    // value back.
    const auto number = [this, column, &text](TypedNumber::Rule rule, double *value) {
        const QTableWidgetItem *header = ui->sublineTableWidget->horizontalHeaderItem(column);
        rule.name = header ? header->text().simplified() : QString();
        const TypedNumber::Reading r = TypedNumber::read(text, rule);
        if (!r.ok)
            CUi::warning(this, QStringLiteral("Внимание"), r.refusal);
        *value = r.value;
        return r.ok;
    };
    using TypedNumber::Sign;
    const TypedNumber::Rule any;
    const TypedNumber::Rule positive = TypedNumber::rule(Sign::Positive);
    const TypedNumber::Rule notNegative = TypedNumber::rule(Sign::NotNegative);
    CconfigurationForm *ranges = mainForm->configurationForm;
    double value = 0;

    // A cell the user may not change is read-only; one changed all the
    // same writes nothing, and the rebuild below shows the stored value.
    const bool segmentOwn = column == LengthColumn || column == CountColumn;
    if (segmentOwn && User.IsCalcEdit == 0)
        column = -1;

    switch (column) {
    case LengthColumn: {
        // A length outside its range is never stored, whatever the setting.
        if (!number(ranges->bounded(positive, QStringLiteral("lenghtLine")), &value))
            break;
        const double length = value;
        {
            const QSignalBlocker quiet(ui->sublineTableWidget);
            ui->sublineTableWidget->item(row, column)->setText(Text::exact(length));
        }
        // The length as typed, to its last digit; only this column.
        const CellWrite written =
            writeSegmentCell(row, QStringLiteral("UPDATE LINESEGMENT SET length = $1 WHERE l_s_id = $2"),
                             Text::exact(length));
        if (written == CellWrite::Held)
            return;
        if (written == CellWrite::Refused)
            break;
        // The iced share of the segment stays as it was.
        const double share = segment.length > 0 ? segment.ulin.Lgu / segment.length : 0;
        e.Lgu = Text::num(withinSegment(share * length, length));
        break;
    }
    case CountColumn: {
        TypedNumber::Rule count = positive;
        count.whole = true;
        if (!number(ranges->ranged(count, QStringLiteral("nWires")), &value))
            break;
        if (writeSegmentCell(row, QStringLiteral("UPDATE LINESEGMENT SET p_count = $1 WHERE l_s_id = $2"),
                             QString::number(int(value)))
            == CellWrite::Held)
            return;
        break;
    }
    case TColumn:
        if (!number(any, &value))
            break;
        e.T = Text::exact(value);
        checkValueInRanges(QStringLiteral("T"), value, row, column);
        break;
    case VvColumn:
        // Calm (0 m/s) is a wind the catalogue offers and the engine computes.
        if (!number(notNegative, &value))
            break;
        e.Vv = Text::exact(value);
        checkValueInRanges(QStringLiteral("Vv"), value, row, column);
        break;
    case AngColumn:
        if (!number(any, &value))
            break;
        e.Ang = Text::exact(value);
        checkValueInRanges(QStringLiteral("Ang"), value, row, column);
        break;
    case LguColumn: {
        if (!number(notNegative, &value))
            break;
        const double lgu = value;
        e.Lgu = Text::exact(lgu);
        checkValueInRanges(QStringLiteral("Lgu"), lgu, row, column);
        if (lgu > segment.length)
            e.Lgu = Text::num(withinSegment(lgu, segment.length));
        break;
    }
    case LguPercentColumn: {
        if (!number(notNegative, &value))
            break;
        const double percent = value;
        checkValueInRanges(QStringLiteral("Lgu_pr"), percent, row, column);
        e.Lgu = Text::num(withinSegment(percent / 100 * segment.length, segment.length));
        break;
    }
    case GammaColumn:
        if (!number(positive, &value))
            break;
        e.gamma = Text::exact(value);
        break;
    default:
        break;
    }

    listEditMain[row] = e;
    updatesublineTableWidget();
    mainForm->settingsTabPage->updateChange();
}

void CNewTask::on_sublineTableWidget_ComboBoxCellChanged(const QString &text)
{
    const int row = text.section(QLatin1Char('-'), 0, 0).toInt();
    const int column = text.section(QLatin1Char('-'), 1, 1).toInt();
    const auto *box = qobject_cast<QComboBox *>(ui->sublineTableWidget->cellWidget(row, column));
    if (!box || row < 0 || row >= listSubline.size())
        return;
    const int typeId = box->currentData().toInt();
    // The entry it had, picked again: nothing to write.
    if (column == WireColumn && typeId == listSubline.at(row).t_w_id)
        return;
    currentSublineIndex = row;
    SaveDataTable();
    // Not the user's to change: the rebuild shows the stored type again.
    if (column == WireColumn && User.IsCalcEdit == 0) {
        updatesublineTableWidget();
        return;
    }
    if (column == WireColumn
        && writeSegmentCell(row, QStringLiteral("UPDATE LINESEGMENT SET t_w_id = $1 WHERE l_s_id = $2"),
                            QString::number(typeId))
               == CellWrite::Held)
        return;
    updatesublineTableWidget();
    mainForm->settingsTabPage->updateChange();
}

void CNewTask::on_sublineTableWidget_cellClicked(int row, int column)
{
    if (column == NumberColumn) {
        ui->button1->setEnabled(false);
        ui->button2->setEnabled(false);
        return;
    }
    currentSublineIndex = row;
    ui->button1->setEnabled(true);
    ui->button2->setEnabled(true);
    logger.InfoIfOn(QStringLiteral("Главная форма: Редактирование линии, установлено в столбце: ")
                    + QString::number(row));
}

void CNewTask::openSegmentEditor(const QString &mode)
{
    SaveDataTable();
    mainForm->editLineOnMainForm->mode = mode;
    mainForm->editLineOnMainForm->show();
}

void CNewTask::on_button3_clicked()
{
    if (User.IsCalcCreate == 0)
        return;
    if (ui->lineComboBox->currentIndex() < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Сначала выберите линию."));
        return;
    }
    openSegmentEditor(QStringLiteral("add"));
}

void CNewTask::on_button1_clicked()
{
    if (currentSublineIndex >= 0)
        openSegmentEditor(QStringLiteral("edit"));
}

void CNewTask::on_button2_clicked()
{
    if (User.IsCalcDelete == 0 || currentSublineIndex < 0 || currentSublineIndex >= listSubline.size())
        return;
    if (CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"),
                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The other rows keep their typed weather and ice through the rebuild.
    SaveDataTable();
    if (!NetworkEdit::remove(this, QStringLiteral("DELETE FROM LINESEGMENT WHERE l_s_id = $1"),
                             {QString::number(listSubline.at(currentSublineIndex).l_s_id)})) {
        listEditMain.clear();
        return;
    }
    segmentsChanged();
}

void CNewTask::segmentsChanged()
{
    // The line stays the chosen one: the scheme and page 3's fields stay
    // too, unless the wires' kind no longer fits the scheme.
    const bool cables = mainForm->lineWireClass == QLatin1String("4");
    updatesublineTableWidget();
    mainForm->settingsTabPage->updateChange();
    if (followWireKind(cables))
        CUi::warning(this, QStringLiteral("Внимание"), droppedSchemeText(GetComboBoxText(kLineBox)));
}

void CNewTask::setFullLenghtLineAndKalimar()
{
    double length = 0;
    double iced = 0;
    for (const tSublineTableWidgetData &r : listSubline) {
        length += r.length;
        iced += r.ulin.Lgu;
    }
    ui->label2->setText(QStringLiteral("Протяженность линии: ") + Text::num(length)
                        + QStringLiteral(" км.\nПротяженность гололеда: ") + Text::num(iced) + QStringLiteral(" км."));
    ui->label2->show();
}

QString CNewTask::GetComboBoxText(const QString &name) const
{
    if (name == kSubstationBox)
        return ui->oneSubstationComboBox->currentText();
    if (name == kLineBox)
        return ui->lineComboBox->currentText();
    return QString();
}

void CNewTask::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("sublineTableWidget"), ui->sublineTableWidget, kSavedColumns, true);
}

void CNewTask::LoadArchiveTask()
{
    const int taskId = mainForm->raschet.task_id;
    if (taskId == 0)
        return;
    CsubstationLineForm *tree = mainForm->substationLineForm;
    tTask row;
    if (ArchiveTask::read(taskId, &row)) {
        tree->currentLineId = row.l_id;
        pg_result *res = nullptr;
        if (DataBase.Read(QStringLiteral("SELECT sbs_id FROM LINE WHERE l_id = $1"), {QString::number(row.l_id)}, res)
            > 0)
            tree->currentSubstationId = CDataBase::CellInt(res, 0, 0);
        CDataBase::Clear(res);
    }
    // The archived values come in through the archive branch of the rebuild.
    listEditMain.clear();
    updateChange();
}

void CNewTask::addArchveTask(const QString &path, const QDateTime &time)
{
    Q_UNUSED(time)
    // The archive is shared: only a user who may create calculations adds
    // one to it (the saved workbook is the user's own all the same).
    if (User.IsCalcCreate == 0)
        return;
    tRaschet &raschet = mainForm->raschet;
    CsettingsTabPage *parameters = mainForm->settingsTabPage;
    CschemeSlipTabPage *schemes = mainForm->schemeSlipTabPage;

    // False, the user told, when the row cannot go to the line: deleted
    // since the run (by another user; a delete here clears the pages), said
    // in words, not as the server's key violation; or the database could not
    // be read (then no comment is asked for a row that cannot be written).
    const int lineId = ui->lineComboBox->currentData().toInt();
    const auto lineThere = [this, lineId] {
        const int losses = DataBase.connectionLosses();
        if (ArchiveTask::lineGone(lineId)) {
            CUi::critical(this, QStringLiteral("Ошибка"),
                          QStringLiteral("Линия удалена из базы данных: расчет не записан в архив."));
            return false;
        }
        return DataBase.connectionLosses() == losses;
    };
    if (!lineThere())
        return;

    tTask row;
    QList<ArchiveRow::SegmentValues> segments;
    for (const tSublineTableWidgetData &r : listSubline)
        segments.append({r.t_w_id, r.ulin.Vv, r.ulin.Ang, r.ulin.Lgu, r.ulin.bg, r.ulin.gamma, r.ulin.T});
    row.l_segment = ArchiveRow::segmentsText(segments, &Text::exact);
    QList<ArchiveRow::XydItem> xyd;
    for (int i = 0; i < parameters->listXud.size(); ++i) {
        const int typeId = i < listSubline.size() ? listSubline.at(i).t_w_id : parameters->listXud.at(i).t_w_id;
        xyd.append({typeId, parameters->listXud.at(i).xud});
    }
    row.Xyd = ArchiveRow::xydText(xyd, &Text::exact);
    QList<int> first, second;
    for (const tSCHEME &s : schemes->listScheme) {
        if (s.checked1 == 1)
            first << s.scheme_id;
        if (s.checked2 == 1)
            second << s.scheme_id;
    }
    row.list_schemes_id = ArchiveRow::schemesText(first, second);
    row.opory =
        ArchiveRow::oporyText(raschet.Opora.id, raschet.Opora.ab, raschet.Opora.bc, raschet.Opora.ca, &Text::exact);
    row.ParamSys1 = ArchiveRow::paramSysText(raschet.Uclass1, raschet.Trans1.id,
                                             parameters->GetTextBox_Text(QStringLiteral("Xras1TextBox")),
                                             parameters->GetTextBox_Text(QStringLiteral("Rras1TextBox")));
    row.ParamSys2 = ArchiveRow::paramSysText(raschet.Uclass2, raschet.Trans2.id,
                                             parameters->GetTextBox_Text(QStringLiteral("Xras2TextBox")),
                                             parameters->GetTextBox_Text(QStringLiteral("Rras2TextBox")));
    row.Interface = ArchiveRow::interfaceText(schemes->GetChecked(QStringLiteral("UPGCheckBox")));

    mainForm->pendingComment = QStringLiteral("");
    if (!mainForm->configuration->createComment) {
        CAddCommentDBDialog dialog(this);
        CUi::exec(&dialog);
    }
    raschet.task_id = 0;

    const auto field = [parameters](const char *name) {
        return Text::toDouble(parameters->GetTextBox_Text(QLatin1String(name)));
    };
    row.i_pt = field("currentUPGTextBox");
    row.Xsys1 = field("xSys1TextBox");
    row.Xsys2 = field("xSys2TextBox");
    row.Rsys1 = field("rSys1TextBox");
    row.Rsys2 = field("rSys2TextBox");
    row.Rzaz1 = field("rZaz1TextBox");
    row.Rzaz2 = field("rZaz2TextBox");
    row.Rzem = field("rUdTextBox");
    row.Upg1 = field("uLin1TextBox");
    row.Upg2 = field("uLin2TextBox");
    row.Xpeak1 = field("xReak1TextBox");
    row.Xpeak2 = field("xReak2TextBox");
    row.currentFusion = field("currentSetFusionTextBox");
    row.data_calc = QDateTime::currentDateTime();
    row.l_id = lineId;
    row.scheme_id = parameters->schemeId;
    row.vlt_id = raschet.lineVoltageId;
    row.culc_rezalt = path;
    row.user_who_calc = QStringLiteral("Администратор");
    row.createComment = mainForm->pendingComment;

    // Logged once the row is in: a refused row leaves no line that says it was added.
    QString error;
    const int losses = DataBase.connectionLosses();
    if (ArchiveTask::insert(row, &error) == 0) {
        // A refusal may mean the line went meanwhile; a lost connection
        // says nothing of the line.
        if (DataBase.connectionLosses() != losses || lineThere())
            CUi::critical(this, QStringLiteral("Ошибка"), error);
        return;
    }
    logger.InfoIfOn(QStringLiteral("Добавление задачи в архив"));
}
