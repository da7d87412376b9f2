#include "task/ceditlineonmainform.h"
#include "ui_ceditlineonmainform.h"

#include "common/cui.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cconfigurationform.h"
#include "network/networkedit.h"
#include "shell/mainwindow.h"
#include "task/CEdit_Bg.h"
#include "task/cangleform.h"
#include "task/cnewtask.h"

#include <QEvent>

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

} // namespace

CeditLineOnMainForm::CeditLineOnMainForm(QWidget *parent) : QWidget(parent), ui(new Ui::CeditLineOnMainForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->textBox2->installEventFilter(this);
    ui->textBox5->installEventFilter(this);
    ui->textBox7->installEventFilter(this);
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

double CeditLineOnMainForm::length() const
{
    return Text::toDouble(ui->textBox2->text());
}

void CeditLineOnMainForm::kmFromPercent()
{
    ui->textBox7->setText(twoDecimals(Text::toDouble(ui->textBox5->text()) * length() / 100));
}

void CeditLineOnMainForm::percentFromKm()
{
    const double len = length();
    ui->textBox5->setText(twoDecimals(len != 0 ? Text::toDouble(ui->textBox7->text()) / len * 100 : 0));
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
    const int row = page->currentSublineIndex;
    if (mode == QLatin1String("add") || row < 0 || row >= page->listSubline.size()) {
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

    const tSublineTableWidgetData &r = page->listSubline.at(row);
    ui->textBox1->setText(r.name);
    ui->textBox2->setText(Text::num(r.length));
    ui->textBox3->setText(QString::number(r.p_count));
    ui->textBox4->setText(Text::num(r.ulin.T));
    ui->textBox6->setText(Text::num(r.ulin.Ang));
    ui->textBox7->setText(Text::num(r.ulin.Lgu));
    ui->textBox8->setText(Text::num(r.ulin.bg));
    ui->textBox9->setText(Text::num(r.ulin.gamma));
    // A type no longer in the catalogue and a speed typed on the page are
    // shown as they are: a save without a pick keeps them.
    StoredChoice::select(ui->comboBox1, ui->comboBox1->findData(r.t_w_id), StoredChoice::missing(r.t_w_id), r.t_w_id);
    int wind = -1;
    for (int i = 0; i < ui->comboBox2->count() && wind < 0; ++i)
        if (ui->comboBox2->itemData(i, kAvgRole).toDouble() == r.ulin.Vv)
            wind = i;
    const int shown = StoredChoice::select(ui->comboBox2, wind, Text::num(r.ulin.Vv), QVariant());
    if (wind < 0)
        ui->comboBox2->setItemData(shown, r.ulin.Vv, kAvgRole);
    ui->textBox5->setText(twoDecimals(r.length != 0 ? r.ulin.Lgu / r.length * 100 : 0));
}

void CeditLineOnMainForm::showEvent(QShowEvent *event)
{
    LoadContent();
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
    preset->click();
    QWidget::showEvent(event);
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

bool CeditLineOnMainForm::eventFilter(QObject *obj, QEvent *event)
{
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

void CeditLineOnMainForm::on_button2_clicked()
{
    // The column is an integer: a refused statement would only leave the
    // user guessing, so the count is checked before anything is sent.
    int count = 0;
    if (!NetworkEdit::wholeNumber(ui->textBox3->text(), &count)) {
        CUi::warning(this, QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Проводов в фазе\" должно быть целое число"));
        return;
    }
    const QStringList values = {ui->textBox1->text(), QString(), Text::num(length()), QString::number(count),
                                QString::number(wireTypeId())};

    tEditMain entry;
    entry.flag = 1;
    entry.T = Text::normalized(ui->textBox4->text());
    // A kept speed goes back whole, not as the six digits it is shown with.
    entry.Vv = StoredChoice::kept(ui->comboBox2, ui->comboBox2->currentIndex())
                   ? Text::exact(ui->comboBox2->currentData(kAvgRole).toDouble())
                   : Text::normalized(ui->comboBox2->currentText());
    entry.Ang = Text::normalized(ui->textBox6->text());
    entry.Lgu = Text::normalized(ui->textBox7->text());
    entry.bg = Text::normalized(ui->textBox8->text());
    entry.gamma = Text::normalized(ui->textBox9->text());

    CNewTask *page = mainForm->newTask;
    const int row = page->currentSublineIndex;
    // A write told in doubt has closed the editor (a second press could
    // write the segment twice); the pages follow the line once the server
    // answers (NetworkEdit).
    if (mode == QLatin1String("add")) {
        QStringList params = values;
        params[1] = QString::number(page->chosenLineId);
        // The new row's own id: several unnamed segments of one line cannot
        // be told apart by name and line.
        if (!NetworkEdit::insert(this,
                                 QStringLiteral("INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id) "
                                                "VALUES ($1, $2, $3, $4, $5) RETURNING l_s_id"),
                                 params, &entry.l_s_id))
            return;
        page->listEditMain.append(entry);
    } else {
        if (row < 0 || row >= page->listSubline.size()) {
            hide();
            return;
        }
        const tSublineTableWidgetData &segment = page->listSubline.at(row);
        QStringList params = values;
        params[1] = QString::number(segment.l_id);
        params << QString::number(segment.l_s_id);
        if (!NetworkEdit::write(this,
                                QStringLiteral("UPDATE LINESEGMENT SET name = $1, l_id = $2, length = $3, p_count = $4, "
                                               "t_w_id = $5 WHERE l_s_id = $6"),
                                params))
            return;
        entry.l_s_id = segment.l_s_id;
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
    mainForm->edit_Bg->caller = QStringLiteral("CeditLineOnMainForm");
    mainForm->edit_Bg->show();
}

void CeditLineOnMainForm::on_pushButton_3_clicked()
{
    mainForm->angleForm->angle = Text::toInt(ui->textBox6->text());
    mainForm->angleForm->show();
}
