#include "workspace/cresultform.h"
#include "ui_cresultform.h"

#include "common/cui.h"
#include "common/workfolder.h"
#include "database/cconfiguration.h"
#include "engine/ccalcupg.h"
#include "engine/engineconst.h"
#include "reports/creport.h"
#include "reports/creport_ac.h"
#include "reports/creport_ac_combo.h"
#include "reports/creport_dc.h"
#include "reports/creport_dc_auto.h"
#include "reports/creport_dc_combo.h"
#include "reports/creport_tr.h"
#include "reports/creportframe.h"
#include "reports/creportui.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "workspace/cschemesliptabpage.h"
#include "workspace/csettingstabpage.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString kOpen = QStringLiteral("open");
const QString kSave = QStringLiteral("save");
const QString kSegmentPrefix = QStringLiteral("Участок");
const QString kCyclePrefix = QStringLiteral("Цикл");
const QString kRed = QStringLiteral("color: rgb(255, 0, 0);");
const QString kBlack = QStringLiteral("color: rgb(0, 0, 0);");
const QString kRegimeImpossible = QStringLiteral("Режим невозможен: ");
const QString kNothingToMelt = QStringLiteral("Гололеда на участках нет (длина гололедного участка или толщина стенки "
                                              "гололеда равна 0): плавить нечего");

// No segment has ice to melt, by the reports' rule.
bool iceOnNone(const TULin *lin, int n)
{
    return std::all_of(lin, lin + std::max(0, std::min(n, kMaxLineSegments)), CReportFrame::nothingToMelt);
}

QString progressLine(const QString &prefix, int number, const QString &time, const QString &current)
{
    return QStringLiteral("(%1 %2) Время плавки, минут: %3; Ток  плавки, ампер: %4")
        .arg(prefix)
        .arg(number)
        .arg(time, current);
}

// An item the user cut short: no melting time and no current of a result,
// only where it was when it stopped (nothing for a cycle stopped before its
// first step).
QString interruptedLine(const QString &prefix, int number, const QString &time, const QString &current)
{
    const QString head = QStringLiteral("(%1 %2) Расчет прерван пользователем").arg(prefix).arg(number);
    if (time.isEmpty())
        return head;
    return head + QStringLiteral(": время, минут: %1; Ток  плавки, ампер: %2").arg(time, current);
}

QMap<QString, CResultForm::ReportWriter> &writerOverrides()
{
    static QMap<QString, CResultForm::ReportWriter> writers;
    return writers;
}

// A name in the folder that nothing (not even a dangling link) holds yet.
QString unusedTemporaryName(const QString &folder)
{
    for (;;) {
        const QString path = folder + QStringLiteral("/tmp%1.xlsx")
                                          .arg(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max()));
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return path;
    }
}
} // namespace

CResultForm::CResultForm(QWidget *parent) : QWidget(parent), linePrefix(kSegmentPrefix), ui(new Ui::CResultForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    engine.setProgressSink(this);
}

CResultForm::~CResultForm()
{
    delete ui;
}

void CResultForm::Clear()
{
    resultCount = 0;
    ui->listWidget->clear();
    unmelted.clear();
    clearFields();
}

void CResultForm::clearFields()
{
    setFieldText(ui->textBox1, QString());
    setFieldText(ui->textBox2, QString());
    setTimeColour(kBlack);
    overTime = false;
}

void CResultForm::listItems(Items items)
{
    segmentItems = items == Items::Segments;
    linePrefix = segmentItems ? kSegmentPrefix : kCyclePrefix;
    ui->label3->setText(segmentItems ? QStringLiteral("По участкам:") : QStringLiteral("По циклам:"));
    ui->button2->setText(segmentItems ? QStringLiteral("Прервать\nрасчет") : QStringLiteral("Прервать\nрасчет цикла"));
}

void CResultForm::AddToList(const QString &text)
{
    addLine(text, false);
}

QListWidgetItem *CResultForm::addLine(const QString &text, bool beyondLimit)
{
    QListWidget *list = ui->listWidget;
    // Measured in the font the window's style sheet gives, also before it
    // was first shown.
    list->ensurePolished();
    auto *item = new QListWidgetItem(text, list);
    if (beyondLimit)
        item->setForeground(QColor(255, 0, 0));
    // The list lays out every line again after each new one; a line that
    // keeps its measured size is not measured again (a run of many schemes
    // adds hundreds).
    item->setSizeHint(list->sizeHintForIndex(list->model()->index(list->row(item), 0)));
    return item;
}

void CResultForm::OnResult(const QString &message)
{
    if (message == QLatin1String(CProgressSink::kStart)) {
        ui->button2->setEnabled(true);
        ui->button3->setEnabled(true);
        ui->button1->setEnabled(false);
        ui->button5->setEnabled(false);
    } else if (message == QLatin1String(CProgressSink::kSuccess)) {
        ++resultCount;
        AddToList(progressLine(linePrefix, resultCount, ui->textBox1->text(), ui->textBox2->text()));
    } else if (message == QLatin1String(CProgressSink::kEnd)) {
        ui->button1->setEnabled(true);
        ui->button5->setEnabled(true);
        ui->button2->setEnabled(false);
        AddToList(QStringLiteral("---------- Расчет линии окончен ----------"));
    } else {
        CUi::critical(this, QStringLiteral("Ошибка"), QStringLiteral("Произошла непредвиденная ошибка"));
    }
}

void CResultForm::Update(double time, double current)
{
    // Half a minute and more counts as a whole one; but a time beyond the
    // limit never reads as one within it (120.2 minutes against a limit of
    // 120 shows 121): the list said it is more.
    double minutes = std::floor(time + 0.5);
    if (time > limitTime && minutes <= limitTime)
        minutes = std::floor(limitTime) + 1;
    setFieldText(ui->textBox1, std::isfinite(time) ? QString::number(minutes, 'f', 0) : QString());
    if (time > limitTime && !overTime) {
        overTime = true;
        setTimeColour(kRed);
        listOverTime();
    }
    if (limitTime > time) {
        setTimeColour(kBlack);
        overTime = false;
    }
    setFieldText(ui->textBox2, std::isfinite(current) ? QString::number(current, 'f', 2) : QString());
}

QString CResultForm::limitText() const
{
    return std::isfinite(limitTime) ? QString::number(std::trunc(limitTime), 'f', 0) : QString();
}

void CResultForm::listOverTime()
{
    const QString text = QStringLiteral("(%1 %2) Время плавки более %3 минут");
    // The segments of an alternating-current line melt side by side: the
    // limit passes for every one still iced, each named by its number in
    // the line.
    if (segmentItems && !unmelted.isEmpty()) {
        for (int segment : qAsConst(unmelted))
            overTimeLines << addLine(text.arg(linePrefix).arg(segment + 1).arg(limitText()), true);
        overTimeListed = true;
        return;
    }
    const int number = !segmentItems && currentItem >= 0 ? currentItem + 1 : resultCount + 1;
    overTimeLines << addLine(text.arg(linePrefix).arg(number).arg(limitText()), true);
}

void CResultForm::listMelted(int item)
{
    ++resultCount;
    unmelted.removeAll(item);
    // The segments of an alternating-current line melt in any order: the
    // line names the one that melted by its number in the line, as page 1
    // and the report do.
    const int number = item >= 0 ? item + 1 : resultCount;
    AddToList(progressLine(linePrefix, number, ui->textBox1->text(), ui->textBox2->text()));
}

void CResultForm::listInterrupted()
{
    // The interrupt ends the whole line: every segment still iced stops at
    // the time shown, with the current of its own wires.
    for (int segment : qAsConst(unmelted)) {
        const double current = segment < kMaxLineSegments ? segmentCurrent[segment] : 0.0;
        ++resultCount;
        AddToList(interruptedLine(linePrefix, segment + 1, ui->textBox1->text(),
                                  std::isfinite(current) ? QString::number(current, 'f', 2) : QString()));
    }
    unmelted.clear();
}

void CResultForm::listEndWithoutMelting()
{
    if (nothingIced) {
        AddToList(kNothingToMelt);
        return;
    }
    // The run stops after 240 simulated minutes; with a maximal time beyond
    // that no line has told the segments still iced. (A run that failed
    // before, its temperatures running away, is told by its error.)
    if (overTimeListed || !(pendingTime + runStep > EngineConst::kStopMinutes))
        return;
    const QString minutes = QString::number(EngineConst::kStopMinutes, 'f', 0);
    for (int segment : qAsConst(unmelted))
        addLine(QStringLiteral("(%1 %2) Время плавки более %3 минут").arg(linePrefix).arg(segment + 1).arg(minutes),
                true);
}

void CResultForm::setFieldText(QLineEdit *field, const QString &text)
{
    // The engine reports every time step; a field repainted for a text it
    // already shows makes a long run many times slower than its engine.
    if (field->text() != text)
        field->setText(text);
}

void CResultForm::setTimeColour(const QString &styleSheet)
{
    // A style sheet set anew restyles the field even when it is the same.
    if (ui->textBox1->styleSheet() != styleSheet)
        ui->textBox1->setStyleSheet(styleSheet);
}

// ------------------------------------------------------------ progress sink

void CResultForm::onResult(const QString &text, int item)
{
    const bool start = text == QLatin1String(CProgressSink::kStart);
    // The controlled run reports START after the update of every step of
    // its cycle: the event-loop pass after that update has just run.
    startOfStep = start && timeLoop && !cycleOver && item == currentItem;
    // The progress lines and the end show the values of the last step.
    if (!start)
        showPendingUpdate();
    currentItem = item;
    cycleOver = !start;
    if (text == QLatin1String(CProgressSink::kSuccess)) {
        // A cycle is listed where it ends (onCycleEnd), whether or not a
        // SUCCESS follows.
        if (segmentItems)
            listMelted(item);
        return;
    }
    if (text == QLatin1String(CProgressSink::kEnd)) {
        endSeen = true;
        if (segmentItems && lineInterrupted)
            listInterrupted();
        else if (segmentItems)
            listEndWithoutMelting();
        else if (nothingIced)
            AddToList(kNothingToMelt);
    }
    OnResult(text);
}

void CResultForm::onCycleEnd(int item, bool melted)
{
    showPendingUpdate();
    currentItem = item;
    cycleOver = true;
    const bool stepped = steppedItem == item;
    ++resultCount;
    // A cycle with no ice on the line melted nothing: no melting time (the
    // field's 0 would read as one), only the current its loop drove at its
    // start.
    if (nothingIced && melted) {
        setFieldText(ui->textBox1, QString());
        const QString line = QStringLiteral("(%1 %2) Плавки нет").arg(linePrefix).arg(item + 1);
        addLine(stepped ? line + QStringLiteral("; Ток  плавки, ампер: ") + ui->textBox2->text() : line, false);
        return;
    }
    // Cut short: neither a melting time nor one beyond the limit. A cycle
    // interrupted before its first step got nowhere.
    if (!melted && interruptedCycles.contains(item)) {
        addLine(interruptedLine(linePrefix, item + 1, stepped ? ui->textBox1->text() : QString(), ui->textBox2->text()),
                false);
        return;
    }
    QString time = ui->textBox1->text();
    const QString current = ui->textBox2->text();
    // The time limit (or the most steps a run may take) ended a cycle whose
    // ice is not gone: no melting time to show.
    const bool beyondLimit = !melted;
    if (beyondLimit) {
        time = QStringLiteral("Более ") + limitText();
        setFieldText(ui->textBox1, time);
        setTimeColour(kRed);
        overTime = true;
    }
    addLine(progressLine(linePrefix, item + 1, time, current), beyondLimit);
}

void CResultForm::onUpdate(double time, double current, int item)
{
    currentItem = item;
    steppedItem = item;
    if (segmentItems && item >= 0 && item < kMaxLineSegments)
        segmentCurrent[item] = current;
    timeLoop = true;
    cycleOver = false;
    pendingTime = time;
    pendingCurrent = current;
    pendingUpdate = true;
    // The engine reports every time step, thousands in a long run: the
    // fields follow at most kUpdateInterval ms apart, so that painting them
    // does not cost more than the run itself. Crossing the time limit shows
    // at once.
    const bool crossing = (time > limitTime && !overTime) || (limitTime > time && overTime);
    if (crossing || !shownUpdate.isValid() || shownUpdate.elapsed() >= kUpdateInterval)
        showPendingUpdate();
}

void CResultForm::showPendingUpdate()
{
    if (!pendingUpdate)
        return;
    pendingUpdate = false;
    shownUpdate.start();
    Update(pendingTime, pendingCurrent);
}

void CResultForm::afterReport()
{
    if (startOfStep) {
        startOfStep = false;
        return;
    }
    CProgressSink::afterReport();
}

QString CResultForm::calculationKind() const
{
    return mainForm ? mainForm->calcKind : QString();
}

// ------------------------------------------------------------ calculation

bool CResultForm::beginCalculation()
{
    if (inCalculation)
        return false;
    inCalculation = true;
    closed = false;
    // One set of flags per calculation: a multi-variant run's report reads
    // the flags of all its passes, and a run never inherits another's.
    if (mainForm)
        std::fill(std::begin(mainForm->interruptFlags), std::end(mainForm->interruptFlags), 0);
    return true;
}

void CResultForm::endCalculation()
{
    inCalculation = false;
}

void CResultForm::startEngineCall()
{
    // The first step of an engine call shows at once.
    pendingUpdate = false;
    startOfStep = false;
    shownUpdate.invalidate();
    currentItem = -1;
    timeLoop = false;
    endSeen = false;
    cycleOver = false;
    lineInterrupted = false;
    interruptedCycles.clear();
    leftIced.clear();
    unmelted.clear();
    nothingIced = false;
    overTimeListed = false;
    overTimeLines.clear();
    steppedItem = -1;
    // Each engine call shows its own values from its first step on.
    clearFields();
}

void CResultForm::nothingToReport()
{
    ui->button1->setEnabled(false);
    ui->button5->setEnabled(false);
    ui->button2->setEnabled(false);
    ui->button3->setEnabled(true);
}

void CResultForm::engineFailed(const QString &message)
{
    nothingToReport();
    // The call stopped before its end: the segments it named as beyond the
    // time limit were never finished, and the fields hold a step that led
    // nowhere. What melted before stays listed.
    for (QListWidgetItem *line : qAsConst(overTimeLines))
        delete line;
    overTimeLines.clear();
    clearFields();
    addLine(QStringLiteral("Расчет остановлен: %1").arg(message), true);
    CUi::critical(this, QStringLiteral("Ошибка"), message);
}

void CResultForm::flagUnmeltedAC(const TULin *lin, int n, const double *time)
{
    // An interrupt after the time limit cuts nothing short: the segments
    // still iced have run beyond the limit, and the report says so.
    if (!lineInterrupted || pendingTime > limitTime)
        return;
    for (int i = 0; i < n && i + 1 < kInterruptFlagCount; ++i) {
        const bool iced = lin[i].bg > 0 && lin[i].Lgu > 0;
        if (!iced || time[i] != 0)
            continue;
        leftIced.insert(i);
        if (mainForm)
            mainForm->interruptFlags[i + 1] = 1;
    }
}

void CResultForm::flagUnmeltedDC(const TULin *lin, int n, TREZ_PG &rez)
{
    // The record may hold an earlier pass's marks.
    std::fill(std::begin(rez.interrupted), std::end(rez.interrupted), false);
    for (int cycle : qAsConst(interruptedCycles)) {
        if (cycle < 0 || cycle >= std::min(rez.cycles, kMaxCycles))
            continue;
        for (int i = 0; i < n && i < kMaxEngineSegments && i + 1 < kInterruptFlagCount; ++i) {
            if (!(lin[i].Lgu > 0 && rez.time[cycle][i] < 0))
                continue;
            rez.interrupted[cycle] = true;
            if (mainForm)
                mainForm->interruptFlags[i + 1] = 1;
        }
    }
}

bool CResultForm::leftIcedByInterrupt(int segment) const
{
    return leftIced.contains(segment);
}

bool CResultForm::Calculation(TULin *lin, int n, TPG *pg, double *time, double *temperature, double *current,
                              double *icePrevent, double *maxCurrent, double *p, double *q, double *s,
                              TConfig config, const Ttros *tros)
{
    listItems(Items::Segments);
    limitTime = config.maxTime;
    segCount = n;
    runLin = lin;
    runPG = pg;
    double *arrays[8] = {time, temperature, current, icePrevent, maxCurrent, p, q, s};
    std::copy(std::begin(arrays), std::end(arrays), std::begin(runArrays));
    if (closed)
        return false;
    // Schemes without a supply formula leave P, Q and S as they are: a run
    // must not show the powers of the run before it.
    for (double *powers : {p, q, s})
        if (powers)
            std::fill(powers, powers + std::max(0, std::min(n, kMaxLineSegments)), 0.0);

    startEngineCall();
    for (int i = 0; i < std::min(n, kMaxLineSegments); ++i)
        if (lin[i].bg > 0 && lin[i].Lgu > 0)
            unmelted << i;
    nothingIced = unmelted.isEmpty();
    runStep = config.presision;
    QString error;
    if (!engine.RasCxPG(lin, n, pg, time, temperature, current, icePrevent, maxCurrent, p, q, s, config, tros,
                        &error)) {
        engineFailed(error);
        return false;
    }
    if (!endSeen)
        return false;
    flagUnmeltedAC(lin, n, time);
    return true;
}

void CResultForm::keepDirectCurrentRun(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln,
                                       const TConfig &config)
{
    listItems(Items::Cycles);
    limitTime = config.maxTime;
    segCount = n;
    runLin = lin;
    runPG = pg;
    runRezPG = rez;
    runRezPGPoln = poln;
    // The rectifiers' loop has no resistance of the feeding systems.
    for (int i = 0; i < n; ++i) {
        pg[i].Rsys1 = 0;
        pg[i].Rsys2 = 0;
    }
}

bool CResultForm::directCurrentPass(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln,
                                    const TConfig &config)
{
    if (closed)
        return false;
    startEngineCall();
    nothingIced = iceOnNone(lin, n);
    QString error;
    if (!engine.RasTRp(lin, n, pg, rez, poln, config, {}, {}, &error)) {
        engineFailed(error);
        return false;
    }
    if (!endSeen)
        return false;
    flagUnmeltedDC(lin, n, *rez);
    return true;
}

bool CResultForm::CalculationUPG(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig config,
                                 QList<double> *p, QList<double> *q, QList<double> *s)
{
    keepDirectCurrentRun(lin, n, pg, rez, poln, config);
    for (QList<double> *series : {p, q, s})
        if (series)
            series->clear();

    // A combined melting leaves the records on its second scheme; the
    // controlled run starts again from the first, and the supply regime is
    // that of the first scheme's loop, whose cycle-1 temperatures it reads.
    const std::vector<TPG> firstScheme(pg, pg + std::max(0, n));

    // Uncontrolled rectifiers first: the current of the controlled run is
    // chosen from this result. Each pass lists its cycles from 1.
    if (!closed)
        AddToList(QStringLiteral("Неуправляемая ВУ:"));
    if (!directCurrentPass(lin, n, pg, rez, poln, config) || closed)
        return false;
    for (int i = 0; i < n; ++i)
        pg[i].kind = firstScheme[i].kind;
    Report.listRezPG.append(*rez);
    Report.listRezPGPoln.append(*poln);
    Report.listRegim1.append(tTYPE_Regim());
    Report.listRegim2.append(tTYPE_Regim());

    const double current = CRasPG::UpgCurrent(lin, n, *rez, *poln);
    const TConfig settings = mainForm ? mainForm->configuration->config : config;
    // The controlled run stops at the maximal time of the settings it is given.
    limitTime = settings.maxTime;
    AddToList(QStringLiteral("Управляемая ВУ:"));
    startEngineCall();
    nothingIced = iceOnNone(lin, n);
    QString error;
    QString supplyMessage;
    if (!engine.upg(lin, n, pg, rez, poln, settings, current, p, q, s, &error)) {
        // A current the rectifier cannot give still leaves the melting
        // computed: it is a message of the supply regime, not a failure.
        if (!error.startsWith(kRegimeImpossible)) {
            engineFailed(error);
            return false;
        }
        supplyMessage = error;
    }
    if (!endSeen)
        return false;
    flagUnmeltedDC(lin, n, *rez);

    const tTYPE_Transformator transformer1 = mainForm ? mainForm->raschet.Trans1 : tTYPE_Transformator();
    const tTYPE_Transformator transformer2 = mainForm ? mainForm->raschet.Trans2 : tTYPE_Transformator();
    tTYPE_Regim regime1, regime2;
    QString message;
    CCalcUPG::CalcShema(n, lin, firstScheme.data(), *poln, current, transformer1, transformer2, &regime1, &regime2,
                        &message);
    // The powers of the run's minutes in the same regime as the report's,
    // each at the loop voltage of its minute.
    if (n > 0)
        CCalcUPG::SupplySeries(firstScheme[0], current, transformer1, transformer2, p, q, s);
    if (!supplyMessage.isEmpty() && supplyMessage != message)
        message = message.isEmpty() ? supplyMessage : supplyMessage + QLatin1Char('\n') + message;

    Report.listRegim1.append(regime1);
    Report.listRegim2.append(regime2);
    Report.listErrors.append(QString());
    Report.listErrors.append(message);
    AddToList(message);
    return true;
}

bool CResultForm::CalculationDC(TULin *lin, int n, TPG *pg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig config)
{
    keepDirectCurrentRun(lin, n, pg, rez, poln, config);
    if (!directCurrentPass(lin, n, pg, rez, poln, config))
        return false;
    for (int k = 0; k < 2; ++k) {
        Report.listRegim1.append(tTYPE_Regim());
        Report.listRegim2.append(tTYPE_Regim());
    }
    return true;
}

// ------------------------------------------------------------ buttons

void CResultForm::on_button2_clicked()
{
    showPendingUpdate();
    engine.ResetToLine();
    // What the interrupt ended is listed once the engine has ended it: the
    // alternating-current run ends the whole line after the step in
    // progress (it forgets an interrupt pressed before its time loop), the
    // direct-current runs the cycle of the last report, unless that report
    // already ended it.
    if (segmentItems) {
        if (timeLoop)
            lineInterrupted = true;
    } else if (!cycleOver) {
        interruptedCycles.insert(currentItem);
    }
}

void CResultForm::on_button3_clicked()
{
    engine.Exit();
    if (inCalculation)
        closed = true;
    hide();
    if (!tempPath.isEmpty()) {
        QFile::remove(tempPath);
        tempPath.clear();
    }
}

void CResultForm::closeEvent(QCloseEvent *event)
{
    // A calculation left running behind a hidden window could not be stopped
    // any more, and the pages it reads would be open to changes again.
    on_button3_clicked();
    QWidget::closeEvent(event);
}

void CResultForm::on_button1_clicked()
{
    if (mainForm)
        mainForm->reportAction = kOpen;
    const QString previous = tempPath;
    const QString path = CreateFile();
    if (path.isEmpty())
        return;
    const CReportOutcome outcome = writeReport(reportContext(path));
    // Only a workbook this click wrote is handed to the desktop.
    if (ReportUi::tell(this, outcome)) {
        if (CUi::openLocalFile(path, this) == CUi::Opened::Refused)
            CUi::critical(this, CReportOutcome::kFailureTitle,
                          QStringLiteral("Не удалось открыть файл %1").arg(QDir::toNativeSeparators(path)));
    } else {
        tempPath = previous;
    }
}

void CResultForm::on_button5_clicked()
{
    if (mainForm)
        mainForm->reportAction = kSave;
    const QString path = CreateFile();
    bool written = false;
    if (path != CReportContext::kNotSave)
        written = ReportUi::tell(this, writeReport(reportContext(path)));
    if (!mainForm)
        return;
    // The archive is shared: a role that may not create calculations keeps
    // its workbook only. Said once, or the user would take the calculation
    // for archived, as every other role's save is.
    if (User.IsCalcCreate == 0) {
        const QString why = QStringLiteral("у роли пользователя нет права «Создание» в «Параметрах расчетов».");
        const QString saved = QStringLiteral("Отчет сохранен в файл %1, но расчет не записан в архив: ");
        CUi::information(this, QStringLiteral("Сохранение отчета"),
                         (written ? saved.arg(QDir::toNativeSeparators(path))
                                  : QStringLiteral("Расчет не записан в архив: "))
                             + why);
        return;
    }
    // The archive row names the workbook only once it exists.
    mainForm->newTask->addArchveTask(written ? path : CReportContext::kNotSave, QDateTime::currentDateTime());
}

QString CResultForm::CreateFile()
{
    // "output" is the user's alone (made so where none stands); a link or a
    // folder others may write to is not written through.
    const QString output = QDir::currentPath() + QStringLiteral("/output");
    const bool view = mainForm && mainForm->reportAction == kOpen;
    QString reason;
    if (view) {
        if (!WorkFolder::ownFolder(output, &reason)) {
            CUi::critical(this, CReportOutcome::kFailureTitle,
                          QStringLiteral("Папка отчетов %1 недоступна: %2").arg(QDir::toNativeSeparators(output), reason));
            return QString();
        }
        tempPath = unusedTemporaryName(output);
        return tempPath;
    }
    // The dialog starts in "output"; where it cannot be used, the user picks
    // a folder anyway.
    const QString folder = WorkFolder::ownFolder(output, &reason) ? output : QDir::currentPath();
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd HH_mm_ss")) + QStringLiteral(".xlsx");
    const QString path = CUi::getSaveFileName(nullptr, QStringLiteral("Сохранить расчеты"), folder + QLatin1Char('/') + name,
                                              QStringLiteral("*.xlsx"));
    return path.isEmpty() ? CReportContext::kNotSave : path;
}

// ------------------------------------------------------------ reports

void CResultForm::setReportWriter(const QString &kind, ReportWriter writer)
{
    if (writer)
        writerOverrides().insert(kind, std::move(writer));
    else
        writerOverrides().remove(kind);
}

CReportContext CResultForm::reportContext(const QString &path) const
{
    CReportContext ctx;
    ctx.path = path;
    if (!mainForm)
        return ctx;
    const tRaschet &raschet = mainForm->raschet;
    ctx.lineVoltage = raschet.lineVoltage;
    ctx.lineName = mainForm->newTask->GetComboBoxText(QStringLiteral("lineComboBox"));
    for (const tSublineTableWidgetData &row : mainForm->newTask->listSubline)
        ctx.segmentNames << row.name;
    ctx.schemeText = mainForm->schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox"));
    ctx.interruptFlags = QVector<int>(std::begin(mainForm->interruptFlags), std::end(mainForm->interruptFlags));
    ctx.maxTime = mainForm->configuration->config.maxTime;
    ctx.nominTime = mainForm->configuration->config.nominTime;
    ctx.givenCurrent = mainForm->configuration->config.givenCurrentMode;
    // The alternating-current and ground-wire runs end after 240 simulated
    // minutes, whatever the maximal time.
    const QString kind = calculationKind();
    if (kind == QLatin1String("AC") || kind == QLatin1String("TR") || kind == QLatin1String("COMBO"))
        ctx.stopTime = EngineConst::kStopMinutes;
    ctx.upgRun = mainForm->settingsTabPage->upgRun;
    ctx.scheme1 = {raschet.scheme1.name, raschet.scheme1.description};
    ctx.scheme2 = {raschet.scheme2.name, raschet.scheme2.description};
    ctx.mechanicalSheet = mainForm->settingsTabPage->GetChecked(QStringLiteral("CalcWightLoadCheckBox"));
    ctx.spanLength = raschet.wightLoadIn.L;
    ctx.sag = raschet.wightLoadIn.f;
    ctx.wightLoadOut = raschet.wightLoadOut;
    return ctx;
}

CReportOutcome CResultForm::writeReport(const CReportContext &context) const
{
    const QString kind = calculationKind();
    const auto custom = writerOverrides().constFind(kind);
    if (custom != writerOverrides().constEnd())
        return custom.value()(context);

    CReportOutcome nothing;
    nothing.path = context.path;
    if (!runLin || !runPG)
        return nothing;
    if (kind == QLatin1String("AC")) {
        if (!runArrays[0])
            return nothing;
        return CReport_AC().CreateOutXls(context, segCount, runLin, runPG, runArrays[0], runArrays[1], runArrays[2],
                                         runArrays[3], runArrays[4], runArrays[5], runArrays[6], runArrays[7]);
    }
    if (kind == QLatin1String("TR")) {
        if (!runArrays[0])
            return nothing;
        return CReport_TR().CreateOutXls_TR(context, segCount, runLin, runPG, runArrays[0], runArrays[1],
                                            runArrays[2], runArrays[3], runArrays[4]);
    }
    if (kind == QLatin1String("DC") || kind == QLatin1String("UP")) {
        return CReport_DC().CreateOutXls(context, segCount, runLin, runPG, runRezPG, runRezPGPoln, powerP, powerQ,
                                         powerS, Report.listErrors);
    }
    if (kind == QLatin1String("AUTO")) {
        return CReport_DC_Auto().CreateOutXls(context, segCount, Report.listTULin, runPG, Report.listRezPG,
                                              Report.listRezPGPoln, Report.listNames, Report.listErrors);
    }
    if (kind == QLatin1String("COMBO")) {
        return CReport_AC_Combo().CreateOutXls(context, segCount, Report.listTULin, runPG, Report.listRezPGAC,
                                               Report.listNames);
    }
    if (kind == QLatin1String("cCombo_DC")) {
        return CReport_DC_Combo().CreateOutXls(context, segCount, Report.listTULin, runPG, Report.listRezPGAC,
                                               Report.listNames, Report.listErrors);
    }
    return nothing;
}
