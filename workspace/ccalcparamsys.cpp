#include "workspace/ccalcparamsys.h"
#include "ui_ccalcparamsys.h"

#include "common/cui.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "shell/mainwindow.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/csettingstabpage.h"

#include <QCloseEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {

QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

// The network class of a winding lies within 80 to 120 % of the system's
// class (bounds included, whatever the rounding of 0.8 · U).
bool withinClass(double winding, double u)
{
    const double slack = 1e-9 * std::fabs(u);
    return winding >= 0.8 * u - slack && winding <= 1.2 * u + slack;
}

// "ТДН-16000/110    115/11": the name and the windings' voltages.
QString transformerText(const tTYPE_Transformator &t)
{
    QString text = t.name + QStringLiteral("    ") + g6(t.uvn) + QLatin1Char('/');
    if (t.usn > 0)
        text += g6(t.usn) + QLatin1Char('/');
    return text + g6(t.unn);
}

} // namespace

CCalcParamSys::CCalcParamSys(QWidget *parent) : QWidget(parent), ui(new Ui::CCalcParamSys)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CCalcParamSys::~CCalcParamSys()
{
    delete ui;
}

bool CCalcParamSys::alternatingCurrent()
{
    return mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox"))
           == QStringLiteral("Переменный ток");
}

QLineEdit *CCalcParamSys::edit(Field field) const
{
    switch (field) {
    case Usys:
        return ui->Usys_Edit;
    case Rsys:
        return ui->Rsys_Edit;
    case Xsys:
        return ui->Xsys_Edit;
    default:
        return ui->Upl_Edit;
    }
}

void CCalcParamSys::showNumber(Field field, double value)
{
    shownTexts[field] = g6(value);
    shownValues[field] = value;
    edit(field)->setText(shownTexts[field]);
}

bool CCalcParamSys::taken(Field field, TypedNumber::Sign sign, double *value)
{
    // Read by the field's rule, whoever put the text in; 0.812345678 typed
    // on the page shows as 0.812346 here: left alone, the calculation takes
    // the page's value, not the one rounded for showing.
    QLineEdit *typed = edit(field);
    if (!TypedField::take(this, typed, TypedNumber::rule(sign), value))
        return false;
    if (typed->text() == shownTexts[field])
        *value = shownValues[field];
    return true;
}

void CCalcParamSys::clear()
{
    ui->Rras_Edit->clear();
    ui->Xras_Edit->clear();
    isCalculated = 0;
}

void CCalcParamSys::clearAllForm()
{
    {
        const QSignalBlocker q1(ui->Uclass_comboBox), q2(ui->Trans_comboBox);
        ui->Uclass_comboBox->clear();
        ui->Trans_comboBox->clear();
    }
    uclassIndex = -1;
    transIndex = -1;
    xSys = 0;
    rSys = 0;
    uSys = 0;
    heldUSys = 0;
    uPl = 0;
}

void CCalcParamSys::LoadContent()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadVOLTAGE();
    conf->loadTransformator();

    const int stored = busNumber == 1 ? mainForm->raschet.Uclass1 : mainForm->raschet.Uclass2;
    {
        const QSignalBlocker quiet(ui->Uclass_comboBox);
        ui->Uclass_comboBox->clear();
        for (const tVOLTAGE &v : conf->voltageList) {
            ui->Uclass_comboBox->addItem(g6(v.value), v.vlt_id);
            if (v.vlt_id == stored)
                uclassIndex = ui->Uclass_comboBox->count() - 1;
        }
        // A class the calculation holds that the catalogue no longer has is
        // shown as such, not as the entry another showing left chosen (none
        // held: below 1).
        if (stored > 0 && ui->Uclass_comboBox->findData(stored) < 0)
            uclassIndex = StoredChoice::select(ui->Uclass_comboBox, -1, StoredChoice::missing(stored), stored);
        // From no entry, so that choosing the class below always offers its
        // transformers anew, also when it is the first entry.
        ui->Uclass_comboBox->setCurrentIndex(-1);
    }
    ui->Uclass_comboBox->setCurrentIndex(uclassIndex);
    // The class sets its own voltage; the one the answer was computed with
    // may have been typed over it.
    if (heldUSys > 0)
        uSys = heldUSys;

    showNumber(Usys, uSys);
    showNumber(Rsys, rSys);
    showNumber(Xsys, xSys);
    showNumber(Upl, uPl);
}

void CCalcParamSys::showEvent(QShowEvent *event)
{
    LoadContent();
    setWindowTitle(busNumber == 1 ? QStringLiteral("Параметры системы подстанции 1")
                                  : QStringLiteral("Параметры системы подстанции 2"));
    const bool ac = alternatingCurrent();
    if (!ac)
        ui->Rsys_Edit->clear();
    ui->Rsys_Edit->setEnabled(ac);
    ui->Rras_Edit->setEnabled(ac);
    QWidget::showEvent(event);
}

void CCalcParamSys::on_Uclass_comboBox_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    CConfiguration *conf = mainForm->configuration;
    conf->loadTransformator();
    const int vltId = ui->Uclass_comboBox->itemData(index).toInt();
    double u = 0;
    for (const tVOLTAGE &v : conf->voltageList)
        if (v.vlt_id == vltId) {
            u = v.value;
            break;
        }

    {
        const QSignalBlocker quiet(ui->Trans_comboBox);
        ui->Trans_comboBox->clear();
        for (const tTYPE_Transformator &t : conf->transformatorList) {
            if (!withinClass(t.usvn, u) && !withinClass(t.ussn, u))
                continue;
            ui->Trans_comboBox->addItem(transformerText(t), t.id);
        }
    }
    const tTYPE_Transformator &held = mainForm->raschet.transformer(busNumber);
    const int found = ui->Trans_comboBox->findData(held.id);
    // None held (nothing chosen for this substation yet, or its transformer
    // deleted): none is current, not the entry at the index the other
    // substation's or the deleted transformer's showing left.
    transIndex = -1;
    if (found >= 0) {
        transIndex = found;
    } else if (held.id > 0) {
        // The calculation's transformer stays until another is picked: one
        // of another class by its name, one the catalogue lost as such.
        QString row;
        const tTYPE_Transformator listed = conf->transformatorById(held.id, &row);
        const QString text = row.isEmpty() ? StoredChoice::missing(held.id) : transformerText(listed);
        const QSignalBlocker quiet(ui->Trans_comboBox);
        transIndex = StoredChoice::select(ui->Trans_comboBox, -1, text, held.id);
    }
    ui->Trans_comboBox->setCurrentIndex(transIndex);

    uclassIndex = index;
    uSys = u;
    showNumber(Usys, u);
    (busNumber == 1 ? mainForm->raschet.Uclass1 : mainForm->raschet.Uclass2) = vltId;
}

void CCalcParamSys::on_Trans_comboBox_currentIndexChanged(int index)
{
    transIndex = index;
}

void CCalcParamSys::on_SaveButton_clicked()
{
    const bool ac = alternatingCurrent();
    const tTYPE_Transformator *found = nullptr;
    if (transIndex >= 0 && transIndex < ui->Trans_comboBox->count()) {
        const int id = ui->Trans_comboBox->itemData(transIndex).toInt();
        for (const tTYPE_Transformator &t : mainForm->configuration->transformatorList)
            if (t.id == id) {
                found = &t;
                break;
            }
    }
    // The formulas divide by the rated power.
    const bool chosen = uclassIndex >= 0 && uclassIndex < ui->Uclass_comboBox->count() && found && found->snom > 0;
    if (!chosen) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка в заполнении полей"));
        return;
    }
    // The typed values in the window's order: the voltages divide, a
    // reactance or resistance of the system is not below zero. Under direct
    // current the resistance is not asked.
    using TypedNumber::Sign;
    double usys = 0, upl = 0, rsys = 0, xsys = 0;
    if (!taken(Usys, Sign::Positive, &usys) || (ac && !taken(Rsys, Sign::NotNegative, &rsys))
        || !taken(Xsys, Sign::NotNegative, &xsys) || !taken(Upl, Sign::Positive, &upl))
        return;

    // Everything is worked out before anything is stored, so that a result
    // without a finite value stores nothing either.
    double r = 0, x = 0;
    const tTYPE_Transformator &t = *found;
    const double pl = upl * 1000;
    const double us = 1000 * usys;
    const double pk = 1000 * t.pkz;
    // A name with the Cyrillic "О" is a group of three single-phase units.
    const double s = 1e6 * t.snom * (t.name.contains(QChar(0x041E)) ? 3 : 1);
    const double k = (pl / us) * (pl / us);
    const double z = pl * pl / s;
    if (t.usn == 0) {
        r = rsys * k + pk / s * z;
        x = xsys * k + t.ukz_vn / 100 * z;
    } else {
        r = rsys * k + 0.4 * pk / s * z + 0.6 * pk / s * z;
        const double u1 = 0.5 * (t.ukz_vn + t.ukz_sn - t.ukz_nn) / 100;
        const bool medium = 0.8 * 1000 * t.ussn <= pl && pl <= 1.2 * 1000 * t.ussn;
        const double u2 = medium ? 0.5 * (t.ukz_vn - t.ukz_sn + t.ukz_nn) / 100
                                 : 0.5 * (t.ukz_sn - t.ukz_vn + t.ukz_nn) / 100;
        x = xsys * k + u1 * z + u2 * z;
    }
    if (!std::isfinite(r) || !std::isfinite(x)) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка в заполнении полей"));
        return;
    }

    tRaschet &raschet = mainForm->raschet;
    raschet.transformer(busNumber) =
        mainForm->configuration->transformatorById(found->id, &raschet.transformerRow(busNumber));
    uPl = pl;
    meltingKv = upl;
    rSys = rsys;
    xSys = xsys;
    uSys = usys;
    rRas = r;
    xRas = x;
    if (ac)
        ui->Rras_Edit->setText(g6(rRas));
    ui->Xras_Edit->setText(g6(xRas));
    isCalculated = 1;
}

void CCalcParamSys::handBack()
{
    if (isCalculated != 1)
        return;
    CsettingsTabPage *page = mainForm->settingsTabPage;
    page->SetParamSys(busNumber, rRas, xRas, meltingKv);
    page->keepSystemValues(busNumber, {true, xSys, rSys, uSys});
}

void CCalcParamSys::on_CancelButton_clicked()
{
    handBack();
    hide();
}

void CCalcParamSys::closeEvent(QCloseEvent *event)
{
    handBack();
    QWidget::closeEvent(event);
}
