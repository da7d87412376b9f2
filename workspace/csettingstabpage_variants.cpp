// The runs of several variants in one start: the automatic choice among
// direct-current schemes and the combined melting of two schemes. Both build
// their records as the single-scheme run does and leave every variant's
// results in Report for the report that compares them.

#include "workspace/csettingstabpage.h"
#include "ui_csettingstabpage.h"

#include "common/cui.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "engine/craspg.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "workspace/cresultform.h"
#include "workspace/cschemesliptabpage.h"

#include <algorithm>

namespace {

// The cooling regimes of the automatic choice: the weather of the melting
// and the share of each segment that is iced.
struct CoolingRegime
{
    const char *caption;
    double T;     // °C
    double Vv;    // m/s
    double Ang;   // °
    double iced;  // share of the segment's length
};

const CoolingRegime kRegimes[2] = {
    {"Нормальные условия охлаждения", -5, 5, 90, 0.1},
    {"Наихудшие условия охлаждения", 0, 2, 0, 0.9},
};

} // namespace

void CsettingsTabPage::beginVariants(const QString &kind, bool cycles)
{
    rezPG.pMax = 0;
    rezPG.pSteady = 0;
    mainForm->configuration->config.givenCurrent = Text::toDouble(ui->currentSetFusionTextBox->text());
    upgRun = false;
    CResultForm *result = mainForm->resultForm;
    result->Clear();
    result->listItems(cycles ? CResultForm::Items::Cycles : CResultForm::Items::Segments);
    result->show();
    Report.listTULin.clear();
    Report.listNames.clear();
    Report.listRezPG.clear();
    Report.listRezPGPoln.clear();
    mainForm->calcKind = kind;
}

bool CsettingsTabPage::Solved_Auto()
{
    CConfiguration *conf = mainForm->configuration;
    CResultForm *result = mainForm->resultForm;
    // The choice kept in the calculation input outlives what page 2 shows
    // (the rectifier box, another line empty the page): a run then would
    // compare schemes nobody sees chosen.
    const CschemeSlipTabPage *page = mainForm->schemeSlipTabPage;
    if (page->GetComboBoxText(QStringLiteral("typeschemeComboBox")) != QStringLiteral("Постоянный ток")
        || page->GetComboBoxText(QStringLiteral("schemeComboBox"))
               != QStringLiteral("Автоматический выбор схемы плавки")) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        return false;
    }
    const int n = mainForm->newTask->listSubline.size();
    if (!segmentsFit(n))
        return false;

    // The result window is modal while the run lets the event loop run, so
    // the list cannot change; a copy keeps it so whatever happens.
    QList<tSCHEME> ticked;
    const QList<tSCHEME> &schemes = mainForm->schemeSlipTabPage->listScheme;
    for (int k = CschemeSlipTabPage::kFirstDirectScheme; k < schemes.size(); ++k)
        if (schemes.at(k).checked1 != 0)
            ticked << schemes.at(k);
    // A choice among no schemes would open a window with nothing in it.
    if (ticked.isEmpty()) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        return false;
    }
    // The segments of a variant: the line's under the regime's weather.
    const auto fillRecords = [this, n](const CoolingRegime &regime, QList<TULin> *records) {
        for (int k = 0; k < n; ++k) {
            TULin lin = segmentRecord(k);
            lin.T = regime.T;
            lin.Vv = regime.Vv;
            lin.Ang = regime.Ang;
            lin.Lgu = regime.iced * lin.length;
            arrULin[k] = lin;
            if (records)
                *records << lin;
        }
    };
    QList<int> kinds;
    for (const tSCHEME &scheme : qAsConst(ticked))
        kinds << CRasPG::schemeByKey(scheme.name);
    for (const CoolingRegime &regime : kRegimes) {
        fillRecords(regime, nullptr);
        if (!engineAccepts(arrULin, n, schemeRecord(), kinds))
            return false;
    }

    beginVariants(QStringLiteral("AUTO"), true);
    Report.listRegim1.clear();
    Report.listRegim2.clear();

    for (const tSCHEME &scheme : qAsConst(ticked)) {
        const QString message = transformerWarnings(feedsFromBothSubstations(CRasPG::schemeByKey(scheme.name)));
        if (!message.isEmpty())
            CUi::warning(this, QStringLiteral("Внимание"), message);
    }

    bool finished = true;
    for (const tSCHEME &scheme : qAsConst(ticked)) {
        result->AddToList(QStringLiteral("Схема плавки: %1").arg(scheme.description));
        TPG pg = schemeRecord();
        pg.kind = CRasPG::schemeByKey(scheme.name);
        QList<TULin> records;
        for (const CoolingRegime &regime : kRegimes) {
            fillRecords(regime, &records);
            std::fill(arrPG, arrPG + n, pg);
            result->AddToList(QString::fromUtf8(regime.caption));
            conf->config.givenCurrentMode = false;
            conf->config.givenCurrent = 0;
            upgRun = true;
            // "Закрыть" or an engine that refuses ends the whole choice:
            // Report keeps the variants finished before.
            if (!result->CalculationUPG(arrULin, n, arrPG, &rezPG, &rezPGPoln, conf->config, &listP, &listQ, &listS)
                || result->stopped()) {
                finished = false;
                break;
            }
            Report.listRezPG.append(rezPG);
            Report.listRezPGPoln.append(rezPGPoln);
        }
        if (!finished)
            break;
        Report.listNames << scheme.name << scheme.description;
        Report.listTULin.append(records);
    }

    result->segCount = n;
    result->runPG = arrPG;
    conf->config.givenCurrentMode = false;
    conf->config.givenCurrent = 0;
    mainForm->raschet.NameScheme = QStringLiteral("cAuto_DC");
    return finished;
}

bool CsettingsTabPage::Solved_Combo()
{
    CConfiguration *conf = mainForm->configuration;
    CResultForm *result = mainForm->resultForm;
    tRaschet &raschet = mainForm->raschet;
    CschemeSlipTabPage *schemes = mainForm->schemeSlipTabPage;
    const QString type = schemes->GetComboBoxText(QStringLiteral("typeschemeComboBox"));
    const bool alternating = type == QStringLiteral("Переменный ток");
    // The type decides how the pair is computed. A pair saved before page 2
    // lost its type (the rectifier box, another line, a new calculation) is
    // not what the page shows, and an alternating-current pair would be run
    // through the direct-current engine.
    if (raschet.scheme1.scheme_id == -1 || raschet.scheme2.scheme_id == -1
        || (!alternating && type != QStringLiteral("Постоянный ток"))) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        return false;
    }
    const int n = mainForm->newTask->listSubline.size();
    if (!segmentsFit(n))
        return false;

    const int kind1 = CRasPG::schemeByKey(raschet.scheme1.name);
    const int kind2 = CRasPG::schemeByKey(raschet.scheme2.name);
    // Both schemes' runs are tried before the first one starts.
    for (int k = 0; k < n; ++k)
        arrULin[k] = segmentRecord(k);
    TPG pair = schemeRecord();
    pair.kind2 = kind2;
    if (!engineAccepts(arrULin, n, pair, {kind1, kind2}))
        return false;
    QString message = transformerWarnings(feedsFromBothSubstations(kind1) || feedsFromBothSubstations(kind2));
    if (!message.isEmpty())
        CUi::warning(this, QStringLiteral("Внимание"), message);

    beginVariants(QStringLiteral("COMBO"), !alternating);
    Report.listRezPGAC.clear();

    if (alternating)
        conf->config.stopAt240 = true;
    const int passes = alternating ? 2 : 1;

    bool finished = true;
    for (int pass = 0; pass < passes && finished; ++pass) {
        if (!alternating) {
            result->AddToList(
                QStringLiteral("Схема плавки: %1 + %2").arg(raschet.scheme1.description, raschet.scheme2.description));
        } else {
            // Both passes stay in the list, each under its own scheme.
            result->AddToList(QStringLiteral("Схема плавки: %1")
                                  .arg((pass == 0 ? raschet.scheme1 : raschet.scheme2).description));
            // The fields and X_уд of this pass's scheme.
            SetSwitchTextBox(QStringLiteral("cCombo_AC"), pass);
        }
        TPG pg = schemeRecord();
        pg.kind = pass == 0 ? kind1 : kind2;
        pg.kind2 = kind2;
        QList<TULin> records;
        for (int k = 0; k < n; ++k) {
            arrULin[k] = segmentRecord(k);
            arrPG[k] = pg;
            records << arrULin[k];
        }

        if (alternating) {
            if (!result->Calculation(arrULin, n, arrPG, arrTime, arrTemp, arrCurrent, arrIcePrevent, arrMaxCurrent,
                                     arrP, arrQ, arrS, conf->config, nullptr)
                || result->stopped()) {
                finished = false;
                break;
            }
            TREZ_PG_AC rez;
            std::copy(arrTime, arrTime + n, rez.time);
            std::copy(arrTemp, arrTemp + n, rez.temp);
            std::copy(arrCurrent, arrCurrent + n, rez.current);
            std::copy(arrIcePrevent, arrIcePrevent + n, rez.iceCurrent);
            std::copy(arrMaxCurrent, arrMaxCurrent + n, rez.maxCurrent);
            std::copy(arrP, arrP + n, rez.P);
            std::copy(arrQ, arrQ + n, rez.Q);
            std::copy(arrS, arrS + n, rez.S);
            // Each pass says what it cut short itself.
            for (int i = 0; i < n && i < kMaxLineSegments; ++i)
                rez.interrupted[i] = result->leftIcedByInterrupt(i);
            Report.listRezPGAC.append(rez);
            const tSCHEME &scheme = pass == 0 ? raschet.scheme1 : raschet.scheme2;
            Report.listNames << scheme.name << scheme.description;
            Report.listTULin.append(records);
            continue;
        }

        bool ran = false;
        if (schemes->GetChecked(QStringLiteral("UPGCheckBox"))) {
            upgRun = true;
            ran = result->CalculationUPG(arrULin, n, arrPG, &rezPG, &rezPGPoln, conf->config, &listP, &listQ, &listS);
        } else {
            upgRun = false;
            ran = result->CalculationDC(arrULin, n, arrPG, &rezPG, &rezPGPoln, conf->config);
        }
        // The kind names the report of the pair, also after a stop.
        mainForm->calcKind = QStringLiteral("cCombo_DC");
        if (!ran || result->stopped()) {
            finished = false;
            break;
        }
        Report.listTULin.append(records);
        Report.listRezPG.append(rezPG);
        Report.listRezPGPoln.append(rezPGPoln);
    }

    result->segCount = n;
    result->runPG = arrPG;
    raschet.NameScheme = alternating ? QStringLiteral("cCombo_AC") : QStringLiteral("cCombo_DC");

    for (const QString &error : qAsConst(Report.listErrors))
        message += error;
    if (!message.isEmpty())
        CUi::warning(this, QStringLiteral("Ошибка вычисления параметров ТПГ"), message);
    return finished;
}
