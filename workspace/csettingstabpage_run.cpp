// The start of a calculation on page 3 and the single-scheme run, with the
// helpers they share: temperature coefficients, the cables' impedance lists
// and the span load.

#include "workspace/csettingstabpage.h"
#include "ui_csettingstabpage.h"

#include "common/cui.h"
#include "common/storedchoice.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/clog4net.h"
#include "engine/ccalcwightload.h"
#include "engine/craspg.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "workspace/cresultform.h"
#include "workspace/cschemesliptabpage.h"

#include <algorithm>

namespace {

// Solved_Auto and Solved_Combo write these same three keys back into raschet.NameScheme when they
// end, and the start button routes on them. A key spelled differently on one side would send the
// next run to solved().
const QString kAuto = QStringLiteral("cAuto_DC");
const QString kComboDC = QStringLiteral("cCombo_DC");
const QString kComboAC = QStringLiteral("cCombo_AC");

// Both warnings end with a line break because solved() and Solved_Combo() append the run's errors
// to the same string.
const QString kNoTransformer1 = QStringLiteral(
    "Внимание! Не задан трансформатор плавки гололеда для питания ВУПГ1. Рассчет будет производиться с учетом "
    "указанного значения Rсис1 и Xсис1.\n");
const QString kNoTransformer2 = QStringLiteral(
    "Внимание! Не задан трансформатор плавки гололеда для питания ВУПГ2. Рассчет будет производиться с учетом "
    "указанного значения Rсис2 и Xсис2.\n");

// One impedance list of a cable, ";"-separated; false for a part that is
// not a number (an empty part included) or more points than the table holds.
bool readPoints(const QString &text, QVector<double> *points)
{
    // An empty text still splits into one empty part, which is refused below, so a list that
    // passes has at least one point. "10;20;" fails too: its third part is empty.
    const QStringList parts = text.split(QLatin1Char(';'));
    // This limit keeps the copies in readTrosRow() inside the fixed arrays of Ttros.
    if (parts.size() > kTrosSlots)
        return false;
    points->clear();
    for (const QString &part : parts) {
        bool ok = false;
        const double v = Text::toDouble(part, &ok);
        if (!ok)
            return false;
        points->append(v);
    }
    return true;
}

// A row's three lists, whole or not at all: equal lengths, numbers only.
bool readTrosRow(const txUdDataTableWidgetData &row, Ttros *table)
{
    QVector<double> I, R, X;
    if (!readPoints(row.I, &I) || !readPoints(row.R, &R) || !readPoints(row.X, &X))
        return false;
    // The three lists are parallel: point i of R and X belongs to current i, so a list that is
    // shorter or longer cannot be paired.
    if (R.size() != I.size() || X.size() != I.size())
        return false;
    // Filling a fresh record leaves the slots after the last point at their defaults, and the
    // caller's table is untouched when a list is refused.
    Ttros read;
    std::copy(I.begin(), I.end(), read.I);
    std::copy(R.begin(), R.end(), read.R);
    std::copy(X.begin(), X.end(), read.X);
    read.mode = row.trosMode;
    *table = read;
    return true;
}

} // namespace

// The checks run first and each may end the start with nothing changed on screen. After them the
// scheme key picks one of three runs, each of which returns true only if it reached its end. The
// span load and the report follow once the run has been closed.
void CsettingsTabPage::on_SolvButton_clicked()
{
    CResultForm *result = mainForm->resultForm;
    // A calculation in progress lets the event loop run: a second one would
    // overwrite the records the engine is working on.
    if (result->calculating())
        return;
    // The run, its report and its archive row are of the line as the
    // database holds it now: another user, or a window that does not tell
    // the pages, may have changed it since it was read.
    if (!mainForm->newTask->lineCurrentForRun(this))
        return;
    // The order matters: coefficientsKnown() skips wires without a catalogue type, since
    // wireTypesKnown() has already refused them. It also writes fresh coefficients into listXud,
    // which segmentRecord() later copies, so it has to stay ahead of the run.
    if (!wireTypesKnown() || !coefficientsKnown())
        return;
    // A field whose text is no number runs as nothing, not as 0.
    if (!fieldsReadable())
        return;
    // A value outside its range makes the run meaningless: nothing runs, not
    // even the span load. Without a scheme the run itself says what is
    // missing.
    if (!mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty() && !fieldsInRange())
        return;
    // From here to the end of the method there is no early return. One added below would leave the
    // calculation marked as running and both start controls disabled.
    if (!result->beginCalculation())
        return;
    ui->SolvButton->setEnabled(false);
    mainForm->enableCalculationStart(false);

    CConfiguration *conf = mainForm->configuration;
    // The given-current mode is what the box shows, whatever a run left.
    conf->config.givenCurrentMode = ui->currentSetCheckBox->isChecked();
    // The runs show the contents of listErrors at their end, so errors left from an earlier run
    // would be told again as this one's.
    Report.listErrors.clear();
    Report.listRegim1.clear();
    Report.listRegim2.clear();

    bool finished = false;
    const QString code = mainForm->raschet.NameScheme;
    if (code == kAuto)
        finished = Solved_Auto();
    else if (code == kComboDC || code == kComboAC)
        finished = Solved_Combo();
    else
        finished = solved();
    result->endCalculation();

    // The span load does not look at `finished`: it needs just the page's fields and the segment
    // lists, so it is computed also after a refused or stopped run.
    if (ui->CalcWightLoadCheckBox->isChecked())
        CalculationWightLoad();
    // Only a run that reached its end has a report of its own.
    if (conf->openXls && finished)
        result->on_button1_clicked();

    ui->SolvButton->setEnabled(true);
    mainForm->enableCalculationStart(true);
}

namespace {

// How a refusal names segment k: «Участок 2 «Лесхоз-Северная»».
QString segmentOf(const txUdDataTableWidgetData &row, int k)
{
    QString segment = QStringLiteral("Участок %1").arg(k + 1);
    if (!row.name.isEmpty())
        segment += QStringLiteral(" «%1»").arg(Text::shortened(row.name, Text::kListedName));
    return segment;
}

// The refused segments of a line of a great many are named up to here, the
// rest counted.
constexpr int kNamedSegments = 10;

// The lines of a refusal: the first kNamedSegments of `lines`, then the count
// of the others.
QString namedSegments(const QStringList &lines)
{
    // With 13 refused segments the first 10 are listed and the last line counts the other 3. With
    // 10 or fewer, mid() returns the whole list and no count is added.
    QStringList named = lines.mid(0, kNamedSegments);
    if (lines.size() > kNamedSegments)
        named << QStringLiteral("… и ещё участков: %1").arg(lines.size() - kNamedSegments);
    return named.join(QLatin1Char('\n'));
}

} // namespace

QString CsettingsTabPage::missingWireLine(int k) const
{
    // value() gives an empty row for an index outside the list, so a caller such as CxydForm gets
    // a line of text and not a crash.
    const txUdDataTableWidgetData row = listXud.value(k);
    return segmentOf(row, k) + QStringLiteral(": тип провода %1").arg(row.t_w_id);
}

bool CsettingsTabPage::wireTypesKnown()
{
    QStringList missing;
    // The loop goes through the whole list before refusing, so the user can correct the segments
    // in one go.
    for (int k = 0; k < listXud.size(); ++k)
        if (!listXud.at(k).wireKnown)
            missing << missingWireLine(k);
    if (missing.isEmpty())
        return true;
    CUi::critical(this, QStringLiteral("Ошибка"),
                  QStringLiteral("Расчет не выполнен: типов провода этих участков нет в справочнике.\n")
                      + namedSegments(missing)
                      + QStringLiteral("\nВыберите участкам тип провода на странице «Выбор параметров линии»."));
    return false;
}

bool CsettingsTabPage::coefficientsKnown()
{
    // The counter is taken before the read and compared after it: a changed number means the
    // connection dropped meanwhile, and the refusal below then stays silent to avoid a second
    // message.
    const int losses = DataBase.connectionLosses();
    QString failure;
    {
        CDataBase::ReadWatch watch(DataBase);
        replaceBeta();
        // The failure is copied out while the watch still exists, because it is needed after this
        // block.
        failure = watch.failure();
    }
    // An unread table is no missing coefficient; a lost connection has been
    // told by its handler.
    if (!failure.isEmpty()) {
        if (DataBase.connectionLosses() == losses)
            CUi::critical(this, QStringLiteral("Ошибка"),
                          QStringLiteral("Температурные коэффициенты не прочитаны из базы данных, расчет не выполнен: ")
                              + failure);
        return false;
    }
    QStringList missing;
    for (int k = 0; k < listXud.size(); ++k) {
        const txUdDataTableWidgetData &row = listXud.at(k);
        // replaceBeta() has just set betaMissing for this row. It serves both as the flag and as
        // the explanation shown to the user.
        if (!row.betaMissing.isEmpty())
            missing << segmentOf(row, k)
                           + QStringLiteral(": тип провода «%1», %2")
                                 .arg(Text::shortened(row.wireName, Text::kListedName), row.betaMissing);
    }
    if (missing.isEmpty())
        return true;
    CUi::critical(this, QStringLiteral("Ошибка"),
                  QStringLiteral("Расчет не выполнен: у типов провода этих участков нет температурного коэффициента.\n")
                      + namedSegments(missing)
                      + QStringLiteral("\nВыберите своему типу провода коэффициент в справочнике «Типы проводов» "
                                       "или «Типы тросов» либо участку другой тип провода на странице «Выбор "
                                       "параметров линии»."));
    return false;
}

// Reads the page into one record per segment, has the engine check them, then runs the engine that
// fits the scheme type. False means a refusal, a type with no branch here, or an engine call that
// did not finish.
bool CsettingsTabPage::solved()
{
    CConfiguration *conf = mainForm->configuration;
    CNewTask *task = mainForm->newTask;
    CschemeSlipTabPage *schemes = mainForm->schemeSlipTabPage;
    CResultForm *result = mainForm->resultForm;
    tRaschet &raschet = mainForm->raschet;

    // Empty choices are gathered first and told in one message.
    QString missing;
    if (task->GetComboBoxText(QStringLiteral("oneSubstationComboBox")).isEmpty())
        missing += QStringLiteral("Подстанция 1 \n");
    if (task->GetComboBoxText(QStringLiteral("lineComboBox")).isEmpty())
        missing += QStringLiteral("Линия \n");
    if (raschet.lineVoltage.isEmpty())
        missing += QStringLiteral("Класс напряжения ВЛ \n");
    const QString type = schemes->GetComboBoxText(QStringLiteral("typeschemeComboBox"));
    if (type.isEmpty())
        missing += QStringLiteral("Тип схемы \n");
    if (schemes->GetComboBoxText(QStringLiteral("schemeComboBox")).isEmpty())
        missing += QStringLiteral("Схема");
    if (!missing.isEmpty()) {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка в заполнении полей:\n") + missing);
        return false;
    }

    // The count must be checked before the loop below, which writes arrULin and arrPG by index up
    // to n.
    const int n = task->listSubline.size();
    if (!segmentsFit(n))
        return false;

    mainForm->logger->InfoIfOn(QStringLiteral("Главная форма: Нажатие на кнопку: Расчитать"));
    conf->config.givenCurrent = Text::toDouble(ui->currentSetFusionTextBox->text());

    const TPG scheme = schemeRecord();
    for (int k = 0; k < n; ++k) {
        arrULin[k] = segmentRecord(k);
        arrPG[k] = scheme;
    }
    if (!engineAccepts(arrULin, n, scheme, {scheme.kind}))
        return false;
    // This flag also decides the last argument of Calculation(): arrTros is passed just when
    // groundWireTables() has filled it, otherwise nullptr.
    const bool cables = mainForm->lineWireClass == QLatin1String("4");
    if (cables && !groundWireTables(n))
        return false;

    // A missing transformer is a warning, not a refusal: the run goes on with the typed resistance
    // and reactance.
    QString message = transformerWarnings(feedsFromBothSubstations(scheme.kind));
    if (!message.isEmpty())
        CUi::warning(this, QStringLiteral("Внимание"), message);

    // rezPG outlives a run, so its two maxima are zeroed here, as beginVariants() does for the
    // variant runs.
    rezPG.pMax = 0;
    rezPG.pSteady = 0;

    bool finished = false;
    const bool upg = schemes->GetChecked(QStringLiteral("UPGCheckBox"));
    // The window is cleared, given its list kind and shown before the engine call, so that it is
    // already open while the calculation runs.
    auto showResult = [&](const QString &kind, CResultForm::Items items) {
        mainForm->calcKind = kind;
        result->Clear();
        result->listItems(items);
        result->show();
    };
    // Both types go through the same engine call and differ here in calcKind alone. The cable
    // tables depend on the line's wire class, not on this type.
    if (type == QStringLiteral("Переменный ток") || type == QStringLiteral("Трос")) {
        showResult(type == QStringLiteral("Трос") ? QStringLiteral("TR") : QStringLiteral("AC"),
                   CResultForm::Items::Segments);
        conf->config.stopAt240 = true;
        finished = result->Calculation(arrULin, n, arrPG, arrTime, arrTemp, arrCurrent, arrIcePrevent, arrMaxCurrent,
                                       arrP, arrQ, arrS, conf->config, cables ? arrTros : nullptr);
    } else if (type == QStringLiteral("Постоянный ток") && upg) {
        upgRun = true;
        showResult(QStringLiteral("UP"), CResultForm::Items::Cycles);
        finished = result->CalculationUPG(arrULin, n, arrPG, &rezPG, &rezPGPoln, conf->config, &result->powerP,
                                          &result->powerQ, &result->powerS);
    } else if (type == QStringLiteral("Постоянный ток")) {
        upgRun = false;
        showResult(QStringLiteral("DC"), CResultForm::Items::Cycles);
        finished = result->CalculationDC(arrULin, n, arrPG, &rezPG, &rezPGPoln, conf->config);
    }

    for (const QString &error : qAsConst(Report.listErrors))
        message += error;
    if (!message.isEmpty())
        CUi::warning(this, QStringLiteral("Ошибка вычисления параметров ТПГ"), message);
    return finished;
}

bool CsettingsTabPage::segmentsFit(int n)
{
    // The page holds the records of at most this many segments.
    if (n <= kMaxLineSegments)
        return true;
    CUi::critical(this, QStringLiteral("Ошибка"), CRasPG::tooManySegments(n, kMaxLineSegments));
    return false;
}

// Tries the same segments under each kind in turn and stops at the first refusal, showing the
// engine's reason. Since pg is taken by value, changing its kind does not reach the caller's
// record. Solved_Auto passes the ticked schemes, Solved_Combo its two.
bool CsettingsTabPage::engineAccepts(const TULin *lin, int n, TPG pg, const QList<int> &kinds)
{
    TPG schemes[kMaxLineSegments];
    for (int kind : kinds) {
        pg.kind = kind;
        // The smaller of the two numbers keeps the fill inside the local array even if n is too
        // large. CheckInput() still receives the real n together with the limit.
        std::fill(schemes, schemes + std::min(n, kMaxLineSegments), pg);
        QString why;
        if (!CRasPG::CheckInput(lin, n, schemes, mainForm->configuration->config, kMaxLineSegments, &why)) {
            CUi::critical(this, QStringLiteral("Ошибка"), why);
            return false;
        }
    }
    return true;
}

bool CsettingsTabPage::feedsFromBothSubstations(int kind)
{
    static const int kinds[] = {CRasPG::cF_F11, CRasPG::cF_F22, CRasPG::cF_FZ11,
                                CRasPG::cF_2F11, CRasPG::cF_2F22, CRasPG::cF_2FZ11};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

QString CsettingsTabPage::transformerWarnings(bool bothSubstations)
{
    const tRaschet &raschet = mainForm->raschet;
    QString message;
    // An id below 1 stands for no transformer chosen. When both substations feed the line, an
    // extra line break sets the first warning apart from the second.
    if (raschet.Trans1.id < 1)
        message += kNoTransformer1 + (bothSubstations ? QStringLiteral("\n") : QString());
    if (bothSubstations && raschet.Trans2.id < 1)
        message += kNoTransformer2;
    return message;
}

// Joins two lists by position: the length, weather and ice come from listSubline, the wire data
// and reactance from listXud. The index must exist in listSubline, while a missing listXud row
// gives default wire values.
TULin CsettingsTabPage::segmentRecord(int k) const
{
    const tSublineTableWidgetData &segment = mainForm->newTask->listSubline.at(k);
    const txUdDataTableWidgetData wire = listXud.value(k);
    TULin lin;
    lin.name = wire.wireName;
    lin.SAl = wire.SAl;
    lin.Sst = wire.Sst;
    lin.dpr = wire.dpr;
    lin.mAl = wire.mAl;
    lin.mst = wire.mst;
    lin.r20 = wire.r20;
    // This is the coefficient replaceBeta() stored at the start of the run, not the one read when
    // the page was filled.
    lin.beta = wire.beta;
    lin.p_count = int(segment.p_count);
    lin.maxTempInLongTime = wire.maxTempInLongTime;
    lin.length = segment.length;
    lin.Lgu = segment.ulin.Lgu;
    lin.T = segment.ulin.T;
    lin.Vv = segment.ulin.Vv;
    lin.Ang = segment.ulin.Ang;
    lin.bg = segment.ulin.bg;
    lin.gamma = segment.ulin.gamma;
    lin.Xyd = wire.xud;
    return lin;
}

// The values come from the fields as they stand at the call. Solved_Combo relies on this: it
// switches the fields to the scheme of each pass and then calls this again. The variant runs
// replace `kind` afterwards.
TPG CsettingsTabPage::schemeRecord() const
{
    const tRaschet &raschet = mainForm->raschet;
    // A computed value of the feeding system takes the place of the typed one.
    auto computedOr = [](const QLineEdit *computed, const QLineEdit *typed) {
        // With an empty computed field and "12.5" typed, the result is 12.5; with "3.2" computed,
        // it is 3.2. The comparison is by text, so "0.00" counts as a computed value.
        const QString text = computed->text();
        return Text::toDouble(text.isEmpty() || text == QLatin1String("0") ? typed->text() : text);
    };
    auto value = [](const QLineEdit *field) { return Text::toDouble(field->text()); };

    TPG pg;
    pg.classU = CRasPG::classUByKey(QStringLiteral("U") + raschet.lineVoltage);
    pg.kind = CRasPG::schemeByKey(raschet.NameScheme);
    pg.Xsys1 = computedOr(ui->Xras1TextBox, ui->xSys1TextBox);
    pg.Xsys2 = computedOr(ui->Xras2TextBox, ui->xSys2TextBox);
    pg.Rsys1 = computedOr(ui->Rras1TextBox, ui->rSys1TextBox);
    pg.Rsys2 = computedOr(ui->Rras2TextBox, ui->rSys2TextBox);
    pg.Rzaz1 = value(ui->rZaz1TextBox);
    pg.Rzaz2 = value(ui->rZaz2TextBox);
    pg.Rzem = value(ui->rUdTextBox);
    pg.U1 = value(ui->uLin1TextBox);
    pg.U2 = value(ui->uLin2TextBox);
    pg.Xreac1 = value(ui->xReak1TextBox);
    pg.Xreac2 = value(ui->xReak2TextBox);
    return pg;
}

bool CsettingsTabPage::groundWireTables(int n)
{
    // Every segment is computed with its own cable's table: a cable of
    // another section has another resistance at the same current.
    QStringList missing;
    for (int k = 0; k < n; ++k) {
        // Resetting the slot first keeps the points of an earlier run out of this one.
        arrTros[k] = Ttros();
        // The lists stored with the cable are preferred; the table lookup by steel section is just
        // the fallback for a row that cannot be read.
        if (k >= listXud.size() || readTrosRow(listXud.at(k), &arrTros[k]))
            continue;
        loadTrosInfo(Text::num(listXud.at(k).Sst), k);
        // loadTrosInfo() reports no result of its own but writes into listXud, so the row is read
        // again. If it still fails, the cable is listed in the refusal.
        if (!readTrosRow(listXud.at(k), &arrTros[k]))
            missing << segmentOf(listXud.at(k), k)
                           + QStringLiteral(": трос «%1»")
                                 .arg(Text::shortened(listXud.at(k).wireName, Text::kListedName));
    }
    if (missing.isEmpty())
        return true;
    CUi::critical(this, QStringLiteral("Ошибка"),
                  QStringLiteral("Расчет не выполнен: у тросов этих участков нет таблицы сопротивлений, и по "
                                 "сечению стали ее не подобрать.\n")
                      + namedSegments(missing)
                      + QStringLiteral("\nЗадайте тросу таблицу в справочнике «Типы тросов»."));
    return false;
}

// The table is loaded again before the rows are visited, so a coefficient changed since the page
// was filled is used. A row whose coefficient is not found gets 0 and a reason, and
// coefficientsKnown() then refuses the run.
void CsettingsTabPage::replaceBeta()
{
    CConfiguration *conf = mainForm->configuration;
    conf->loadBeta_table();
    for (txUdDataTableWidgetData &row : listXud) {
        row.betaMissing.clear();
        // A type no catalogue holds is refused for itself.
        if (row.wireKnown && !conf->coefficient(row.b, &row.beta, &row.betaMissing))
            row.beta = 0;
    }
}

void CsettingsTabPage::loadTrosInfo(const QString &steelSection, int row)
{
    if (row < 0 || row >= listXud.size())
        return;
    const int s = Text::toInt(steelSection);
    QString where;
    QStringList params;
    // Sections of 56 to 64 and above 75 take the first branch, those below 30 and 41 to 44 the
    // second. The rest, 30 to 40, 45 to 55 and 65 to 75, are looked up by range: 50 needs a row
    // with R1 <= 50 <= R2.
    if (s > 75 || (s >= 56 && s <= 64)) {
        where = QStringLiteral("id <> 1");
    } else if (s < 30 || (s >= 41 && s <= 44)) {
        where = QStringLiteral("id <> 3");
    } else {
        where = QStringLiteral("R1 <= $1 AND R2 >= $1");
        params << QString::number(s);
    }
    pg_result *res = nullptr;
    const int count = DataBase.Read(QStringLiteral("SELECT I, X, R FROM TROSWIRE WHERE ") + where
                                        + QStringLiteral(" ORDER BY id"),
                                    params, res);
    // Rows are sorted by id and the last is used, so the highest matching id wins. Without a match
    // the cable's lists stay as they were and groundWireTables() refuses it.
    if (count > 0) {
        txUdDataTableWidgetData &r = listXud[row];
        r.I = CDataBase::Cell(res, count - 1, 0);
        // The query returns X before R, so cell 1 is X and cell 2 is R. Reordering the columns
        // there means changing these indexes too.
        r.X = CDataBase::Cell(res, count - 1, 1);
        r.R = CDataBase::Cell(res, count - 1, 2);
    }
    CDataBase::Clear(res);
}

// Appends one result per segment in line order, so entry k of wightLoadOut belongs to segment k.
// Clearing the list first keeps that true on a repeated start.
void CsettingsTabPage::CalculationWightLoad()
{
    tRaschet &raschet = mainForm->raschet;
    raschet.wightLoadOut.clear();
    const QList<tSublineTableWidgetData> &segments = mainForm->newTask->listSubline;
    for (int k = 0; k < segments.size(); ++k) {
        const txUdDataTableWidgetData wire = listXud.value(k);
        // This is a reference to the shared input record, overwritten on each turn: after the loop
        // it holds the last segment's values.
        TWightLoadIn &in = raschet.wightLoadIn;
        // L and f come from the page's fields and are the same for each segment; the wire, gamma
        // and b change with k.
        in.L = Text::toDouble(ui->L_TextBox->text());
        in.f = Text::toDouble(ui->S_TextBox->text());
        in.S = wire.SAl + wire.Sst;
        in.mass = wire.mAl + wire.mst;
        in.d = wire.dpr;
        in.gamma = segments.at(k).ulin.gamma;
        in.b = segments.at(k).ulin.bg;
        TWightLoadOut out;
        CCalcWightLoad::WightLoad(in, &out);
        raschet.wightLoadOut.append(out);
    }
}
