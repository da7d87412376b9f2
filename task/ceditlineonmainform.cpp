#include "task/ceditlineonmainform.h"
#include "ui_ceditlineonmainform.h"

#include "common/cui.h"
#include "common/rangecolour.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "database/openedrowtold.h"
#include "network/networkedit.h"
#include "shell/mainwindow.h"
#include "task/CEdit_Bg.h"
#include "task/cangleform.h"
#include "task/cnewtask.h"

#include <QEvent>
#include <QFocusEvent>

#include <cmath>

namespace {

// The wind speed (m/s) of a "comboBox2" item, beside its w_s_id.
constexpr int kAvgRole = Qt::UserRole + 1;

QString twoDecimals(double value)
{
    // A length of 0 has no share: the percentage shows 0 rather than "nan" or "inf".
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', 2);
}

double rangeDefault(const char *key)
{
    return mainForm->configurationForm->GetValueInRanges(QLatin1String(key), QStringLiteral("def"));
}

// The number a field holds; false while its text is none (being typed, or
// one the save refuses), which then moves, colours and warns of nothing.
bool readable(const QLineEdit *field, double *value)
{
    const TypedNumber::Reading r = TypedNumber::read(field->text(), TypedNumber::Rule());
    *value = r.value;
    return r.ok;
}

} // namespace

CeditLineOnMainForm::CeditLineOnMainForm(QWidget *parent) : QWidget(parent), ui(new Ui::CeditLineOnMainForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->textBox2->installEventFilter(this);
    for (QLineEdit *field : {ui->textBox4, ui->textBox5, ui->textBox6, ui->textBox7, ui->textBox9}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field] { showRangeColour(field); });
    }
    ui->textBox1->setEnabled(false);
    ui->textBox8->setEnabled(false);
}

CeditLineOnMainForm::~CeditLineOnMainForm()
{
    delete ui;
}

void CeditLineOnMainForm::SetTextBox(const QString &name, const QString &value)
{
    if (name == QLatin1String("textBox6"))
        ui->textBox6->setText(value);
    else if (name == QLatin1String("textBox8"))
        ui->textBox8->setText(value);
}

QString CeditLineOnMainForm::GetTextBox(const QString &name) const
{
    if (name == QLatin1String("textBox8"))
        return ui->textBox8->text();
    if (name == QLatin1String("textBox9"))
        return ui->textBox9->text();
    return QString();
}

int CeditLineOnMainForm::wireTypeId() const
{
    return ui->comboBox1->currentIndex() >= 0 ? ui->comboBox1->currentData().toInt() : 0;
}

void CeditLineOnMainForm::kmFromPercent()
{
    double percent = 0, len = 0;
    if (readable(ui->textBox5, &percent) && readable(ui->textBox2, &len))
        ui->textBox7->setText(twoDecimals(percent * len / 100));
}

void CeditLineOnMainForm::percentFromKm()
{
    double km = 0, len = 0;
    if (readable(ui->textBox7, &km) && readable(ui->textBox2, &len))
        ui->textBox5->setText(twoDecimals(len != 0 ? km / len * 100 : 0));
}

bool CeditLineOnMainForm::editsRow() const
{
    const CNewTask *page = mainForm->newTask;
    const int row = page->currentSublineIndex;
    return mode != QLatin1String("add") && row >= 0 && row < page->listSubline.size();
}

bool CeditLineOnMainForm::readSegment()
{
    CNewTask *page = mainForm->newTask;
    const int id = page->listSubline.at(page->currentSublineIndex).l_s_id;
    // Gone meanwhile: the page shows its line as it now is, with the
    // weather and ice prepared for this window.
    if (OpenedRow::read(mainForm,
                        QStringLiteral("SELECT name, length, p_count, t_w_id FROM LINESEGMENT WHERE l_s_id = $1"),
                        {QString::number(id)}, &segment, [page] { page->segmentsChanged(); })) {
        segment[1] = OpenedRow::number(segment.at(1));
        return true;
    }
    cancel();
    return false;
}

QStringList CeditLineOnMainForm::stored() const
{
    const QComboBox *types = ui->comboBox1;
    return {ui->textBox2->text(), ui->textBox3->text(),
            types->currentIndex() >= 0 ? QString::number(types->currentData().toInt()) : QString()};
}

QString CeditLineOnMainForm::windText() const
{
    // The speed of the entry shown, whole: not the six digits of its text.
    return ui->comboBox2->currentIndex() >= 0 ? Text::exact(ui->comboBox2->currentData(kAvgRole).toDouble())
                                              : Text::normalized(ui->comboBox2->currentText());
}

QStringList CeditLineOnMainForm::weather() const
{
    return {ui->textBox5->text(), ui->textBox7->text(), ui->textBox8->text(), ui->textBox9->text(),
            ui->textBox4->text(), windText(), ui->textBox6->text()};
}

void CeditLineOnMainForm::LoadContent()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadWINDSPEED();
    conf->loadTYPEWIRE();

    ui->comboBox2->clear();
    for (const tWINDSPEED &w : conf->windspeedList) {
        ui->comboBox2->addItem(Text::num(w.avg), w.w_s_id);
        ui->comboBox2->setItemData(ui->comboBox2->count() - 1, w.avg, kAvgRole);
    }
    ui->comboBox1->clear();
    for (const tTYPEWIRE &t : conf->typewireList)
        ui->comboBox1->addItem(t.name, t.t_w_id);

    const CNewTask *page = mainForm->newTask;
    if (!editsRow()) {
        ui->textBox1->clear();
        ui->textBox2->clear();
        ui->textBox3->clear();
        ui->textBox4->setText(Text::num(rangeDefault("T")));
        ui->textBox6->setText(Text::num(rangeDefault("Ang")));
        ui->textBox7->setText(Text::num(rangeDefault("Lgu")));
        ui->textBox8->setText(Text::num(rangeDefault("bg")));
        ui->textBox9->setText(Text::num(rangeDefault("gamma")));
        const double wind = rangeDefault("Vv");
        for (int i = 0; i < ui->comboBox2->count(); ++i)
            if (ui->comboBox2->itemData(i, kAvgRole).toDouble() == wind)
                ui->comboBox2->setCurrentIndex(i);
        return;
    }

    const tSublineTableWidgetData &r = page->listSubline.at(page->currentSublineIndex);
    // The segment as the database held it when the window opened; the
    // page's copy only when the window was filled without opening.
    const QStringList own = segment.size() == 4 ? segment
                                                 : QStringList{r.name, Text::exact(r.length),
                                                               QString::number(r.p_count), QString::number(r.t_w_id)};
    ui->textBox1->setText(own.at(0));
    ui->textBox2->setText(own.at(1));
    ui->textBox3->setText(own.at(2));
    // Every digit: a save the user left alone hands the page back its values.
    ui->textBox4->setText(Text::exact(r.ulin.T));
    ui->textBox6->setText(Text::exact(r.ulin.Ang));
    ui->textBox7->setText(Text::exact(r.ulin.Lgu));
    ui->textBox8->setText(Text::exact(r.ulin.bg));
    ui->textBox9->setText(Text::exact(r.ulin.gamma));
    // A type no longer in the catalogue and a speed typed on the page are
    // shown as they are: a save without a pick keeps them.
    const int wire = own.at(3).toInt();
    StoredChoice::select(ui->comboBox1, ui->comboBox1->findData(wire), StoredChoice::missing(wire), wire);
    int wind = -1;
    for (int i = 0; i < ui->comboBox2->count() && wind < 0; ++i)
        if (ui->comboBox2->itemData(i, kAvgRole).toDouble() == r.ulin.Vv)
            wind = i;
    const int shownWind = StoredChoice::select(ui->comboBox2, wind, Text::num(r.ulin.Vv), QVariant());
    if (wind < 0)
        ui->comboBox2->setItemData(shownWind, r.ulin.Vv, kAvgRole);
    const double len = Text::toDouble(own.at(1));
    ui->textBox5->setText(twoDecimals(len != 0 ? r.ulin.Lgu / len * 100 : 0));
}

void CeditLineOnMainForm::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        segment.clear();
        if (editsRow() && !readSegment())
            return;
        LoadContent();
        // The preset the values match is checked, not applied: applying it
        // would compute the iced length again from the rounded percentage.
        const QString t = ui->textBox4->text();
        const QString angle = ui->textBox6->text();
        const QString percent = ui->textBox5->text();
        const QString wind = ui->comboBox2->currentText();
        QRadioButton *preset = ui->radioButton_weather_user;
        if (t == QLatin1String("-5") && angle == QLatin1String("90") && percent == QLatin1String("10.00")
            && wind == QLatin1String("5"))
            preset = ui->radioButton_weather_norm;
        else if (t == QLatin1String("0") && angle == QLatin1String("0") && percent == QLatin1String("90.00")
                 && wind == QLatin1String("2"))
            preset = ui->radioButton_weather_bad;
        preset->setChecked(true);
        setWeatherEnabled(preset == ui->radioButton_weather_user);
        // The segment's own values are the network's and follow its rights;
        // the weather and ice only feed the calculation.
        const bool mayWrite = editsRow() ? User.IsCalcEdit != 0 : User.IsCalcCreate != 0;
        for (QWidget *own : {static_cast<QWidget *>(ui->textBox2), static_cast<QWidget *>(ui->textBox3),
                             static_cast<QWidget *>(ui->comboBox1)})
            own->setEnabled(mayWrite);
        shown = editsRow() ? EditedRow(stored()) : EditedRow();
        shownWeather = EditedRow(weather());
    }
    QWidget::setVisible(visible);
}

void CeditLineOnMainForm::setWeatherEnabled(bool enabled)
{
    ui->textBox4->setEnabled(enabled);
    ui->textBox6->setEnabled(enabled);
    ui->comboBox2->setEnabled(enabled);
    ui->pushButton_3->setEnabled(enabled);
}

void CeditLineOnMainForm::applyPreset(const QString &temperature, const QString &angle, const QString &percent,
                                      double wind)
{
    setWeatherEnabled(false);
    ui->textBox4->setText(temperature);
    ui->textBox6->setText(angle);
    ui->textBox5->setText(percent);
    for (int i = 0; i < ui->comboBox2->count(); ++i)
        if (ui->comboBox2->itemData(i, kAvgRole).toDouble() == wind) {
            ui->comboBox2->setCurrentIndex(i);
            break;
        }
    kmFromPercent();
}

void CeditLineOnMainForm::on_radioButton_weather_norm_clicked()
{
    applyPreset(QStringLiteral("-5"), QStringLiteral("90"), QStringLiteral("10.00"), 5.0);
}

void CeditLineOnMainForm::on_radioButton_weather_bad_clicked()
{
    applyPreset(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("90.00"), 2.0);
}

void CeditLineOnMainForm::on_radioButton_weather_user_clicked()
{
    setWeatherEnabled(true);
    LoadContent();
}

QString CeditLineOnMainForm::rangeKey(const QLineEdit *field) const
{
    if (field == ui->textBox4)
        return QStringLiteral("T");
    if (field == ui->textBox6)
        return QStringLiteral("Ang");
    if (field == ui->textBox5)
        return QStringLiteral("Lgu_pr");
    if (field == ui->textBox7)
        return QStringLiteral("Lgu");
    if (field == ui->textBox9)
        return QStringLiteral("gamma");
    return QString();
}

void CeditLineOnMainForm::checkLeftField(QLineEdit *field)
{
    // Text that is no number is said by the save, which refuses it.
    double value = 0;
    if (readable(field, &value))
        mainForm->configurationForm->checkValueInRanges(rangeKey(field), value, field, rangeWarnings);
}

void CeditLineOnMainForm::showRangeColour(QLineEdit *field)
{
    if (!mainForm->configuration->ranges)
        return;
    double value = 0, min = 0, max = 0;
    const bool outside = readable(field, &value) && mainForm->configurationForm->rangeOf(rangeKey(field), &min, &max)
                         && (value < min || value > max);
    RangeColour::show(field, outside, field->hasFocus());
}

bool CeditLineOnMainForm::eventFilter(QObject *obj, QEvent *event)
{
    // A field is left when the focus goes elsewhere in this window; the
    // window losing the focus (to a warning box, the angle picker) leaves
    // nothing.
    if (event->type() == QEvent::FocusOut && obj != ui->textBox2) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkLeftField(static_cast<QLineEdit *>(obj));
    }
    if (event->type() == QEvent::KeyRelease) {
        if (obj == ui->textBox2) {
            kmFromPercent();
            percentFromKm();
        } else if (obj == ui->textBox5) {
            kmFromPercent();
        } else if (obj == ui->textBox7) {
            percentFromKm();
        }
    }
    return QWidget::eventFilter(obj, event);
}

bool CeditLineOnMainForm::takeWeather(tEditMain *entry)
{
    using TypedNumber::Sign;
    const TypedNumber::Rule any;
    const TypedNumber::Rule positive = TypedNumber::rule(Sign::Positive);
    const TypedNumber::Rule notNegative = TypedNumber::rule(Sign::NotNegative);
    // "в, км:" continues the percentage's label.
    TypedNumber::Rule km = notNegative;
    km.name = QStringLiteral("Длина гололёдного участка, км");
    // In the order of weather().
    const struct
    {
        QWidget *field;
        TypedNumber::Rule rule;
        QString *text; // where the entry takes it; none for the percentage
    } fields[] = {{ui->textBox5, notNegative, nullptr},    {ui->textBox7, km, &entry->Lgu},
                  {ui->textBox8, notNegative, &entry->bg}, {ui->textBox9, positive, &entry->gamma},
                  {ui->textBox4, any, &entry->T},          {ui->comboBox2, notNegative, &entry->Vv},
                  {ui->textBox6, any, &entry->Ang}};
    // What the window showed goes back as it was, unchecked: the page's own
    // values, every digit of them. What was changed is read as typed.
    const QStringList now = weather();
    for (int i = 0; i < now.size(); ++i) {
        const auto &f = fields[i];
        if (f.text)
            *f.text = Text::normalized(now.at(i));
        if (!shownWeather.changed(i, now.at(i)))
            continue;
        double value = 0;
        if (!TypedField::take(this, f.field, now.at(i), f.rule, &value))
            return false;
        if (f.text)
            *f.text = Text::exact(value);
    }
    return true;
}

void CeditLineOnMainForm::on_button2_clicked()
{
    CNewTask *page = mainForm->newTask;
    const bool add = mode == QLatin1String("add");
    if (!add && !editsRow()) {
        hide();
        return;
    }
    // A segment is added only by a user who may create them (the page
    // offers no «Добавить участок» to others).
    if (add && User.IsCalcCreate == 0)
        return;
    // Only what was changed of the stored segment is checked and written:
    // a colleague's change of another field stays. A length outside its
    // range is never stored; a count of wires is checked against its range
    // as page 1's cell checks it.
    const QStringList now = stored();
    CconfigurationForm *ranges = mainForm->configurationForm;
    using TypedNumber::Sign;
    double length = 0, count = 0;
    if ((add || shown.changed(0, now.at(0)))
        && !TypedField::take(this, ui->textBox2,
                             ranges->bounded(TypedNumber::rule(Sign::Positive), QStringLiteral("lenghtLine")), &length))
        return;
    if ((add || shown.changed(1, now.at(1)))
        && !TypedField::take(this, ui->textBox3,
                             ranges->ranged(TypedNumber::rule(Sign::Positive, true), QStringLiteral("nWires")), &count))
        return;
    tEditMain entry;
    entry.flag = 1;
    if (!takeWeather(&entry))
        return;
    // The length as typed, to its last digit.
    const QStringList values = {Text::exact(length), QString::number(int(count)), QString::number(wireTypeId())};

    const int row = page->currentSublineIndex;
    // A write told in doubt has closed the editor (a second press could
    // write the segment twice); the pages follow the line once the server
    // answers (NetworkEdit).
    if (add) {
        // The new row's own id: several unnamed segments of one line cannot
        // be told apart by name and line.
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                                "VALUES ($1, $2, $3, $4, $5) RETURNING l_s_id"),
                                 {ui->textBox1->text(), QString::number(page->chosenLineId), values.at(0),
                                  values.at(1), values.at(2)},
                                 &entry.l_s_id))
            return;
        page->listEditMain.append(entry);
    } else {
        const int id = page->listSubline.at(row).l_s_id;
        // Nothing changed: no statement at all; nothing of the segment's own
        // either for a user who may not change segments (the weather and ice
        // go back to the page).
        const OpenedRow::Update u =
            User.IsCalcEdit == 0
                ? OpenedRow::Update()
                : OpenedRow::changedOnly(shown, QStringLiteral("LINESEGMENT"), QStringLiteral("l_s_id"),
                                         QString::number(id),
                                         {QStringLiteral("length"), QStringLiteral("p_count"), QStringLiteral("t_w_id")},
                                         now, values);
        if (!u.sql.isEmpty() && !NetworkEdit::write(this, u.sql, u.params))
            return;
        entry.l_s_id = id;
        if (row < page->listEditMain.size())
            page->listEditMain[row] = entry;
        else
            page->listEditMain.append(entry);
    }

    hide();
    page->segmentsChanged();
}

void CeditLineOnMainForm::cancel()
{
    mainForm->newTask->listEditMain.clear();
}

void CeditLineOnMainForm::on_button1_clicked()
{
    cancel();
    hide();
}

void CeditLineOnMainForm::closeEvent(QCloseEvent *event)
{
    cancel();
    QWidget::closeEvent(event);
}

void CeditLineOnMainForm::on_pushButton_clicked()
{
    // The dialog starts from the thickness and the specific weight shown
    // here: a weight typed as no number is said here, not computed with.
    if (!TypedField::take(this, ui->textBox9, TypedNumber::Rule(), nullptr))
        return;
    mainForm->edit_Bg->caller = QStringLiteral("CeditLineOnMainForm");
    mainForm->edit_Bg->show();
}

void CeditLineOnMainForm::on_pushButton_3_clicked()
{
    // An angle that is no number checks no button.
    double angle = 0;
    mainForm->angleForm->angle = readable(ui->textBox6, &angle) ? angle : qQNaN();
    mainForm->angleForm->show();
}
