#pragma once

#include "common/rangewarnings.h"
#include "engine/calcrecords.h"
#include "engine/dcrecords.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui {
class CsettingsTabPage;
}

// One row of the segment table: the segment, its wire and ground-wire data
// and its X_уд.
struct txUdDataTableWidgetData
{
    int trosMode = 0;           // 2 once the cable's impedance rows are loaded
    int l_s_id = 0;
    QString name;
    int l_id = 0;
    double length = 0;          // km
    int p_count = 0;
    int t_w_id = 0;             // user types + 1000
    int typeId = 0;             // id in its own table
    bool wireKnown = false;     // false: no catalogue holds t_w_id (the run is refused)
    QString wireName;
    int mk_w_id = 0;
    double SAl = 0, Sst = 0;    // mm²
    double mAl = 0, mst = 0;    // kg/km
    double dpr = 0;             // cm
    double r20 = 0;             // Ohm/km
    double b = 0;               // beta_table row
    double dst = 0;             // cm
    double maxTempInLongTime = 0;
    int trosId = 0, trosTypeId = 0;
    QString I, X, R;            // ";"-separated impedance points of a cable
    double beta = 0;            // read at the press (replaceBeta)
    QString betaMissing;        // why there is no coefficient to take: empty when beta holds it
    double xud = 0;             // Ohm/km
};

// Work page 3 "Параметры": the feeding networks of both substations, the
// given melting current, the span load, the segment table with X_уд, and the
// data of the last run between the run and its report. Other forms reach its
// fields by object name through the accessors.
class CsettingsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CsettingsTabPage(QWidget *parent = nullptr);
    ~CsettingsTabPage() override;

    // "Новый расчет": fields "0", the calculator's fields and the span load
    // closed, both boxes unticked, the table and listXud emptied.
    void clearAllForm();

    // Fields and boxes by object name; another name reads empty or false and
    // sets nothing. Setting a text runs no range check.
    QString GetTextBox_Text(const QString &name) const;
    void SetTextBox_Text(const QString &name, const QString &text);
    bool GetChecked(const QString &name) const;
    void SetChecked(const QString &name, bool checked);
    // "currentUPGTextBox", "currentSetFusionTextBox", "currentSetCheckBox".
    void SetTextBoxEnabled(const QString &name, bool enabled);

    // Opens a field with its range default in place of "0" or nothing, or
    // closes it keeping its text.
    void RefundTextBox(int on, QLineEdit *field, const QString &key);
    // The feeding-system calculator's answer for bus 1 or 2. It holds until
    // the user changes Хсис or Rсис of that substation.
    void SetParamSys(int bus, double R, double X, double U);
    // The system values the calculator computed that answer from (Хсис,
    // Rсис in Ohm, Uсис in kV), kept with it: page 3 shows Хсис 0 meanwhile,
    // and the calculator opened again starts from them, so that computing
    // again (after a changed transformer) needs nothing the page no longer
    // shows. They go when the answer goes.
    struct SystemValues
    {
        bool held = false;
        double xSys = 0;
        double rSys = 0;
        double uSys = 0;
    };
    void keepSystemValues(int bus, const SystemValues &values);
    const SystemValues &systemValues(int bus) const { return keptSystem[bus == 1 ? 0 : 1]; }
    // The settings' range check of a typed value (a field without a range
    // takes any positive value), warned once per value and after the focus
    // moved on (RangeWarnings); logs the value.
    void checkValueInRanges(const QString &name, double content, QLineEdit *le);
    // Every field with a range shows its colour again: after the page is
    // emptied and after the settings or the ranges were loaded anew.
    void showRangeColours();
    // Before a run, with the setting `ranges` on: every field the run reads
    // is checked, touched or not (the feeding-network fields the scheme
    // opened, the span while its load is asked). The first one outside its
    // range is told with its name and range, turns red and takes the focus
    // on this page; false then.
    bool fieldsInRange();
    // Before a run, whatever the setting `ranges`: every field the run reads
    // holds a number, none below zero. The first one that does not is told
    // with its name and takes the focus on this page; false then.
    bool fieldsReadable();
    // Before a run: the segments whose wire type no catalogue holds (an
    // older database, another program's delete) are named with their type
    // in one critical box; false then. The engine would only see a diameter
    // of zero.
    bool wireTypesKnown();
    // How the refusals name row k whose wire type no catalogue holds:
    // «Участок 2 «Лесхоз-Северная»: тип провода 1003».
    QString missingWireLine(int k) const;
    // Before a run, after wireTypesKnown: the coefficients of the rows'
    // wire types read (replaceBeta); the segments whose wire type has none
    // (its beta_table row gone: an older database, another program's delete;
    // or not a number) are named with the type and the coefficient in one
    // critical box, and so is a read that failed; false then. Nothing runs
    // on a coefficient made up in its place.
    bool coefficientsKnown();

    // Rebuilds the segment table and listXud for the line of page 1.
    void updateChange();
    // Opens the fields the scheme code needs and recomputes X_уд; pass 0 or
    // 1 picks the scheme of a combined pair that X_уд is computed for.
    void SetSwitchTextBox(const QString &code, int pass);
    // Opens (non-zero) or closes (0) the feeding-network fields and shows or
    // hides the segment table; under a given melting current every field
    // stays closed and only the table follows.
    void SwitchTextBox(int xSys1, int rSys1, int uLin1, int xReak1, int rZaz1, int xSys2, int rSys2, int uLin2,
                       int xReak2, int rZaz2, int rUd, int table);
    // The fields and table of the scheme page 2 shows (SetSwitchTextBox with
    // the calculation input's code), or with none shown those of no scheme.
    void followScheme();
    // Page 2 shows no scheme (another type, the rectifier box, a new line
    // or calculation): no caption, and the page as before any scheme, every
    // feeding-network field open (closed under a given current) and the
    // table shown; X_уд is recomputed when a scheme is chosen.
    void showNoScheme();
    // X_уд of every row recomputed from the tower of the calculation input,
    // while page 2 shows a scheme; the fields stay as they are.
    void followTower();
    // The melting transformer of substation `bus` (1 or 2) changed in the
    // database: taken again as stored, or none when it was deleted. The
    // values computed from it stay: the caller tells the user `told`, and
    // every press says it again (staleSystems) until they are computed anew.
    void followTransformer(int bus, bool deleted, const QString &told);
    // What refuses a run besides the line: the sentence of each substation
    // whose Храсч and Rрасч were computed from a transformer that has since
    // changed or gone, while the run reads them (its Хсис open). It holds
    // until the calculator computes them again (SetParamSys) or a change of
    // Хсис or Rсис, a new calculation or a repeat drops them.
    QStringList staleSystems() const;
    // The text of the stored transformer row that Храсч and Rрасч of
    // substation `bus` were computed from: while they are told stale, the
    // row held before the change; else the row held now.
    QString computedFrom(int bus) const;
    // Takes the X_уд that the reactance calculator left in the calculation
    // input into that row.
    void Set_xud(int row);

    // Archive repeat: the feeding networks, the given current, X_уд of the
    // rows and both rectifier installations from the archived calculation
    // of the calculation input, for the line page 1 restored.
    void LoadArchiveTask();
    // X_уд of an archived calculation (TASK.Xyd) put back into the rows by
    // position; a row without an item keeps its value.
    void setArchivedXud(const QString &xyd);

    // Text of the chosen scheme, shown as "Схема: …"; empty = none.
    QString schemeCaption;
    // Set by the runs: a direct-current run with rectifier installations.
    bool upgRun = false;
    // The last run: its inputs and, per segment, its alternating-current or
    // ground-wire results.
    TULin arrULin[kMaxLineSegments];
    TPG arrPG[kMaxLineSegments];
    // The impedance table of each segment's cable in a ground-wire run.
    Ttros arrTros[kMaxLineSegments];
    double arrTime[kMaxLineSegments] = {};
    double arrTemp[kMaxLineSegments] = {};
    double arrCurrent[kMaxLineSegments] = {};
    double arrIcePrevent[kMaxLineSegments] = {};
    double arrMaxCurrent[kMaxLineSegments] = {};
    double arrP[kMaxLineSegments] = {};
    double arrQ[kMaxLineSegments] = {};
    double arrS[kMaxLineSegments] = {};
    TREZ_PG_POLN rezPGPoln;
    TREZ_PG rezPG;
    // Supply power of each minute of a rectifier pass of the automatic and
    // combined runs: MW, Mvar, MVA.
    QList<double> listP, listQ, listS;
    // One record per row of the segment table, in table order.
    QList<txUdDataTableWidgetData> listXud;
    // LineState of page 1's chosen line as updateChange found it before
    // reading the rows (page 1 compares it at the start of a run).
    QString heldLineState;
    // scheme_id of the scheme chosen on page 2; -1 = none.
    int schemeId = -1;

    // The single-scheme run of the scheme chosen on page 2: true when the
    // engine ran to its end with results.
    bool solved();
    // The automatic choice among the direct-current schemes ticked in the
    // automatic list: each under a normal and a worst cooling regime, with
    // uncontrolled and controlled rectifiers; the results go to Report. True
    // when every variant ran to its end.
    bool Solved_Auto();
    // The combined melting of the pair chosen in the combined chooser: an
    // alternating-current pair in two passes, a direct-current pair in one.
    // True when every pass ran to its end.
    bool Solved_Combo();
    // The temperature coefficients of the segment table from beta_table,
    // read once at the press for the whole run: a row whose type names no
    // usable coefficient gets why in betaMissing.
    void replaceBeta();
    // The impedance lists of row `row` from the reference cables that fit
    // the steel cross-section.
    void loadTrosInfo(const QString &steelSection, int row);
    // The span load of every segment into the calculation input.
    void CalculationWightLoad();

public slots:
    // "Рассчитать"; the main window's tool button "Расчет" calls it too.
    void on_SolvButton_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_CalcTransButton1_clicked();
    void on_CalcTransButton2_clicked();
    void on_currentSetCheckBox_stateChanged(int state);
    void on_CalcWightLoadCheckBox_stateChanged(int state);
    void Calc_Button_cellClicked();

private:
    // The scheme record every segment of a run gets from the page's fields.
    TPG schemeRecord() const;
    // What both runs of several variants do first: no powers yet, the given
    // current, the result window cleared and shown listing cycles or
    // segments, the lists of Report that both fill emptied, the calculation
    // kind.
    void beginVariants(const QString &kind, bool cycles);
    // Segment k of page 1 with its wire data from the segment table.
    TULin segmentRecord(int k) const;
    // False, after telling the user, for more segments than a run holds.
    bool segmentsFit(int n);
    // False, after telling the user the engine's reason, for records the
    // engine would refuse (a segment without wires, a time step of 0): a
    // press is refused before a result window opens on nothing. Each scheme
    // record of `kinds` is tried with the n records of lin.
    bool engineAccepts(const TULin *lin, int n, TPG pg, const QList<int> &kinds);
    // Schemes with rectifier installations at both substations.
    static bool feedsFromBothSubstations(int kind);
    // The warnings about melting transformers not given: installation 1, and
    // 2 as well for a scheme fed from both substations.
    static QString transformerWarnings(bool bothSubstations);
    // The impedance table of each of the n segments' cables into arrTros. A
    // row whose lists are missing or cannot be read takes the reference
    // lists of its steel cross-section, for this run and the next. False,
    // after telling the user, when a segment has no table even so.
    bool groundWireTables(int n);
    QLineEdit *textBox(const QString &name) const;
    // Why value does not fit the range of key (a key without a range takes
    // any positive value); empty when it fits.
    QString rangeProblem(const QString &key, double value) const;
    // The run reads the field: open, the span only while its load is asked.
    bool runReads(const QLineEdit *field) const;
    // With the setting `ranges` on, the field shows whether its value lies
    // outside the range of key: red when open and outside, else its own
    // colours (a closed field is read by no run). Every value put into it, typed or
    // set, and every opening or closing shows it again; a value the user is
    // typing turns red only when the field is left, with its warning.
    void showRangeColour(QLineEdit *field, const QString &key);
    void setSchemeLabel();
    // The calculator's Храсч, Rрасч and transformer of bus 1 or 2 dropped.
    void dropComputedSystem(int bus);
    void recomputeXud(const QString &code, int pass);
    void noSchemeLayout();
    // The eleven feeding-network fields opened or closed, texts untouched.
    void enableFeedingFields(bool enabled);
    void showTable(bool shown);
    void openCalculator(int bus, QLineEdit *xSys, QLineEdit *rSys, QLineEdit *uLin);
    void SetHeader_xUdDataTableWidget();

    // The focus is being put on a field a run refused: not a visit of the
    // user's, which would discard the calculator's values.
    bool focusingRefused = false;
    // The field the user is visiting (typing in), or none.
    QLineEdit *visited = nullptr;
    // The warnings of the fields left out of their ranges: once per value.
    RangeWarnings rangeWarnings{this};
    // Per substation the sentence that told its Храсч and Rрасч stale;
    // empty: computed from the transformer held, or not computed.
    QString staleSystem[2];
    // Per substation, while staleSystem holds a sentence: the row text held
    // when it was first told.
    QString staleRow[2];
    // Per substation: what the calculator's answer was computed from.
    SystemValues keptSystem[2];

    Ui::CsettingsTabPage *ui;
};
