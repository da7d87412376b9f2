#include "workspace/csettingstabpage.h"
#include "ui_csettingstabpage.h"

#include "common/cui.h"
#include "common/rangecolour.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/cdatabase.h"
#include "database/clog4net.h"
#include "engine/craspg.h"
#include "task/cnewtask.h"
#include "shell/mainwindow.h"
#include "task/archiverow.h"
#include "task/archivetask.h"
#include "task/linestate.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/cxydform.h"

#include <QFocusEvent>
#include <initializer_list>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kRed = RangeColour::outsideStyle();
const QString kBlack = RangeColour::insideStyle();
const QString kComboDC = QStringLiteral("cCombo_DC");
const QString kComboAC = QStringLiteral("cCombo_AC");

// Earth depth of the current's return that the page's X_уд assumes, m.
constexpr double kReturnDepth = 1000.0;

const int kColumns = 20;
const int kShownColumns = 6;

// The fields the accessors serve, by object name.
const QStringList &textBoxNames()
{
    static const QStringList names = {
        QStringLiteral("currentUPGTextBox"), QStringLiteral("xSys1TextBox"), QStringLiteral("xSys2TextBox"),
        QStringLiteral("rSys1TextBox"), QStringLiteral("rSys2TextBox"), QStringLiteral("rZaz1TextBox"),
        QStringLiteral("rZaz2TextBox"), QStringLiteral("rUdTextBox"), QStringLiteral("uLin1TextBox"),
        QStringLiteral("uLin2TextBox"), QStringLiteral("xReak1TextBox"), QStringLiteral("xReak2TextBox"),
        QStringLiteral("currentSetFusionTextBox"), QStringLiteral("S_TextBox"), QStringLiteral("L_TextBox"),
        QStringLiteral("Xras1TextBox"), QStringLiteral("Xras2TextBox"), QStringLiteral("Rras1TextBox"),
        QStringLiteral("Rras2TextBox")};
    return names;
}

// The typed numeric fields with the RANGES key each is checked under; an
// empty key: no range check. Focus in empties a "0" in the first thirteen.
// In the page's order, top to bottom, substation 1 first: the check before a
// run tells the first field it refuses.
struct NumericField
{
    const char *name;
    const char *key;
    bool emptiesZero;
};
const NumericField kNumericFields[] = {
    {"xSys1TextBox", "xSys1", true},   {"rSys1TextBox", "rSys1", true},   {"uLin1TextBox", "uLin1", true},
    {"xReak1TextBox", "xReak1", true}, {"rZaz1TextBox", "rZaz1", true},   {"xSys2TextBox", "xSys2", true},
    {"rSys2TextBox", "rSys2", true},   {"uLin2TextBox", "uLin2", true},   {"xReak2TextBox", "xReak2", true},
    {"rZaz2TextBox", "rZaz2", true},   {"rUdTextBox", "rUd", true},       {"currentUPGTextBox", "", true},
    {"currentSetFusionTextBox", "", true}, {"L_TextBox", "L_TextBox", false}, {"S_TextBox", "S_TextBox", false}};

const NumericField *numericField(const QObject *watched)
{
    for (const NumericField &f : kNumericFields)
        if (watched->objectName() == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Which feeding-network fields a scheme needs, in the order of SwitchTextBox:
// xSys1 rSys1 uLin1 xReak1 rZaz1 | xSys2 rSys2 uLin2 xReak2 rZaz2 | rUd | table.
struct SwitchRow
{
    QStringList codes;
    int flags[12];
};
const QList<SwitchRow> &switchTable()
{
    static const QList<SwitchRow> rows = {
        {{"cAuto_DC"}, {1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
        {{"cCombo_DC", "cCombo_AC"}, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"cF_F10", "cF_F20"}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"cF_F22", "cF_F11"}, {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}},
        {{"cF_FZ10"}, {1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
        {{"cF_FZ11"}, {1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
        {{"cF_2F10", "cF_2F20"}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"cF_2F11", "cF_2F22"}, {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0}},
        {{"cF_2FZ10"}, {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {{"cF_2FZ11"}, {1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
        {{"cF_Z10"}, {1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0}},
        {{"c3FKz", "c2FKz"}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{"cZmY", "cF_ZY", "cZmD", "cF_ZD", "c3F_ZD", "c3F_ZY"}, {1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1}},
        {{"cVstr"}, {1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1}},
        {{"cTZD", "c2TZD"}, {1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0}},
        {{"cTTD"}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"cTTW"}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"c2TZW", "c2TZW_UF", "cTZW", "cTZW_UF"}, {1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0}}};
    return rows;
}

bool isCombo(const QString &code)
{
    return code == kComboDC || code == kComboAC;
}

// The line page 1 took over; the tree's current id follows every click in
// the tree, also when it is only browsed.
int chosenLineId()
{
    return mainForm->newTask->chosenLineId;
}

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString xudText(double xud)
{
    return QString::number(xud, 'f', 5);
}

} // namespace

CsettingsTabPage::CsettingsTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CsettingsTabPage)
{
    ui->setupUi(this);
    // A work page lives in the main window's page area, not in a window of
    // its own.
    SetHeader_xUdDataTableWidget();
    showTable(true);
    mainForm->configuration->config.givenCurrentMode = false;

    // "currentUPGTextBox" is kept for the files and the run but not offered.
    ui->currentUPGTextBox->hide();
    ui->label29->hide();

    const QRegularExpression number(QStringLiteral("^((\\d*)(\\.|,)(\\d*))|(\\d*)"));
    for (const NumericField &f : kNumericFields) {
        QLineEdit *field = textBox(QLatin1String(f.name));
        field->installEventFilter(this);
        field->setValidator(new QRegularExpressionValidator(number, field));
        // Whoever puts the value in: the calculator, a restore of the
        // archive or of "temporary.xml", a default, the user.
        if (*f.key)
            connect(field, &QLineEdit::textChanged, this,
                    [this, field, key = QString::fromLatin1(f.key)] { showRangeColour(field, key); });
    }
    for (QLineEdit *field : {ui->Rras1TextBox, ui->Rras2TextBox, ui->Xras1TextBox, ui->Xras2TextBox})
        RefundTextBox(0, field, QString());
    // New system values of a substation discard what the calculator derived
    // from the old ones, its transformer included: when the user changes
    // one (textEdited: typed, pasted, undone), never when the focus only
    // passes through the field (a click, Tab, the focus a warning box or a
    // follow of the line gives back), which changes nothing.
    for (QLineEdit *field : {ui->xSys1TextBox, ui->rSys1TextBox})
        connect(field, &QLineEdit::textEdited, this, [this] { dropComputedSystem(1); });
    for (QLineEdit *field : {ui->xSys2TextBox, ui->rSys2TextBox})
        connect(field, &QLineEdit::textEdited, this, [this] { dropComputedSystem(2); });
}

CsettingsTabPage::~CsettingsTabPage()
{
    delete ui;
}

void CsettingsTabPage::SetHeader_xUdDataTableWidget()
{
    QTableWidget *table = ui->xUdDataTableWidget;
    table->setColumnCount(kColumns);
    table->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Участок"), QStringLiteral("Тип \nпровода"),
                                      QStringLiteral("Проводов\nв фазе"), QStringLiteral("Xуд, \nОм/км"), QString()});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    const int widths[kShownColumns] = {10, 0, 90, 80, 80, 90};
    for (int column = 0; column < kShownColumns; ++column) {
        if (column == 1)
            continue;
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        table->setColumnWidth(column, widths[column]);
    }
    for (int column = kShownColumns; column < kColumns; ++column)
        table->setColumnHidden(column, true);
}

QLineEdit *CsettingsTabPage::textBox(const QString &name) const
{
    if (!textBoxNames().contains(name))
        return nullptr;
    return findChild<QLineEdit *>(name);
}

void CsettingsTabPage::clearAllForm()
{
    for (QLineEdit *field : {ui->xSys1TextBox, ui->Xras1TextBox, ui->rSys1TextBox, ui->Rras1TextBox,
                             ui->uLin1TextBox, ui->xReak1TextBox, ui->rZaz1TextBox, ui->xSys2TextBox,
                             ui->Xras2TextBox, ui->rSys2TextBox, ui->Rras2TextBox, ui->uLin2TextBox,
                             ui->xReak2TextBox, ui->rZaz2TextBox, ui->rUdTextBox, ui->currentUPGTextBox,
                             ui->currentSetFusionTextBox})
        field->setText(QStringLiteral("0"));
    ui->currentSetCheckBox->setChecked(false);
    for (QLineEdit *field : {ui->Rras1TextBox, ui->Rras2TextBox, ui->Xras1TextBox, ui->Xras2TextBox})
        field->setEnabled(false);
    for (QLineEdit *field : {ui->L_TextBox, ui->S_TextBox}) {
        field->setText(QStringLiteral("0"));
        field->setEnabled(false);
    }
    ui->CalcWightLoadCheckBox->setChecked(false);
    // No rows either, and none held: an emptied page shows no blank rows of
    // the line it had, and nothing of it reaches a run or an archive row.
    ui->xUdDataTableWidget->clearContents();
    ui->xUdDataTableWidget->setRowCount(0);
    listXud.clear();
    staleSystem[0].clear();
    staleSystem[1].clear();
    keptSystem[0] = keptSystem[1] = SystemValues();
    // A field that kept its "0" (or its text) shows its colour as well.
    showRangeColours();
}

QString CsettingsTabPage::GetTextBox_Text(const QString &name) const
{
    const QLineEdit *field = textBox(name);
    return field ? field->text() : QString();
}

void CsettingsTabPage::SetTextBox_Text(const QString &name, const QString &text)
{
    if (QLineEdit *field = textBox(name))
        field->setText(text);
}

bool CsettingsTabPage::GetChecked(const QString &name) const
{
    if (name == QLatin1String("currentSetCheckBox"))
        return ui->currentSetCheckBox->checkState() != Qt::Unchecked;
    if (name == QLatin1String("CalcWightLoadCheckBox"))
        return ui->CalcWightLoadCheckBox->checkState() != Qt::Unchecked;
    return false;
}

void CsettingsTabPage::SetChecked(const QString &name, bool checked)
{
    if (name == QLatin1String("currentSetCheckBox"))
        ui->currentSetCheckBox->setChecked(checked);
    else if (name == QLatin1String("CalcWightLoadCheckBox"))
        ui->CalcWightLoadCheckBox->setChecked(checked);
}

void CsettingsTabPage::SetTextBoxEnabled(const QString &name, bool enabled)
{
    if (name == QLatin1String("currentUPGTextBox"))
        ui->currentUPGTextBox->setEnabled(enabled);
    else if (name == QLatin1String("currentSetFusionTextBox"))
        ui->currentSetFusionTextBox->setEnabled(enabled);
    else if (name == QLatin1String("currentSetCheckBox"))
        ui->currentSetCheckBox->setEnabled(enabled);
}

void CsettingsTabPage::RefundTextBox(int on, QLineEdit *field, const QString &key)
{
    if (!field)
        return;
    if (on == 0) {
        field->setEnabled(false);
        return;
    }
    field->setEnabled(true);
    // The default whole: the run reads the field's text.
    if (field->text() == QLatin1String("0") || field->text().isEmpty())
        field->setText(Text::exact(mainForm->configurationForm->GetValueInRanges(key, QStringLiteral("def"))));
}

QString CsettingsTabPage::rangeProblem(const QString &key, double value) const
{
    double min = 0, max = 0;
    if (mainForm->configurationForm->rangeOf(key, &min, &max))
        return min <= value && value <= max ? QString() : CconfigurationForm::outOfRangeText(min, max);
    // A field without a range of its own takes any positive value.
    return value > 0 ? QString() : QStringLiteral("Число должно быть больше 0");
}

void CsettingsTabPage::checkValueInRanges(const QString &name, double content, QLineEdit *le)
{
    if (mainForm->configuration->ranges) {
        const QString problem = rangeProblem(name, content);
        if (le) {
            rangeWarnings.left(le, problem);
            le->setStyleSheet(problem.isEmpty() ? kBlack : kRed);
        } else if (!problem.isEmpty()) {
            CUi::warning(this, QStringLiteral("Внимание"), problem);
        }
    }
    mainForm->logger->InfoIfOn(QStringLiteral("Главная форма: Установлено в компоненте: ") + name
                               + QStringLiteral(", значение: ") + Text::num(content));
}

void CsettingsTabPage::showRangeColour(QLineEdit *field, const QString &key)
{
    if (!mainForm->configuration->ranges)
        return;
    // An empty field holds no value yet: it is being typed into, and
    // leaving it puts "0" in; a lone separator holds none either.
    const TypedNumber::Reading typed = TypedNumber::read(field->text(), TypedNumber::Rule());
    RangeColour::show(field, field->isEnabled() && typed.ok && !rangeProblem(key, typed.value).isEmpty(),
                      field == visited);
}

void CsettingsTabPage::showRangeColours()
{
    for (const NumericField &f : kNumericFields)
        if (*f.key)
            showRangeColour(textBox(QLatin1String(f.name)), QLatin1String(f.key));
}

bool CsettingsTabPage::runReads(const QLineEdit *field) const
{
    // A closed field is one the scheme (or the given current) does not use;
    // the span counts only while its load is asked; "currentUPGTextBox" is
    // offered nowhere.
    const bool span = field == ui->L_TextBox || field == ui->S_TextBox;
    return field != ui->currentUPGTextBox && field->isEnabled()
           && !(span && !ui->CalcWightLoadCheckBox->isChecked());
}

bool CsettingsTabPage::fieldsInRange()
{
    if (!mainForm->configuration->ranges)
        return true;
    for (const NumericField &f : kNumericFields) {
        QLineEdit *field = textBox(QLatin1String(f.name));
        // A field without a key is checked nowhere.
        if (!*f.key || !runReads(field))
            continue;
        const QString problem = rangeProblem(QLatin1String(f.key), Text::toDouble(field->text()));
        if (problem.isEmpty())
            continue;
        mainForm->SetControl(3);
        // Said now: leaving the field with this value says nothing more.
        rangeWarnings.told(field);
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("Поле \"%1\": %2").arg(TypedField::labelOf(field), problem));
        field->setStyleSheet(kRed);
        focusingRefused = true;
        field->setFocus(Qt::OtherFocusReason);
        focusingRefused = false;
        field->selectAll();
        return false;
    }
    return true;
}

namespace {

// How the page reads a field the run reads: a number not below zero. What
// more a value needs (above zero, within its range) the ranges say while
// they are checked; the fields open with 0.
const TypedNumber::Rule kReadRule = TypedNumber::rule(TypedNumber::Sign::NotNegative);

} // namespace

bool CsettingsTabPage::fieldsReadable()
{
    for (const NumericField &f : kNumericFields) {
        QLineEdit *field = textBox(QLatin1String(f.name));
        if (!runReads(field))
            continue;
        if (TypedNumber::read(field->text(), kReadRule).ok)
            continue;
        mainForm->SetControl(3);
        focusingRefused = true;
        TypedField::take(this, field, kReadRule, nullptr);
        focusingRefused = false;
        return false;
    }
    return true;
}

bool CsettingsTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        const NumericField *f = numericField(watched);
        if (f && *f->key)
            showRangeColour(static_cast<QLineEdit *>(watched), QLatin1String(f->key));
        return QWidget::eventFilter(watched, event);
    }
    const bool focus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // An open menu or another window takes the focus only for a while: the
    // user has neither left the field nor come into it, and its range
    // warning would come again when the user really leaves it.
    const Qt::FocusReason reason = focus ? static_cast<QFocusEvent *>(event)->reason() : Qt::OtherFocusReason;
    const bool visit =
        focus && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !focusingRefused;
    const NumericField *f = visit ? numericField(watched) : nullptr;
    if (!f)
        return QWidget::eventFilter(watched, event);
    auto *field = static_cast<QLineEdit *>(watched);

    if (event->type() == QEvent::FocusIn)
        visited = field;
    else
        visited = nullptr;
    if (event->type() == QEvent::FocusIn && f->emptiesZero) {
        if (field->text() == QLatin1String("0"))
            field->clear();
    } else if (event->type() == QEvent::FocusOut) {
        if (field->text().isEmpty())
            field->setText(QStringLiteral("0"));
        // A lone separator is no value outside a range: the press says what
        // it is, once.
        const TypedNumber::Reading typed = TypedNumber::read(field->text(), TypedNumber::Rule());
        if (*f->key && typed.ok)
            checkValueInRanges(QLatin1String(f->key), typed.value, field);
    }
    return QWidget::eventFilter(watched, event);
}

void CsettingsTabPage::dropComputedSystem(int bus)
{
    const bool first = bus == 1;
    // Shown as on a new calculation: 0, nothing computed.
    (first ? ui->Rras1TextBox : ui->Rras2TextBox)->setText(QStringLiteral("0"));
    (first ? ui->Xras1TextBox : ui->Xras2TextBox)->setText(QStringLiteral("0"));
    mainForm->raschet.dropTransformer(bus);
    staleSystem[bus - 1].clear();
    keptSystem[bus - 1] = SystemValues();
}

void CsettingsTabPage::on_currentSetCheckBox_stateChanged(int state)
{
    const bool given = state != Qt::Unchecked;
    ui->currentSetFusionTextBox->setEnabled(given);
    ui->currentUPGTextBox->setEnabled(!given);
    enableFeedingFields(!given);
    mainForm->configuration->config.givenCurrentMode = given;
    if (!given) {
        ui->currentUPGTextBox->setEnabled(
            mainForm->schemeSlipTabPage->GetChecked(QStringLiteral("UPGCheckBox")));
        ui->currentSetFusionTextBox->setText(QStringLiteral("0"));
    }
    followScheme();
}

void CsettingsTabPage::on_CalcWightLoadCheckBox_stateChanged(int state)
{
    if (state != Qt::Unchecked) {
        RefundTextBox(1, ui->L_TextBox, QString());
        RefundTextBox(1, ui->S_TextBox, QString());
    } else {
        ui->L_TextBox->setEnabled(false);
        ui->S_TextBox->setEnabled(false);
    }
}

void CsettingsTabPage::openCalculator(int bus, QLineEdit *xSys, QLineEdit *rSys, QLineEdit *uLin)
{
    // The calculator starts from the open fields' numbers: one that is no
    // number is said here, not handed on as 0. A closed field is not asked.
    double values[3] = {};
    QLineEdit *const fields[] = {xSys, rSys, uLin};
    for (int i = 0; i < 3; ++i) {
        if (!fields[i]->isEnabled()) {
            values[i] = Text::toDouble(fields[i]->text());
            continue;
        }
        focusingRefused = true;
        const bool taken = TypedField::take(this, fields[i], kReadRule, &values[i]);
        focusingRefused = false;
        if (!taken)
            return;
    }
    CCalcParamSys *calc = mainForm->calcParamSys;
    calc->busNumber = bus;
    // While its answer stands the page shows Хсис 0: the calculator starts
    // from the values it computed the answer from.
    const SystemValues &kept = keptSystem[bus - 1];
    calc->xSys = kept.held ? kept.xSys : values[0];
    calc->rSys = kept.held ? kept.rSys : values[1];
    calc->heldUSys = kept.held ? kept.uSys : 0;
    calc->uPl = values[2];
    calc->clear();
    calc->show();
}

void CsettingsTabPage::on_CalcTransButton1_clicked()
{
    openCalculator(1, ui->xSys1TextBox, ui->rSys1TextBox, ui->uLin1TextBox);
}

void CsettingsTabPage::on_CalcTransButton2_clicked()
{
    openCalculator(2, ui->xSys2TextBox, ui->rSys2TextBox, ui->uLin2TextBox);
}

void CsettingsTabPage::SetParamSys(int bus, double R, double X, double U)
{
    const bool first = bus == 1;
    // Direct current: the rectifier takes no resistance from the calculator.
    if (mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox"))
        == QStringLiteral("Переменный ток")) {
        (first ? ui->Rras1TextBox : ui->Rras2TextBox)->setText(Text::num(R));
        (first ? ui->rSys1TextBox : ui->rSys2TextBox)->setText(QStringLiteral("0"));
    }
    (first ? ui->Xras1TextBox : ui->Xras2TextBox)->setText(Text::num(X));
    // The melting voltage is the user's, typed here or in the calculator:
    // it comes back whole, not cut to six digits.
    (first ? ui->uLin1TextBox : ui->uLin2TextBox)->setText(Text::exact(U));
    (first ? ui->xSys1TextBox : ui->xSys2TextBox)->setText(QStringLiteral("0"));
    // Computed from the transformer the calculator has just taken as stored.
    staleSystem[bus - 1].clear();
}

void CsettingsTabPage::keepSystemValues(int bus, const SystemValues &values)
{
    keptSystem[bus == 1 ? 0 : 1] = values;
}

void CsettingsTabPage::setSchemeLabel()
{
    ui->label28->setText(schemeCaption.isEmpty() ? QStringLiteral("Схема: не выбрана")
                                                 : QStringLiteral("Схема: ") + schemeCaption);
}

void CsettingsTabPage::updateChange()
{
    setSchemeLabel();
    listXud.clear();
    // A line whose marks are not found must not keep the previous line's
    // class: the scheme page would offer the wrong types.
    mainForm->lineWireClass.clear();

    QTableWidget *table = ui->xUdDataTableWidget;
    table->clearContents();
    table->setRowCount(0);
    heldLineState.clear();
    if (chosenLineId() != 0)
        LineState::read(chosenLineId(), &heldLineState);

    // The segments with their wire types (a user type by the rule of
    // WireTypeId, $2 its offset) and the types' marks, in one read.
    pg_result *segments = nullptr;
    const int count = DataBase.Read(
        QStringLiteral("SELECT s.l_s_id, s.name, s.l_id, s.length, s.p_count, s.t_w_id, "
                       "w.t_w_id IS NOT NULL OR u.t_w_id IS NOT NULL, coalesce(w.t_w_id, u.t_w_id), "
                       "coalesce(w.name, u.name), coalesce(w.mk_w_id, u.mk_w_id), coalesce(w.SAl, u.SAl), "
                       "coalesce(w.Sst, u.Sst), coalesce(w.mAl, u.mAl), coalesce(w.mst, u.mst), "
                       "coalesce(w.dpr, u.dpr), coalesce(w.r20, u.r20), coalesce(w.b, u.b), coalesce(w.dst, u.dst), "
                       "coalesce(w.maxTempInLongTime, u.maxTempInLongTime), m.mk_w_id IS NOT NULL, m.c_w_id "
                       "FROM LINESEGMENT s "
                       "LEFT JOIN TYPEWIRES w ON s.t_w_id < $2 AND w.t_w_id = s.t_w_id "
                       "LEFT JOIN TYPEWIRES_USER u ON s.t_w_id >= $2 AND u.t_w_id = s.t_w_id - $2 "
                       "LEFT JOIN MARKWIRES m ON m.mk_w_id = coalesce(w.mk_w_id, u.mk_w_id, 0) "
                       "WHERE s.l_id = $1 ORDER BY s.l_s_id"),
        {QString::number(chosenLineId()), QString::number(WireTypeId::kUserOffset)}, segments);
    if (count > 0)
        table->setRowCount(count);
    for (int t = 0; t < count; ++t) {
        txUdDataTableWidgetData row;
        int c = 0;
        row.l_s_id = CDataBase::CellInt(segments, t, c++);
        row.name = CDataBase::Cell(segments, t, c++);
        row.l_id = CDataBase::CellInt(segments, t, c++);
        row.length = CDataBase::CellDouble(segments, t, c++);
        row.p_count = int(CDataBase::Cell(segments, t, c++).toUInt());
        row.t_w_id = CDataBase::CellInt(segments, t, c++);
        row.xud = 0;

        table->setItem(t, 0, new QTableWidgetItem(QString::number(t + 1)));
        table->setItem(t, 1, new QTableWidgetItem(row.name));
        table->setItem(t, 3, centred(QString::number(row.p_count)));
        table->setItem(t, 4, centred(QStringLiteral("0")));
        auto *button = new QPushButton(QStringLiteral("Рассчитать"));
        button->setObjectName(QString::number(t));
        button->setFixedWidth(90);
        connect(button, &QPushButton::clicked, this, &CsettingsTabPage::Calc_Button_cellClicked);
        table->setCellWidget(t, 5, button);

        if (CDataBase::BoolToInt(CDataBase::Cell(segments, t, c++))) {
            row.typeId = CDataBase::CellInt(segments, t, c++);
            row.wireName = CDataBase::Cell(segments, t, c++);
            row.mk_w_id = CDataBase::CellInt(segments, t, c++);
            for (double *v : {&row.SAl, &row.Sst, &row.mAl, &row.mst, &row.dpr, &row.r20, &row.b, &row.dst,
                              &row.maxTempInLongTime})
                *v = CDataBase::CellDouble(segments, t, c++);
            table->setItem(t, 2, centred(row.wireName));
            row.wireKnown = true;
        } else {
            // A type no catalogue holds: told as page 1 tells it (the run
            // refuses the line, its X_уд stays 0).
            QTableWidgetItem *wire = centred(StoredChoice::missing(row.t_w_id));
            wire->setToolTip(Text::toolTip(wire->text())); // the narrow column cuts it short
            table->setItem(t, 2, wire);
            c += 12;
        }
        // A segment without a mark keeps the class of the segments before it.
        if (CDataBase::BoolToInt(CDataBase::Cell(segments, t, c++)))
            mainForm->lineWireClass = CDataBase::Cell(segments, t, c);

        CConfiguration *conf = mainForm->configuration;
        if (mainForm->lineWireClass == QLatin1String("4") && conf->loadTROSWIRE_Info(row.t_w_id) > 0
            && !conf->troswireList.isEmpty()) {
            const tTROSWIRE &tros = conf->troswireList.first();
            row.trosId = tros.id;
            row.trosTypeId = tros.t_w_id;
            row.I = tros.I;
            row.X = tros.X;
            row.R = tros.R;
            row.trosMode = 2;
        }
        listXud.append(row);
    }
    CDataBase::Clear(segments);

    // A change of the segments keeps the reactances of the chosen scheme:
    // a run must not take X_уд 0 after a cell edit.
    followTower();
}

void CsettingsTabPage::followTower()
{
    if (!mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty())
        recomputeXud(mainForm->raschet.NameScheme, 0);
}

void CsettingsTabPage::followTransformer(int bus, bool deleted, const QString &told)
{
    tRaschet &raschet = mainForm->raschet;
    if (staleSystem[bus - 1].isEmpty())
        staleRow[bus - 1] = raschet.transformerRow(bus);
    // Xрасч and Rрасч stay as computed: only the calculator, with the values
    // the user gave it, computes them anew. Until then no run takes them.
    if (deleted || !CConfiguration::readTransformator(raschet.transformer(bus).id, &raschet.transformer(bus),
                                                      &raschet.transformerRow(bus)))
        raschet.dropTransformer(bus);
    staleSystem[bus - 1] = told;
}

QString CsettingsTabPage::computedFrom(int bus) const
{
    return staleSystem[bus - 1].isEmpty() ? mainForm->raschet.transformerRow(bus) : staleRow[bus - 1];
}

QStringList CsettingsTabPage::staleSystems() const
{
    // A substation whose Хсис is closed feeds nothing in this run (the
    // scheme, a given current): its values are not read, and neither its
    // calculator nor its fields would be open to put them right.
    QStringList out;
    if (!staleSystem[0].isEmpty() && ui->xSys1TextBox->isEnabled())
        out << staleSystem[0];
    if (!staleSystem[1].isEmpty() && ui->xSys2TextBox->isEnabled())
        out << staleSystem[1];
    return out;
}

void CsettingsTabPage::Calc_Button_cellClicked()
{
    const QObject *button = sender();
    if (!button)
        return;
    bool ok = false;
    const int row = button->objectName().toInt(&ok);
    if (!ok || row < 0 || row >= listXud.size())
        return;
    const txUdDataTableWidgetData &r = listXud.at(row);
    mainForm->raschet.dpr = r.dpr;
    mainForm->raschet.Xud = r.xud;
    mainForm->raschet.p_count = r.p_count;
    mainForm->xydForm->rowIndex = row;
    mainForm->xydForm->show();
}

void CsettingsTabPage::Set_xud(int row)
{
    if (row < 0 || row >= listXud.size())
        return;
    listXud[row].xud = mainForm->raschet.Xud;
    const QString text = xudText(listXud.at(row).xud);
    ui->xUdDataTableWidget->setItem(row, 4, centred(text));
    mainForm->logger->DebugIfOn(QStringLiteral("Главная форма: Расчитаное значение Худ: ") + text);
}

void CsettingsTabPage::SwitchTextBox(int xSys1, int rSys1, int uLin1, int xReak1, int rZaz1, int xSys2, int rSys2,
                                     int uLin2, int xReak2, int rZaz2, int rUd, int table)
{
    // The given melting current needs none of the feeding network: every
    // field stays closed (what a combined pair opened before included), and
    // the table follows the scheme.
    if (ui->currentSetCheckBox->isChecked()) {
        enableFeedingFields(false);
        showTable(table != 0);
        return;
    }
    RefundTextBox(xSys1, ui->xSys1TextBox, QStringLiteral("xSys1"));
    RefundTextBox(xSys2, ui->xSys2TextBox, QStringLiteral("xSys2"));
    RefundTextBox(rSys1, ui->rSys1TextBox, QStringLiteral("rSys1"));
    RefundTextBox(rSys2, ui->rSys2TextBox, QStringLiteral("rSys2"));
    RefundTextBox(uLin1, ui->uLin1TextBox, QStringLiteral("uLin1"));
    RefundTextBox(uLin2, ui->uLin2TextBox, QStringLiteral("uLin2"));
    RefundTextBox(xReak1, ui->xReak1TextBox, QStringLiteral("xReak1"));
    RefundTextBox(xReak2, ui->xReak2TextBox, QStringLiteral("xReak2"));
    RefundTextBox(rZaz1, ui->rZaz1TextBox, QStringLiteral("rZaz1"));
    RefundTextBox(rZaz2, ui->rZaz2TextBox, QStringLiteral("rZaz2"));
    RefundTextBox(rUd, ui->rUdTextBox, QStringLiteral("rUd"));
    showTable(table != 0);
}

void CsettingsTabPage::enableFeedingFields(bool enabled)
{
    for (QLineEdit *field : {ui->xSys1TextBox, ui->xSys2TextBox, ui->rSys1TextBox, ui->rSys2TextBox,
                             ui->uLin1TextBox, ui->uLin2TextBox, ui->xReak1TextBox, ui->xReak2TextBox,
                             ui->rZaz1TextBox, ui->rZaz2TextBox, ui->rUdTextBox})
        field->setEnabled(enabled);
}

void CsettingsTabPage::showTable(bool shown)
{
    ui->xUdDataTableWidget->setVisible(shown);
    // A hidden table leaves the page's spare height below the fields.
    ui->verticalLayout->setStretchFactor(ui->groupBox_5, shown ? 1 : 0);
}

void CsettingsTabPage::SetSwitchTextBox(const QString &code, int pass)
{
    for (const SwitchRow &row : switchTable()) {
        if (!row.codes.contains(code))
            continue;
        const int *f = row.flags;
        SwitchTextBox(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]);
    }

    if (isCombo(code)) {
        // A combined melting also needs what either of its two schemes
        // needs; these open also under a given melting current.
        const QString first = mainForm->raschet.scheme1.name;
        const QString second = mainForm->raschet.scheme2.name;
        const auto either = [&](std::initializer_list<const char *> codes) {
            for (const char *c : codes)
                if (first == QLatin1String(c) || second == QLatin1String(c))
                    return true;
            return false;
        };
        if (either({"c2FKz", "cF_ZY", "cF_ZD"})) {
            RefundTextBox(1, ui->rSys1TextBox, QStringLiteral("rSys1"));
            showTable(true);
        } else {
            RefundTextBox(1, ui->xReak1TextBox, QStringLiteral("xReak1"));
        }
        if (either({"cF_ZY", "cF_ZD"})) {
            RefundTextBox(1, ui->rZaz1TextBox, QStringLiteral("rZaz1"));
            RefundTextBox(1, ui->rZaz2TextBox, QStringLiteral("rZaz2"));
            RefundTextBox(1, ui->rUdTextBox, QStringLiteral("rUd"));
        }
        if (either({"cF_F11", "cF_F22", "cF_2F11", "cF_2F22"})) {
            RefundTextBox(1, ui->xSys2TextBox, QStringLiteral("xSys2"));
            RefundTextBox(1, ui->uLin2TextBox, QStringLiteral("uLin2"));
            RefundTextBox(1, ui->xReak2TextBox, QStringLiteral("xReak2"));
        }
    }

    setSchemeLabel();
    recomputeXud(code, pass);
    ui->CalcTransButton2->setEnabled(ui->xSys2TextBox->isEnabled());
}

void CsettingsTabPage::followScheme()
{
    if (mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty())
        noSchemeLayout();
    else
        SetSwitchTextBox(mainForm->raschet.NameScheme, 0);
}

void CsettingsTabPage::showNoScheme()
{
    schemeCaption.clear();
    noSchemeLayout();
}

void CsettingsTabPage::noSchemeLayout()
{
    // As the page comes up: the texts stay, no default is put in.
    enableFeedingFields(!ui->currentSetCheckBox->isChecked());
    showTable(true);
    setSchemeLabel();
    ui->CalcTransButton2->setEnabled(ui->xSys2TextBox->isEnabled());
}

void CsettingsTabPage::recomputeXud(const QString &code, int pass)
{
    const tRaschet &r = mainForm->raschet;
    TPG tpg;
    tpg.classU = CRasPG::classUByKey(QStringLiteral("U") + r.lineVoltage);
    tpg.kind = CRasPG::schemeByKey(isCombo(code) ? (pass == 0 ? r.scheme1.name : r.scheme2.name) : r.NameScheme);
    for (int i = 0; i < listXud.size(); ++i) {
        txUdDataTableWidgetData &row = listXud[i];
        // Each row starts from 0: a row the formula cannot take (no diameter)
        // must not show the row above's value.
        double x = 0;
        CRasPG::Ras_Xud(tpg, r.Opora.ab, r.Opora.bc, r.Opora.ca, kReturnDepth, row.dpr, &x, row.p_count);
        row.xud = x;
        ui->xUdDataTableWidget->setItem(i, 4, centred(xudText(x)));
    }
}

void CsettingsTabPage::LoadArchiveTask()
{
    tRaschet &raschet = mainForm->raschet;
    if (raschet.task_id == 0)
        return;
    updateChange();
    tTask row;
    if (!ArchiveTask::read(raschet.task_id, &row))
        return;

    const bool given = row.currentFusion > 0;
    ui->currentSetCheckBox->setChecked(given);
    // The values as the user typed them (the row keeps them whole): a
    // repeat runs with them, not with six of their digits.
    ui->currentSetFusionTextBox->setText(given ? Text::exact(row.currentFusion) : QStringLiteral("0"));

    const std::pair<QLineEdit *, double> fields[] = {
        {ui->xSys1TextBox, row.Xsys1},  {ui->xSys2TextBox, row.Xsys2},  {ui->rSys1TextBox, row.Rsys1},
        {ui->rSys2TextBox, row.Rsys2},  {ui->rZaz1TextBox, row.Rzaz1},  {ui->rZaz2TextBox, row.Rzaz2},
        {ui->rUdTextBox, row.Rzem},     {ui->uLin1TextBox, row.Upg1},   {ui->uLin2TextBox, row.Upg2},
        {ui->xReak1TextBox, row.Xpeak1}, {ui->xReak2TextBox, row.Xpeak2}, {ui->currentUPGTextBox, row.i_pt}};
    for (const auto &[field, value] : fields)
        field->setText(Text::exact(value));

    setArchivedXud(row.Xyd);

    const auto restoreSystem = [this](const QString &text, int *uclass, tTYPE_Transformator *trans, QLineEdit *xras,
                                      QLineEdit *rras, int bus) {
        const ArchiveRow::ArchivedParamSys p = ArchiveRow::paramSys(text);
        if (p.uclass)
            *uclass = *p.uclass;
        if (p.transId)
            trans->id = *p.transId;
        if (p.xras) {
            // The archived calculation's values, no longer those told stale;
            // the row keeps no system values they were computed from.
            xras->setText(*p.xras);
            staleSystem[bus - 1].clear();
            keptSystem[bus - 1] = SystemValues();
        }
        if (p.rras)
            rras->setText(*p.rras);
    };
    restoreSystem(row.ParamSys1, &raschet.Uclass1, &raschet.Trans1, ui->Xras1TextBox, ui->Rras1TextBox, 1);
    restoreSystem(row.ParamSys2, &raschet.Uclass2, &raschet.Trans2, ui->Xras2TextBox, ui->Rras2TextBox, 2);

    CConfiguration *conf = mainForm->configuration;
    conf->loadTransformator();
    raschet.Trans1 = conf->transformatorById(raschet.Trans1.id, &raschet.Trans1Row);
    raschet.Trans2 = conf->transformatorById(raschet.Trans2.id, &raschet.Trans2Row);
}

void CsettingsTabPage::setArchivedXud(const QString &xyd)
{
    const QList<std::optional<double>> values = ArchiveRow::xydValues(xyd);
    for (int k = 0; k < values.size() && k < listXud.size(); ++k) {
        if (!values.at(k))
            continue;
        listXud[k].xud = *values.at(k);
        ui->xUdDataTableWidget->setItem(k, 4, centred(xudText(listXud.at(k).xud)));
    }
}
