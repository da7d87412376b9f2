#include "database/cconfigurationform.h"
#include "ui_cconfigurationform.h"

#include "common/cui.h"
#include "common/typedfield.h"
#include "common/textutil.h"
#include "common/rangecolour.h"
#include "common/rangewarnings.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/openedrowtold.h"
#include "engine/engineconst.h"
#include "shell/mainwindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

const tRange *findRange(const QString &key)
{
    if (!mainForm || !mainForm->configuration)
        return nullptr;
    // The first row with the key counts when several carry it.
    for (const tRange &r : mainForm->configuration->rangesList)
        if (r.sname == key)
            return &r;
    return nullptr;
}

} // namespace

CconfigurationForm::CconfigurationForm(QWidget *parent) : QWidget(parent), ui(new Ui::CconfigurationForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->label_8->hide();
    ui->maxInRepitTextBox->hide();
    // "экране при выходе из программы" continues the group's title; under
    // the title it would sit below the frame's top line, which then cuts the
    // caption in two. It goes on the title's line instead.
    ui->verticalLayout_6->removeWidget(ui->label_7);
    ui->groupBox_5->installEventFilter(this);
}

void CconfigurationForm::placeTitleContinuation()
{
    QStyleOptionGroupBox option;
    option.initFrom(ui->groupBox_5);
    option.text = ui->groupBox_5->title();
    option.textAlignment = ui->groupBox_5->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        ui->groupBox_5->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, ui->groupBox_5);
    // The style draws the title a few pixels into its rectangle; one blank
    // parts the two halves.
    const QFontMetrics metrics = ui->groupBox_5->fontMetrics();
    const int end = title.left() + 3 + metrics.horizontalAdvance(ui->groupBox_5->title().trimmed())
                    + metrics.horizontalAdvance(QLatin1Char(' '));
    ui->label_7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->label_7->setContentsMargins(0, 0, 0, 0);
    ui->label_7->setIndent(0);
    ui->label_7->setGeometry(end, title.top(), ui->label_7->sizeHint().width(), title.height());
}

CconfigurationForm::~CconfigurationForm()
{
    delete ui;
}

bool CconfigurationForm::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == ui->groupBox_5
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange))
        placeTitleContinuation();
    return QWidget::eventFilter(obj, event);
}

namespace {

void warnOutOfRange(QWidget *over, const tRange &r)
{
    CUi::warning(over, QStringLiteral("Внимание"), CconfigurationForm::outOfRangeText(r.minZnach, r.maxZnach));
}

} // namespace

QString CconfigurationForm::outOfRangeText(double min, double max)
{
    return QStringLiteral("Число не входит в диапазон допустимых значений: от ") + Text::num(min)
           + QStringLiteral(" до ") + Text::num(max);
}

bool CconfigurationForm::rangeOf(const QString &key, double *min, double *max) const
{
    const tRange *r = findRange(key);
    if (!r)
        return false;
    *min = r->minZnach;
    *max = r->maxZnach;
    return true;
}

TypedNumber::Rule CconfigurationForm::ranged(TypedNumber::Rule rule, const QString &key) const
{
    return mainForm->configuration->ranges ? bounded(rule, key) : rule;
}

TypedNumber::Rule CconfigurationForm::bounded(TypedNumber::Rule rule, const QString &key) const
{
    if (const tRange *r = findRange(key))
        rule.range = TypedNumber::Rule::Range{r->minZnach, r->maxZnach};
    return rule;
}

bool CconfigurationForm::checkValueInRanges(QString key, double value, QLineEdit *field, QWidget *over)
{
    const tRange *r = findRange(key);
    if (!r)
        return false;
    if (!mainForm->configuration->ranges)
        return true;
    if (r->minZnach > value || value > r->maxZnach) {
        warnOutOfRange(over ? over : this, *r);
        if (field)
            field->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    } else if (field) {
        field->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    }
    return true;
}

bool CconfigurationForm::checkValueInRanges(const QString &key, double value, QLineEdit *field,
                                            RangeWarnings &warnings)
{
    const tRange *r = findRange(key);
    if (!r)
        return false;
    if (!mainForm->configuration->ranges)
        return true;
    const bool outside = r->minZnach > value || value > r->maxZnach;
    warnings.left(field, outside ? outOfRangeText(r->minZnach, r->maxZnach) : QString());
    field->setStyleSheet(outside ? RangeColour::outsideStyle() : RangeColour::insideStyle());
    return true;
}

double CconfigurationForm::GetValueInRanges(QString key, QString which)
{
    const tRange *r = findRange(key);
    if (!r)
        return 0;
    if (which == QLatin1String("def"))
        return r->defaultZnach;
    if (which == QLatin1String("min"))
        return r->minZnach;
    if (which == QLatin1String("max"))
        return r->maxZnach;
    return 0;
}

namespace {

// The columns the window shows, in the order of fields(); no other column of
// the row is ever written.
const QStringList &shownColumns()
{
    static const QStringList columns = {QStringLiteral("presision"),     QStringLiteral("maxTime"),
                                        QStringLiteral("nominTime"),     QStringLiteral("maxInTime"),
                                        QStringLiteral("archiveday"),    QStringLiteral("ranges"),
                                        QStringLiteral("backupDB"),      QStringLiteral("backupLog"),
                                        QStringLiteral("log"),           QStringLiteral("openXls"),
                                        QStringLiteral("createComment"), QStringLiteral("saveOnExit"),
                                        QStringLiteral("valueOfDefault")};
    return columns;
}

enum Field { Presision, MaxTime, NominTime, MaxInTime, ArchiveDay, FirstFlag, SaveOnExit = 11, ValueOfDefault };

} // namespace

void CconfigurationForm::setVisible(bool visible)
{
    if (visible && !isVisible() && !fill())
        return;
    QWidget::setVisible(visible);
}

QStringList CconfigurationForm::fields() const
{
    QString saveOnExit;
    if (ui->radioButton1->isChecked())
        saveOnExit = QStringLiteral("0");
    else if (ui->radioButton2->isChecked())
        saveOnExit = QStringLiteral("1");
    else if (ui->radioButton3->isChecked())
        saveOnExit = QStringLiteral("2");
    using OpenedRow::ticked;
    return {ui->presisionTextBox->text(),
            ui->maxTimeTextBox->text(),
            ui->nominTimeTextBox->text(),
            ui->maxInTimeTextBox->text(),
            ui->archiveDayTextBox->text(),
            ticked(ui->rangesCheckBox->isChecked()),
            ticked(ui->backupDbCheckBox->isChecked()),
            ticked(ui->backup_LogCheckBox->isChecked()),
            ticked(ui->logCheckBox->isChecked()),
            ticked(ui->openXlsCheckBox->isChecked()),
            ticked(ui->checkComment->isChecked()),
            saveOnExit,
            ticked(ui->ValueOfDefaultCheckBox->isChecked())};
}

bool CconfigurationForm::fill()
{
    QStringList row;
    if (!OpenedRow::read(parentWidget(),
                         QStringLiteral("SELECT %1, maxInRepit FROM CONFIG WHERE id = 0")
                             .arg(shownColumns().join(QStringLiteral(", "))),
                         {}, &row, {}))
        return false;
    // Every digit, and a NULL as an empty field: what a save left alone
    // keeps.
    ui->presisionTextBox->setText(OpenedRow::number(row.at(Presision)));
    ui->maxTimeTextBox->setText(OpenedRow::number(row.at(MaxTime)));
    ui->nominTimeTextBox->setText(OpenedRow::number(row.at(NominTime)));
    ui->maxInTimeTextBox->setText(OpenedRow::number(row.at(MaxInTime)));
    ui->maxInRepitTextBox->setText(OpenedRow::number(row.last()));
    ui->archiveDayTextBox->setText(row.at(ArchiveDay));

    // A flag is on when its column holds 1 (0, NULL and the rest are off).
    QCheckBox *const flags[] = {ui->rangesCheckBox, ui->backupDbCheckBox, ui->backup_LogCheckBox, ui->logCheckBox,
                                ui->openXlsCheckBox, ui->checkComment};
    for (int i = 0; i < 6; ++i)
        flags[i]->setChecked(row.at(FirstFlag + i) == QLatin1String("1"));
    ui->ValueOfDefaultCheckBox->setChecked(row.at(ValueOfDefault) == QLatin1String("1"));

    // Any other stored value selects none of them, whatever the last
    // showing selected: the window shows no choice the row does not hold.
    // An exclusive button is only unchecked with its exclusivity off.
    QRadioButton *const choices[] = {ui->radioButton1, ui->radioButton2, ui->radioButton3};
    for (int i = 0; i < 3; ++i) {
        choices[i]->setAutoExclusive(false);
        choices[i]->setChecked(row.at(SaveOnExit) == QString::number(i));
        choices[i]->setAutoExclusive(true);
    }
    shown = EditedRow(fields());
    return true;
}

void CconfigurationForm::showEvent(QShowEvent *event)
{
    ui->pushButton->setEnabled(User.IsSysEdit != 0);
    QWidget::showEvent(event);
}

void CconfigurationForm::on_pushButton_clicked()
{
    if (!User.IsSysEdit)
        return;
    const QStringList now = fields();
    const auto changed = [this, &now](int field) { return shown.changed(field, now.at(field)); };
    CConfiguration *conf = mainForm->configuration;
    // Nothing changed: nothing written, and nothing to read again: the
    // settings were read as the window opened. The log tells no change.
    if (shown.untouched(now)) {
        hide();
        return;
    }

    // A field left as it was is neither checked nor written. Times and the
    // permissible temperature of a wire are above zero; the time step drives
    // every melting loop (a tiny one, or a huge time, would take a run
    // longer than anyone waits).
    using TypedNumber::Sign;
    const TypedNumber::Rule positive = TypedNumber::rule(Sign::Positive);
    const TypedNumber::Rule days = TypedNumber::rule(Sign::Positive, true);
    double presision = 0, maxTime = 0, nominTime = 0, maxInTime = 0, archiveday = 0;
    const struct
    {
        int field;
        QLineEdit *edit;
        const TypedNumber::Rule &rule;
        double *value;
    } typed[] = {{Presision, ui->presisionTextBox, positive, &presision},
                 {MaxTime, ui->maxTimeTextBox, positive, &maxTime},
                 {NominTime, ui->nominTimeTextBox, positive, &nominTime},
                 {MaxInTime, ui->maxInTimeTextBox, positive, &maxInTime},
                 {ArchiveDay, ui->archiveDayTextBox, days, &archiveday}};
    for (const auto &t : typed)
        if (changed(t.field) && !TypedField::take(this, t.edit, t.rule, t.value))
            return;
    auto refuse = [this](QLineEdit *field, const QString &text) {
        CUi::warning(this, QStringLiteral("Внимание"), text);
        field->setFocus();
    };
    if (changed(Presision) && presision < EngineConst::kMinTimeStep)
        return refuse(ui->presisionTextBox, QStringLiteral("Точность расчета должна быть не меньше %1 мин")
                                                .arg(Text::num(EngineConst::kMinTimeStep)));
    if (changed(MaxTime) && maxTime > EngineConst::kMaxMeltingTime)
        return refuse(ui->maxTimeTextBox, QStringLiteral("Максимальная длительность плавки должна быть не больше %1 мин")
                                              .arg(Text::num(EngineConst::kMaxMeltingTime)));

    // The numbers as they were read, to the last digit; a save without a
    // radio button picked keeps the stored choice.
    QStringList values = now;
    values[Presision] = Text::exact(presision);
    values[MaxTime] = Text::exact(maxTime);
    values[NominTime] = Text::exact(nominTime);
    values[MaxInTime] = Text::exact(maxInTime);
    values[ArchiveDay] = QString::number(qint64(archiveday));
    // Only the settings that were changed (hidden maxInRepit and the columns
    // no control shows never): a colleague's change of another stays.
    const OpenedRow::Update u =
        OpenedRow::changedOnly(shown, QStringLiteral("CONFIG"), QStringLiteral("id"), QStringLiteral("0"),
                               shownColumns(), now, values);
    QString err;
    const int rows = DataBase.Change(u.sql, u.params, err);
    if (rows < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        return;
    }
    // The settings are that one row: deleted meanwhile, there is nothing to
    // keep them in, nor to read back.
    if (rows == 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        hide();
        return;
    }

    conf->loadRanges();
    conf->loadConfiguration();
    hide();
}

void CconfigurationForm::on_pushButton_2_clicked()
{
    hide();
}
