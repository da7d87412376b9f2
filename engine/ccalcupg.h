#pragma once

#include "common/referencetypes.h"
#include "engine/calcrecords.h"
#include "engine/dcrecords.h"

#include <QList>
#include <QString>

// Supply regime of the rectifier installations of a direct-current scheme:
// the loop resistance at the temperatures a controlled melting reached, the
// rectified voltage it needs at the melting current, and the regime of every
// installation of the scheme, fed through a melting transformer or straight
// from the system. Holds no data.
//
// The members differ only in how many installations feed from each
// substation (1 + 0, 2 + 0, 1 + 1, 2 + 2) and in the prefixes of their
// messages; an installation whose transformer record has an id below 1 is
// fed without a transformer. A failure writes no regime and leaves a message
// ("Режим невозможен: ..." or a transformer error) with the member's prefix.
class CCalcUPG
{
public:
    // Regimes of substations 1 and 2 for the scheme of tpg[0] at the melting
    // current I (A). False for a kind outside 9 to 21 (nothing written), or
    // with the message of the member that failed.
    static bool CalcShema(int n, const TULin *lin, const TPG *tpg, const TREZ_PG_POLN &poln, double I,
                          tTYPE_Transformator tr1, tTYPE_Transformator tr2, tTYPE_Regim *regim1,
                          tTYPE_Regim *regim2, QString *message);

    // Loop resistance (Ohm) of the n segments at the bare-wire temperatures
    // of cycle 1; 0 for a kind outside 9 to 21.
    static double Calc_Rpetli(int n, const TULin *lin, const TPG *tpg, const TREZ_PG_POLN &poln);

    // What all installations of the scheme of pg draw from the supply when
    // the loop takes the current I (A) at the rectified voltage Ud (kV), by
    // the regime CalcShema computes: P (W), which is Ud·I, Q (var) and S
    // (VA) summed over the installations of both substations. False, with
    // the member's message, where that regime is impossible.
    static bool SupplyPowers(const TPG &pg, double I, double Ud, const tTYPE_Transformator &tr1,
                             const tTYPE_Transformator &tr2, double *P, double *Q, double *S, QString *message);
    // The controlled run's minutes in that regime: P holds the power the
    // loop took in each minute (R·I², the run's own loop resistance), from
    // which the loop's voltage that minute follows; P, Q and S become what
    // the installations drew then (Q and S not a number for a minute whose
    // regime is impossible).
    static void SupplySeries(const TPG &pg, double I, const tTYPE_Transformator &tr1, const tTYPE_Transformator &tr2,
                             QList<double> *P, QList<double> *Q, QList<double> *S);

    // One installation at substation 1. Ud in kV.
    static bool CalcShema1(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           const double &I, const double &Ud, tTYPE_Regim &regim1, QString *message);
    static bool CalcShema1(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, const double &I, const double &Ud,
                           tTYPE_Regim &regim1, QString *message);

    // Two identical installations at substation 1.
    static bool CalcShema2(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           const double &I, const double &Ud, tTYPE_Regim &regim1, QString *message);
    static bool CalcShema2(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, const double &I, const double &Ud,
                           tTYPE_Regim &regim1, QString *message);

    // One installation at each substation.
    static bool CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                           const double &Xreac2, tTYPE_Regim &regim2, const double &I, const double &Ud,
                           QString *message);
    static bool CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, tTYPE_Regim &regim1,
                           const double &U2, const double &Rsys2, const double &Xsys2, const double &Xreac2,
                           tTYPE_Regim &regim2, const double &I, const double &Ud, QString *message);
    static bool CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                           const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2,
                           const double &I, const double &Ud, QString *message);
    static bool CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, tTYPE_Regim &regim1,
                           const double &U2, const double &Rsys2, const double &Xsys2,
                           const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2,
                           const double &I, const double &Ud, QString *message);

    // Two installations at each substation.
    static bool CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                           const double &Xreac2, tTYPE_Regim &regim2, const double &I, const double &Ud,
                           QString *message);
    static bool CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, tTYPE_Regim &regim1,
                           const double &U2, const double &Rsys2, const double &Xsys2, const double &Xreac2,
                           tTYPE_Regim &regim2, const double &I, const double &Ud, QString *message);
    static bool CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                           tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                           const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2,
                           const double &I, const double &Ud, QString *message);
    static bool CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1,
                           const tTYPE_Transformator &tr1, const double &Xreac1, tTYPE_Regim &regim1,
                           const double &U2, const double &Rsys2, const double &Xsys2,
                           const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2,
                           const double &I, const double &Ud, QString *message);
};
