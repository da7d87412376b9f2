#include "database/cconfigurationform.h"
#include "ui_cconfigurationform.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "engine/engineconst.h"
#include "shell/mainwindow.h"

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

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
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

bool CconfigurationForm::refusedByRange(const QString &key, double value, QWidget *over)
{
    const tRange *r = findRange(key);
    if (!r || (r->minZnach <= value && value <= r->maxZnach))
        return false;
    warnOutOfRange(over, *r);
    return true;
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

void CconfigurationForm::showEvent(QShowEvent *event)
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadConfiguration();
    ui->presisionTextBox->setText(Text::num(conf->config.presision));
    ui->maxTimeTextBox->setText(Text::num(conf->config.maxTime));
    ui->nominTimeTextBox->setText(Text::num(conf->config.nominTime));
    ui->maxInTimeTextBox->setText(Text::num(conf->config.maxInTime));
    ui->maxInRepitTextBox->setText(Text::num(conf->config.maxInRepit));
    ui->archiveDayTextBox->setText(QString::number(conf->archiveday));

    ui->rangesCheckBox->setChecked(conf->ranges);
    ui->backupDbCheckBox->setChecked(conf->backupDB);
    ui->logCheckBox->setChecked(conf->log);
    ui->openXlsCheckBox->setChecked(conf->openXls);
    ui->checkComment->setChecked(conf->createComment);
    ui->ValueOfDefaultCheckBox->setChecked(mainForm->valueOfDefault);

    // Any other stored value leaves the buttons as they were.
    if (conf->saveOnExit == 0)
        ui->radioButton1->setChecked(true);
    else if (conf->saveOnExit == 1)
        ui->radioButton2->setChecked(true);
    else if (conf->saveOnExit == 2)
        ui->radioButton3->setChecked(true);

    ui->pushButton->setEnabled(User.IsSysEdit != 0);
    QWidget::showEvent(event);
}

// A typed number, with a decimal comma allowed; anything else is refused
// here, before the row is touched.
bool CconfigurationForm::readNumber(QLineEdit *field, const QString &name, double *value)
{
    bool ok = false;
    *value = Text::toDouble(field->text(), &ok);
    if (ok)
        return true;
    CUi::warning(this, QStringLiteral("Внимание"),
                 QStringLiteral("В поле \"%1\" должно быть число").arg(name));
    field->setFocus();
    return false;
}

void CconfigurationForm::on_pushButton_clicked()
{
    if (!User.IsSysEdit)
        return;

    double presision = 0, maxTime = 0, nominTime = 0, maxInTime = 0;
    if (!readNumber(ui->presisionTextBox, QStringLiteral("Точность расчета, мин"), &presision)
        || !readNumber(ui->maxTimeTextBox, QStringLiteral("Максимальная длительность плавки, мин"), &maxTime)
        || !readNumber(ui->nominTimeTextBox, QStringLiteral("Номинальное время плавки, мин"), &nominTime)
        || !readNumber(ui->maxInTimeTextBox, QStringLiteral("В длительном режиме, °С"), &maxInTime))
        return;
    bool ok = false;
    const int archiveday = Text::toInt(ui->archiveDayTextBox->text(), &ok);
    if (!ok) {
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Срок хранения, дней\" должно быть целое число"));
        ui->archiveDayTextBox->setFocus();
        return;
    }
    // The time step drives every melting loop: zero or less would never end,
    // and a tiny step or a huge time would take a run longer than anyone waits.
    auto refuse = [this](QLineEdit *field, const QString &text) {
        CUi::warning(this, QStringLiteral("Внимание"), text);
        field->setFocus();
    };
    if (presision <= 0)
        return refuse(ui->presisionTextBox, QStringLiteral("Точность расчета должна быть больше 0"));
    if (presision < EngineConst::kMinTimeStep)
        return refuse(ui->presisionTextBox, QStringLiteral("Точность расчета должна быть не меньше %1 мин")
                                                .arg(Text::num(EngineConst::kMinTimeStep)));
    if (maxTime <= 0)
        return refuse(ui->maxTimeTextBox, QStringLiteral("Максимальная длительность плавки должна быть больше 0"));
    if (maxTime > EngineConst::kMaxMeltingTime)
        return refuse(ui->maxTimeTextBox, QStringLiteral("Максимальная длительность плавки должна быть не больше %1 мин")
                                              .arg(Text::num(EngineConst::kMaxMeltingTime)));

    int saveOnExit = 2;
    if (ui->radioButton2->isChecked())
        saveOnExit = 1;
    else if (ui->radioButton1->isChecked())
        saveOnExit = 0;

    const QStringList params = {
        Text::normalized(ui->presisionTextBox->text()),
        Text::normalized(ui->maxTimeTextBox->text()),
        Text::normalized(ui->nominTimeTextBox->text()),
        Text::normalized(ui->maxInTimeTextBox->text()),
        flag(ui->rangesCheckBox->isChecked()),
        flag(ui->backupDbCheckBox->isChecked()),
        flag(ui->logCheckBox->isChecked()),
        QString::number(archiveday),
        flag(ui->openXlsCheckBox->isChecked()),
        flag(ui->checkComment->isChecked()),
        QString::number(saveOnExit),
        flag(ui->ValueOfDefaultCheckBox->isChecked()),
    };
    // maxInRepit has a hidden box that nobody can change: the column keeps
    // its stored value instead of the six digits the box shows.
    QString err;
    const int changed = DataBase.Change(
        QStringLiteral("UPDATE CONFIG SET presision = $1, maxTime = $2, nominTime = $3, maxInTime = $4, "
                       "fullResult = 0, ranges = $5, backupDB = $6, backupLog = 0, log = $7, "
                       "autocrash = 0, archiveday = $8, openXls = $9, createComment = $10, saveOnExit = $11, "
                       "checkUpdate = 0, periodUpdate = 3650, valueOfDefault = $12 WHERE id = 0"),
        params, err);
    if (changed < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        return;
    }
    // The settings are that one row: deleted meanwhile, there is nothing to
    // keep them in, nor to read back.
    if (changed == 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        hide();
        return;
    }

    CConfiguration *conf = mainForm->configuration;
    conf->loadRanges();
    conf->loadConfiguration();
    hide();
}

void CconfigurationForm::on_pushButton_2_clicked()
{
    hide();
}
