#pragma once

#include "engine/calcrecords.h"
#include "engine/dcrecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class CProgressSink;

// The melting calculation engine. It reads no database and writes no file:
// everything arrives in the records of calcrecords.h and goes back through
// output arrays, result records and the progress sink. The caller owns it;
// the physical functions work without a run, most of them as static members.
class CRasPG
{
    Q_GADGET

public:
    // Voltage class of a line; the key is "U" followed by the class name.
    enum TClassU {
        U500 = 0,
        U330 = 1,
        U220 = 2,
        U110 = 3,
        U35 = 4,
        U10 = 5
    };
    Q_ENUM(TClassU)

    // Melting scheme; the key is the scheme's code in table SCHEME.
    // 0 to 8: alternating current on phase wires; 9 to 21: direct current
    // with rectifier installations; 22 to 26: alternating and 27 to 29 direct
    // current on ground wires.
    enum TCxPG {
        c3FKz = 0,
        c2FKz = 1,
        cZmY = 2,
        cZmD = 3,
        cF_ZY = 4,
        cF_ZD = 5,
        c3F_ZY = 6,
        c3F_ZD = 7,
        cVstr = 8,
        cF_F10 = 9,
        cF_F20 = 10,
        cF_F11 = 11,
        cF_F22 = 12,
        cF_FZ10 = 13,
        cF_FZ11 = 14,
        cF_2F10 = 15,
        cF_2F20 = 16,
        cF_2F11 = 17,
        cF_2F22 = 18,
        cF_2FZ10 = 19,
        cF_2FZ11 = 20,
        cF_Z10 = 21,
        cTZW = 22,
        cTZW_UF = 23,
        c2TZW = 24,
        c2TZW_UF = 25,
        cTTW = 26,
        cTZD = 27,
        c2TZD = 28,
        cTTD = 29
    };
    Q_ENUM(TCxPG)

    // Key lookups in the meta-enumerations; a key outside gives -1, a value
    // outside an empty text.
    static int classUByKey(const QString &key);
    static int schemeByKey(const QString &key);
    static QString classUKey(int value);
    static QString schemeKey(int value);

    static bool isPhaseScheme(int kind) { return kind >= c3FKz && kind <= cVstr; }
    static bool isRectifierScheme(int kind) { return kind >= cF_F10 && kind <= cF_Z10; }
    static bool isGroundWireScheme(int kind) { return kind >= cTZW && kind <= cTTD; }
    // Ground-wire schemes melted at the phase voltage U1/√3.
    static bool isPhaseVoltageScheme(int kind) { return kind == cTZW_UF || kind == c2TZW_UF; }
    // Schemes whose run works out the powers drawn from the feeding network:
    // only the two short circuits load it as a plain impedance.
    static bool givesPowers(int kind) { return kind == c3FKz || kind == c2FKz; }

    // --- Progress ---------------------------------------------------------
    // The runs report to this sink; without one they report nothing. Not owned.
    void setProgressSink(CProgressSink *sink) { progress = sink; }
    CProgressSink *progressSink() const { return progress; }
    // Hand a report to the sink, then let its event-loop pass run.
    void Result(const QString &text, int item = -1);
    void Update(double time, double current, int item = -1);
    // Tells the sink how a direct-current cycle ended; not a report.
    void CycleEnd(int item, bool melted);
    // The result window's buttons: end the line or cycle in progress, or stop
    // the run at the end of its time step without any further report.
    void ResetToLine() { stopLine = true; }
    void Exit() { exitFlag = true; }

    // --- Wire heat balance and electrical parameters ------------------------
    // Diameters cm, wind m/s, angles degrees, temperatures °C; heat-transfer
    // coefficients W/(m·°C) per metre of wire.
    static double Kl(double angle);
    static double Aa(double temp, double airTemp, double wind, double angle, double d);
    static double AaDC(double temp, double airTemp, double wind, double angle, double d);
    // Resistance per metre, Ohm/m: with the engine's beta, or a given one.
    double R(double temp, double r20) const { return R(temp, r20, beta); }
    static double R(double temp, double r20, double coefficient);
    // Thermal resistance of the ice sleeve (uses iceLambda), m·°C/W.
    double Rt0e(double front, double d, double outerRadius) const;
    // Ground-wire resistance and loop reactance, Ohm/km.
    static double Rtr(double current, double temp, const TProv &prov, const Ttros &tros);
    static double Xtr(double current, int kind, int classU, const TProv &prov, const Ttros &tros);
    // Extra heat input of a wire, W/m.
    static double Wc(const TULin &lin);
    // Minimal current per wire that melts the ice of segment i within
    // nominTime (sets iceRadius; reads beta and iceLambda).
    double Iminp(int i, const TULin *lin, const TConfig &cfg);
    // Specific inductive reactance of a phase of n wires into *out, Ohm/km;
    // written only for the schemes 0 to 8 and a finite result.
    static void Ras_Xud(const TPG &tpg, double dAB, double dBC, double dCA, double depth, double d,
                        double *out, int n);
    // Thermal conductivity of ice of specific weight gamma, W/(cm·°C).
    static double IceLambda(double gamma);

    static double Interpol(double x1, double y1, double x2, double y2, double x);
    static double Exterpol(double x1, double x2, double x, double y1, double y2, int mode);
    static double MinValue(const double *values, int count);
    static double MaxValue(const double *values, int count);
    // The wires per phase of the segment that has fewest; 0 without segments.
    static double FewestWires(const TULin *lin, int n);
    static double max3(double a, double b, double c);
    static double Sqr(double x) { return x * x; }
    static double Math_Log(double x);
    static double Math_Log10(double x);

    // --- Runs ----------------------------------------------------------------
    // Checks the inputs of a run of n segments (at most maxSegments): a time
    // step, wires per phase, diameter, heat capacity, wind and, for iced
    // segments, the ice's specific weight that would hang the run or give
    // NaN. False with a message for the user otherwise.
    static bool CheckInput(const TULin *lin, int n, const TPG *tpg, const TConfig &cfg, int maxSegments,
                           QString *error);
    // The refusal of a line of n segments where at most maxSegments fit.
    static QString tooManySegments(int n, int maxSegments);

    // The current (A) that the scheme of tpg[0] drives through the n segments
    // at the bare-wire temperatures temp, the under-ice temperatures tempIce
    // and (ground wires) the currents per wire of the previous step, each
    // segment's cable through its own impedance table tros[j]. For the two
    // short-circuit schemes it also writes P, Q, S of every segment (when
    // given). False, with I unchanged, for a scheme without a formula.
    static bool SchemeCurrent(const TULin *lin, int n, const TPG *tpg, const double *temp, const double *tempIce,
                              const double *current, const Ttros *tros, double &I, double *P = nullptr,
                              double *Q = nullptr, double *S = nullptr);

    // Alternating-current melting on phase wires or melting on ground wires of
    // the n segments; the eight arrays (at least n values each) receive, per
    // segment, melting time, bare-wire temperature, current per wire,
    // ice-preventing and maximal permissible current, and for the two
    // short-circuit schemes P, Q, S. tros holds the impedance table of each
    // segment's cable, n of them beside the segment records; only the
    // ground-wire schemes read them, and a null tros stands for tables of
    // zeros. The caller's records are not changed.
    // Returns false, reporting and writing nothing, when CheckInput refuses
    // the inputs, and false after "END" when the wire temperatures run away
    // (a time step too long for the wire); error receives the reason.
    bool RasCxPG(const TULin *lin, int n, const TPG *tpg, double *time, double *temp, double *current,
                 double *iceCurrent, double *maxCurrent, double *P, double *Q, double *S, TConfig cfg,
                 const Ttros *tros, QString *error = nullptr);

    // --- Direct-current melting (schemes 9 to 21) --------------------------------
    // Supply side of the loop from one scheme record: loopX, loopU, cycleCount.
    void PodgSx(TPG tpg);
    // Loop resistance and leg shares of cycle k (0, 1, 2) at the present wire
    // temperatures (wireTemp); only tpg[0] is read.
    void ParSx(int k, const TULin *lin, int n, const TPG *tpg);
    // Melting with uncontrolled rectifiers: the loop current is what the
    // rectified voltage drives through the loop (or the given current). In a
    // combined melting (calculation kind "COMBO") the caller's records take
    // kind2 in kind at cycle 2. The series are taken by value: snaps is not
    // used, minutes gets the loop current of every whole minute and limits
    // the run. Returns false, reporting and writing nothing, when the inputs
    // are refused, or when the wire temperatures diverge (error receives the
    // reason); a run ended by Exit returns true and writes no result.
    bool RasTRp(const TULin *lin, int n, TPG *tpg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig cfg,
                QList<QList<double> > snaps = QList<QList<double> >(),
                QList<QList<double> > minutes = QList<QList<double> >(), QString *error = nullptr);
    // Melting with controlled rectifiers at the current Iupg; P, Q, S (W, var,
    // VA) get one value per simulated minute and cycle while the rectifier can
    // give that current. A regime the rectifier cannot give ends the power
    // series and returns false with a "Режим невозможен: " message; the
    // melting itself is still computed and written.
    bool upg(const TULin *lin, int n, TPG *tpg, TREZ_PG *rez, TREZ_PG_POLN *poln, TConfig cfg, double Iupg,
             QList<double> *P, QList<double> *Q, QList<double> *S, QString *error = nullptr);
    // The current of the controlled run chosen from the uncontrolled result:
    // 80 % of the smaller of the greatest steady leg current (cycles 1 and 2)
    // and the smallest permissible current of the phase (w wires of segment 1).
    static double UpgCurrent(const TULin *lin, int n, const TREZ_PG &rez, const TREZ_PG_POLN &poln);
    // Iminp, given back unchanged when this engine has already worked it out
    // for the same segment values, beta, iceLambda and settings: the
    // direct-current runs ask for it again in every run of a line.
    double IminpMemo(int i, const TULin *lin, const TConfig &cfg);

    // --- State of a run --------------------------------------------------------
    double iceRadius = 0;   // outer radius of the ice sleeve being computed, cm
    double iceLambda = 0;   // thermal conductivity of that ice, W/(cm·°C)
    double beta = 0;        // temperature coefficient of the two-argument R
    double loopX = 0;       // reactance term of the direct-current loop, Ohm
    double loopU = 0;       // voltage of the direct-current loop, V
    int cycleCount = 0;     // melting cycles of the direct-current scheme
    double loopR = 0;       // resistance of the direct-current loop, Ohm
    double shareA = 0;      // share of the loop current in the leg of phase A
    double shareB = 0;
    double shareC = 0;
    // Per segment: bare-wire temperature of phases A, B, C, then under-ice
    // temperature of phases A, B, C.
    double wireTemp[6][kMaxEngineSegments] = {};
    bool stopLine = false;  // end the line or cycle in progress (ResetToLine)
    bool exitFlag = false;  // stop the run (Exit)

private:
    CProgressSink *progress = nullptr;
    // Answers of IminpMemo: per entry its inputs, then the current.
    std::vector<double> iminpMemo;
};
