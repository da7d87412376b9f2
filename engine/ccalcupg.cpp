/*
 * Computes the supply regime of rectifier installations that feed a melting loop with direct
 * current. The CalcShema1 to CalcShema4 overloads and schemeRegimes pack each substation into a
 * Feed, pick a row of the member table and hand both to runMember. There the rectified voltage is
 * divided among the installations, and one Installation per substation alternates between the
 * rectifier's reactive power and the voltage its chain leaves, for a fixed number of passes.
 * CalcShema derives the loop voltage from segment temperatures through Calc_Rpetli, while
 * SupplyPowers and SupplySeries take it as given and sum the regimes into scheme totals. Regimes
 * are written after the last pass, so a failed run leaves the caller's records as they were.
 */
#include "engine/ccalcupg.h"

#include "engine/craspg.h"
#include "engine/dcconst.h"
#include "engine/dcscheme.h"
#include "engine/engineconst.h"
#include "engine/upgparam.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DcConst;
using EngineConst::kPi;

namespace {

// One substation as a member sees it: its feeding values, its melting
// transformer (none: nullptr) and the regime it receives.
struct Feed
{
    // Volts inside Installation, kV here: setUp multiplies by 1000. In a two-substation member it
    // also weighs this substation's part of the loop voltage.
    double U = 0;       // melting voltage, kV
    double Rsys = 0;
    double Xsys = 0;
    double Xreac = 0;
    // A null pointer selects the direct chain in setUp, and runMember then skips CalcTpgParam for
    // this substation.
    const tTYPE_Transformator *tr = nullptr;
    tTYPE_Regim *regim = nullptr;
};

// Keeps the addresses of tr and regim, so both must outlive the Feed. The callers here build it
// and use it up within one call.
Feed feedOf(const double &U, const double &Rsys, const double &Xsys, const tTYPE_Transformator *tr,
            const double &Xreac, tTYPE_Regim &regim)
{
    Feed f;
    f.U = U;
    f.Rsys = Rsys;
    f.Xsys = Xsys;
    f.Xreac = Xreac;
    f.tr = tr;
    f.regim = &regim;
    return f;
}

// The member table: what the four members CalcShema1 to CalcShema4 differ in.
struct Member
{
    // Divides the substation's voltage among its installations, and multiplies P and Q again in
    // chainPass because they load one common chain.
    int perBus;                 // installations fed from each substation's bus
    bool twoSubstations;        // the second substation feeds as many
    bool wholeUd;               // the regime's Ud is that of all installations of the bus
    const char *trPrefix[2];    // in front of a transformer error of substation 1, 2
    const char *qPrefix[2];     // in front of a rectifier error of substation 1, 2
};

// The second prefix of a one-substation row stays empty because runMember's loops stop after index
// 0.
const Member kShema1 = {1, false, false, {"Error CalcTpgParam : ", ""}, {"", ""}};
// With Ud = 6 kV each of the two installations works at 3 kV, and wholeUd makes the regime report
// 6 kV again.
const Member kShema2 = {2, false, true, {"Error CalcTpgParam", ""}, {"", ""}};
const Member kShema3 = {1, true, false, {"Error Error CalcTpgParam(Tr1)", "Error Error CalcTpgParam(Tr2)"},
                        {"Q1 :", "Q2 :"}};
// Unlike kShema2, the regime's Ud here is that of a single installation: equal melting voltages
// and Ud = 8 kV give 2 kV in both regimes.
const Member kShema4 = {2, true, false, {"Error CalcTpgParam(Tr1)", "Error CalcTpgParam(Tr2)"}, {"Q1 :", "Q2 :"}};

// Puts the prefix in front of the text the failed call left and returns false, so that a caller
// can end with a single return. The pointer must not be null; runMember sees to that with its
// scratch string.
bool fail(QString *message, const char *prefix)
{
    message->insert(0, QString::fromUtf8(prefix));
    return false;
}

// One rectifier installation with its feeding chain, walked 15 times from
// the rectifier back to the source.
class Installation
{
public:
    // The chain of the substation f, the installation giving the rectified
    // voltage ud (V) at the current I, m installations on its bus.
    void setUp(const Feed &f, const tTYPE_TpgParam &tp, double I, double ud, int m)
    {
        // Decides for the object's whole life which of the two chain structures is filled,
        // iterated and read out; the other one keeps its initial state.
        transformer = f.tr != nullptr;
        perBus = m;
        reactor = f.Xreac;
        if (transformer) {
            // Everything is calculated on the melting side. Impedances of the high-voltage side
            // come over with k squared and voltages with k: for 11 kV over 110 kV k is 0.1, so 50
            // Ohm becomes 0.5 Ohm. Xsys and Xreac enter without scaling.
            k = tp.Ulv / tp.Uhv;
            rectifier.X = f.Xreac + tp.X * k * k + f.Xsys;
            withTransformer.Rsys = f.Rsys;
            withTransformer.Xsys = f.Xsys;
            withTransformer.Rtr = k * k * tp.R;
            withTransformer.Xtr = tp.X * k * k;
            withTransformer.Rreac = 0;
            withTransformer.Xreac = f.Xreac;
            // The source voltage follows from the transformer record and not from f.U: usvn in kV
            // is raised by the factor, turned into volts and brought to the melting side by k.
            withTransformer.E = kSourceOverNominal * f.tr->usvn * 1000 * k;
        } else {
            rectifier.X = f.Xreac + f.Xsys;
            direct.Rsys = f.Rsys;
            direct.Xsys = f.Xsys;
            direct.Rreac = 0;
            direct.Xreac = f.Xreac;
            direct.E = f.U * 1000;
        }
        rectifier.Id = I;
        rectifier.Ud = ud;
        // No-load rectified voltage of a three-phase bridge, about 1.35 times the line voltage: 10
        // kV gives roughly 13.5 kV. It is fixed from the melting voltage and does not follow the
        // corrections made in chainPass.
        rectifier.Ud0 = kThreeSqrt3 * (f.U * 1000) * kSqrtTwoThirds / kPi;
        // Starting value of the iteration; each chainPass replaces it.
        voltage = f.U * 1000;
        // Volts times amperes, constant through the passes, since neither the current nor the
        // rectified voltage of an installation changes. What the iteration looks for is Q and the
        // alternating voltage.
        Pd = ud * I;
    }

    // Has to run before chainPass in each pass, because chainPass loads the chain with the Q found
    // here at the present voltage.
    bool operatingPoint(QString *message) { return rectifier.CalcQ(Q, voltage, message); }

    // Corrects the rectifier's voltage for the powers of all installations of
    // the bus; false when the chain leaves no source voltage to scale by.
    bool chainPass(QString *message)
    {
        // The installations of a bus are identical and share the chain, so one is calculated and
        // its powers are multiplied: two at 3 MW load the chain with 6 MW.
        const double P = perBus * Pd;
        const double Qbus = perBus * Q;
        if (transformer) {
            voltage = withTransformer.CalcUupg(voltage, P, Qbus);
        } else if (reactor > 0) {
            voltage = direct.CalcUupgYesReac(voltage, P, Qbus);
        } else {
            // fill reports direct.Ubus, so it is cleared on each pass to keep a value from an
            // earlier one out of the result.
            direct.Ubus = 0;
            voltage = direct.CalcUupgNoReac(voltage, P, Qbus);
        }
        // Catches both infinity and not-a-number, before such a voltage can reach the next
        // operatingPoint or a regime.
        if (std::isfinite(voltage))
            return true;
        *message = QStringLiteral("Режим невозможен: расчетное напряжение источника питания ВУ равно нулю");
        return false;
    }

    // Converts the final state into the units of the regime record. Call it after the last pass;
    // ud is given in kV because the caller decides whether it means one installation or the whole
    // bus.
    void fill(tTYPE_Regim &regim, double ud) const
    {
        // Dividing by k takes the voltage back to the high-voltage side, in kV. Without a
        // transformer there is no such side and 0 is written.
        regim.Uhv = transformer ? withTransformer.Uhv * 0.001 / k : 0.0;
        regim.Ubus = (transformer ? withTransformer.Ubus : direct.Ubus) * 0.001;
        // Stays in volts, unlike Uhv and Ubus. It comes from the last chainPass and is thus one
        // correction newer than the Q stored below.
        regim.Uac = voltage;
        // S covers the whole bus, P and Q below a single installation: 3 MW and 4 Mvar with two on
        // the bus give S = 10 MVA beside P = 3 and Q = 4.
        regim.S = perBus * std::sqrt(Pd * Pd + Q * Q) * 1e-6;
        regim.Ud = ud;
        regim.Id = rectifier.Id;
        regim.P = Pd * 1e-6;
        regim.Q = Q * 1e-6;
    }

private:
    bool transformer = false;
    int perBus = 1;
    // Kept apart from the chain structures because chainPass chooses between the two
    // transformerless formulas by it.
    double reactor = 0;
    double k = 1;           // transformer ratio, melting side over high voltage
    StructUPG rectifier;
    StructSysTransReact withTransformer;
    StructRashReact direct;
    double voltage = 0;     // alternating voltage at the rectifier, V
    double Pd = 0;          // active power of one installation, W
    double Q = 0;           // reactive power of one installation, var
};

// The regime of the member mb for the substations feeds (one or two) at the
// current I and the loop's rectified voltage Ud (kV).
bool runMember(const Member &mb, const Feed *feeds, double I, double Ud, QString *messageOut)
{
    // Stands in when the caller passes no message, so that the code below can write through the
    // pointer without testing it.
    QString scratch;
    QString *message = messageOut ? messageOut : &scratch;
    const int count = mb.twoSubstations ? 2 : 1;

    tTYPE_TpgParam tp[2];
    // Without a transformer tp[i] is left as constructed, and setUp does not read it in that case.
    for (int i = 0; i < count; ++i) {
        if (feeds[i].tr && !CalcTpgParam(feeds[i].U, *feeds[i].tr, 0, tp[i], message))
            return fail(message, mb.trPrefix[i]);
    }

    // The rectified voltage shared between the substations in proportion to
    // their melting voltages, and between the installations of a bus.
    const double share = 1.0 / mb.perBus;
    // The second element has no value in a one-substation member; the loops up to count never
    // touch it.
    double ud[2];
    if (mb.twoSubstations) {
        const double sum = feeds[0].U + feeds[1].U;
        // Guards the division below, which would otherwise spread infinity or not-a-number through
        // both chains.
        if (sum == 0) {
            *message = QStringLiteral("Режим невозможен: сумма напряжений плавки подстанций равна нулю");
            return false;
        }
        // Example: U of 10 and 20 kV, Ud = 6 kV, two installations per bus. The results are
        // 10·6·0.5/30 = 1 kV and 2 kV, in volts, and 2·1 + 2·2 gives the 6 kV back.
        for (int i = 0; i < count; ++i)
            ud[i] = feeds[i].U * Ud * share / sum * 1000;
    } else {
        ud[0] = Ud * 1000 * share;
    }

    Installation inst[2];
    for (int i = 0; i < count; ++i)
        inst[i].setUp(feeds[i], tp[i], I, ud[i], mb.perBus);
    // The count is fixed and no convergence is tested. The two substations do not influence each
    // other inside the loop; running both operating points first merely means that a rectifier
    // error of substation 2 is reported before a chain error of substation 1 from the same pass.
    for (int pass = 0; pass < kChainPasses; ++pass) {
        for (int i = 0; i < count; ++i) {
            if (!inst[i].operatingPoint(message))
                return fail(message, mb.qPrefix[i]);
        }
        for (int i = 0; i < count; ++i) {
            if (!inst[i].chainPass(message))
                return fail(message, mb.qPrefix[i]);
        }
    }
    // Reached after both substations have completed their passes, so there is never a regime of
    // one substation beside a failure of the other.
    for (int i = 0; i < count; ++i)
        inst[i].fill(*feeds[i].regim, (mb.wholeUd ? mb.perBus * ud[i] : ud[i]) * 0.001);
    return true;
}

// Passes the address of a single Feed, so mb must be a row with twoSubstations false; otherwise
// runMember would read a second element that does not exist.
bool runOne(const Member &mb, const double &U1, const double &Rsys1, const double &Xsys1,
            const tTYPE_Transformator *tr1, const double &Xreac1, const double &I, const double &Ud,
            tTYPE_Regim &regim1, QString *message)
{
    const Feed feed = feedOf(U1, Rsys1, Xsys1, tr1, Xreac1, regim1);
    return runMember(mb, &feed, I, Ud, message);
}

// The order of feeds fixes which regime and which prefix belong to which substation: index 0 is
// substation 1.
bool runTwo(const Member &mb, const double &U1, const double &Rsys1, const double &Xsys1,
            const tTYPE_Transformator *tr1, const double &Xreac1, tTYPE_Regim &regim1, const double &U2,
            const double &Rsys2, const double &Xsys2, const tTYPE_Transformator *tr2, const double &Xreac2,
            tTYPE_Regim &regim2, const double &I, const double &Ud, QString *message)
{
    const Feed feeds[2] = {feedOf(U1, Rsys1, Xsys1, tr1, Xreac1, regim1),
                           feedOf(U2, Rsys2, Xsys2, tr2, Xreac2, regim2)};
    return runMember(mb, feeds, I, Ud, message);
}

} // namespace

// Adds up each phase over the segments in series, then joins the three phase resistances into one
// loop according to the scheme. Scheme and earthing are read from tpg[0]. Missing input gives 0,
// which CalcShema would carry on as a loop voltage of zero.
double CCalcUPG::Calc_Rpetli(int n, const TULin *lin, const TPG *tpg, const TREZ_PG_POLN &poln)
{
    if (n < 1 || !lin || !tpg)
        return 0.0;
    // The temperature arrays end at kMaxEngineSegments, so segments beyond that do not count.
    n = std::min(n, kMaxEngineSegments);
    double R[3] = {0, 0, 0};
    // Pointers to the rows of each phase, so that one inner loop serves A, B and C. The first
    // index, 0 below, is the cycle.
    const double(*temps[3])[kMaxEngineSegments] = {poln.tempA, poln.tempB, poln.tempC};
    for (int s = 0; s < n; ++s) {
        const TULin &seg = lin[s];
        // The wires of a phase conduct in parallel, hence the division by p_count, which must not
        // be zero: two wires halve the segment's resistance.
        for (int x = 0; x < 3; ++x)
            R[x] += CRasPG::R(temps[x][0][s], seg.r20, seg.beta) * seg.length / seg.p_count * 1000;
    }
    const double Rz = tpg[0].Rzaz1 + tpg[0].Rzaz2;
    // Phases B and C and the earth in parallel, in the one form the supply
    // regime has always used (the melting run sums the conductances instead).
    if (tpg[0].kind == CRasPG::cF_2FZ10 || tpg[0].kind == CRasPG::cF_2FZ11)
        return R[0] + R[1] * R[2] * Rz / (R[1] * Rz + R[1] * R[2] + Rz * R[2]);
    DcScheme::Loop loop;
    if (!DcScheme::loopOf(tpg[0].kind, 0, false, R[0], R[1], R[2], Rz, &loop))
        return 0.0;
    return loop.R;
}

namespace {

// The regimes of substations 1 and 2 for the scheme of pg at the current I
// (A) and the loop's rectified voltage Ud (kV), by the member of its kind.
bool schemeRegimes(const TPG &pg, double I, double Ud, const tTYPE_Transformator &tr1,
                   const tTYPE_Transformator &tr2, tTYPE_Regim &regim1, tTYPE_Regim &regim2, QString *message)
{
    // Comes before supplyOf, so that no member is chosen for a kind that is not a rectifier
    // scheme. This exit writes neither a regime nor a message.
    if (!CRasPG::isRectifierScheme(pg.kind))
        return false;
    const DcScheme::Supply supply = DcScheme::supplyOf(pg.kind);
    // Maps the installation counts to a row: 1 + 0, 2 + 0, 1 + 1 and 2 + 2 give kShema1 to
    // kShema4. A count at substation 1 other than 1 falls to the two-per-bus row.
    const Member &mb = supply.atSubstation2 == 0 ? (supply.atSubstation1 == 1 ? kShema1 : kShema2)
                                                 : (supply.atSubstation1 == 1 ? kShema3 : kShema4);
    // This is where the id decides whether a transformer is used. Both feeds are built in each
    // case, but a one-substation row ignores the second, and regim2 then stays untouched.
    const Feed feeds[2] = {feedOf(pg.U1, pg.Rsys1, pg.Xsys1, tr1.id >= 1 ? &tr1 : nullptr, pg.Xreac1, regim1),
                           feedOf(pg.U2, pg.Rsys2, pg.Xsys2, tr2.id >= 1 ? &tr2 : nullptr, pg.Xreac2, regim2)};
    return runMember(mb, feeds, I, Ud, message);
}

} // namespace

// Gets the loop voltage from the resistance at the reached temperatures and leaves the rest to
// schemeRegimes. On missing input it returns false without a message; either regime pointer may be
// null.
bool CCalcUPG::CalcShema(int n, const TULin *lin, const TPG *tpg, const TREZ_PG_POLN &poln, double I,
                         tTYPE_Transformator tr1, tTYPE_Transformator tr2, tTYPE_Regim *regim1, tTYPE_Regim *regim2,
                         QString *message)
{
    if (n < 1 || !lin || !tpg)
        return false;
    // Ohm times ampere over 1000 gives kV: 5 Ohm at 1200 A need 6 kV.
    const double Ud = Calc_Rpetli(n, lin, tpg, poln) * I / 1000;
    // Take the place of regimes the caller does not want, since the code below needs something to
    // write to.
    tTYPE_Regim unused[2];
    return schemeRegimes(tpg[0], I, Ud, tr1, tr2, regim1 ? *regim1 : unused[0], regim2 ? *regim2 : unused[1],
                         message);
}

// Runs the scheme's regimes into local records and adds them up. On failure the outputs keep their
// values; P, Q and S may each be null.
bool CCalcUPG::SupplyPowers(const TPG &pg, double I, double Ud, const tTYPE_Transformator &tr1,
                            const tTYPE_Transformator &tr2, double *P, double *Q, double *S, QString *message)
{
    tTYPE_Regim regim[2];
    if (!schemeRegimes(pg, I, Ud, tr1, tr2, regim[0], regim[1], message))
        return false;
    // A regime's P and Q are one installation's, its S that of all on its bus.
    const DcScheme::Supply supply = DcScheme::supplyOf(pg.kind);
    // For a one-substation scheme the second count is 0, which drops regim[1]'s P and Q. Its S is
    // added without a factor, so the sum relies on an unfilled record holding S = 0.
    const int installations[2] = {supply.atSubstation1, supply.atSubstation2};
    double p = 0, q = 0, s = 0;
    for (int k = 0; k < 2; ++k) {
        // Two installations at both substations, each regime with P = 3, Q = 4 and S = 10, give 12
        // MW, 16 Mvar and 20 MVA.
        p += installations[k] * regim[k].P;
        q += installations[k] * regim[k].Q;
        s += regim[k].S;
    }
    // The regimes are in MW, Mvar and MVA, the results in W, var and VA.
    if (P)
        *P = p * 1e6;
    if (Q)
        *Q = q * 1e6;
    if (S)
        *S = s * 1e6;
    return true;
}

// Overwrites the lists in place, minute by minute. P sets the number of minutes; a shorter Q or S
// is not extended, and elements of a longer one beyond P keep their values. A second call on the
// same lists would take the supply's power for the loop's.
void CCalcUPG::SupplySeries(const TPG &pg, double I, const tTYPE_Transformator &tr1, const tTYPE_Transformator &tr2,
                            QList<double> *P, QList<double> *Q, QList<double> *S)
{
    if (!P)
        return;
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int j = 0; j < P->size(); ++j) {
        double p = none, q = none, s = none;
        // Local and then dropped: a minute that fails shows itself through not-a-number in Q and
        // S, and the series goes on. The test I > 0 comes first and so protects the division; 6 MW
        // at 1000 A gives 6 kV.
        QString message;
        // The loop's voltage of that minute: what it took, by the current.
        const bool known = I > 0 && SupplyPowers(pg, I, (*P)[j] / I / 1000, tr1, tr2, &p, &q, &s, &message);
        // For a failed minute P keeps the loop's power instead of becoming not-a-number.
        if (known)
            (*P)[j] = p;
        if (Q && j < Q->size())
            (*Q)[j] = known ? q : none;
        if (S && j < S->size())
            (*S)[j] = known ? s : none;
    }
}

// The overloads differ in which substation has a transformer; the one without passes nullptr and
// so takes the direct chain. A null message is accepted here and in the overloads below.
bool CCalcUPG::CalcShema1(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          const double &I, const double &Ud, tTYPE_Regim &regim1, QString *message)
{
    return runOne(kShema1, U1, Rsys1, Xsys1, nullptr, Xreac1, I, Ud, regim1, message);
}

// The record is used whatever its id, because the id is tested in schemeRegimes and not on this
// path. A caller with an empty record has to choose the overload without a transformer.
bool CCalcUPG::CalcShema1(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, const double &I, const double &Ud, tTYPE_Regim &regim1,
                          QString *message)
{
    return runOne(kShema1, U1, Rsys1, Xsys1, &tr1, Xreac1, I, Ud, regim1, message);
}

// Ud is the voltage of the whole loop, not of one installation; the halving takes place in
// runMember.
bool CCalcUPG::CalcShema2(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          const double &I, const double &Ud, tTYPE_Regim &regim1, QString *message)
{
    return runOne(kShema2, U1, Rsys1, Xsys1, nullptr, Xreac1, I, Ud, regim1, message);
}

bool CCalcUPG::CalcShema2(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, const double &I, const double &Ud, tTYPE_Regim &regim1,
                          QString *message)
{
    return runOne(kShema2, U1, Rsys1, Xsys1, &tr1, Xreac1, I, Ud, regim1, message);
}

// U1 and U2 also set how Ud is divided between the substations, and the call fails if their sum is
// zero.
bool CCalcUPG::CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                          const double &Xreac2, tTYPE_Regim &regim2, const double &I, const double &Ud,
                          QString *message)
{
    return runTwo(kShema3, U1, Rsys1, Xsys1, nullptr, Xreac1, regim1, U2, Rsys2, Xsys2, nullptr, Xreac2, regim2, I,
                  Ud, message);
}

// Transformer at substation 1 alone; substation 2 is fed directly, so its regime reports Uhv = 0.
bool CCalcUPG::CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, tTYPE_Regim &regim1, const double &U2, const double &Rsys2,
                          const double &Xsys2, const double &Xreac2, tTYPE_Regim &regim2, const double &I,
                          const double &Ud, QString *message)
{
    return runTwo(kShema3, U1, Rsys1, Xsys1, &tr1, Xreac1, regim1, U2, Rsys2, Xsys2, nullptr, Xreac2, regim2, I, Ud,
                  message);
}

// The mirror case: the transformer is at substation 2, and Uhv is 0 in regim1.
bool CCalcUPG::CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                          const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2, const double &I,
                          const double &Ud, QString *message)
{
    return runTwo(kShema3, U1, Rsys1, Xsys1, nullptr, Xreac1, regim1, U2, Rsys2, Xsys2, &tr2, Xreac2, regim2, I, Ud,
                  message);
}

bool CCalcUPG::CalcShema3(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, tTYPE_Regim &regim1, const double &U2, const double &Rsys2,
                          const double &Xsys2, const tTYPE_Transformator &tr2, const double &Xreac2,
                          tTYPE_Regim &regim2, const double &I, const double &Ud, QString *message)
{
    return runTwo(kShema3, U1, Rsys1, Xsys1, &tr1, Xreac1, regim1, U2, Rsys2, Xsys2, &tr2, Xreac2, regim2, I, Ud,
                  message);
}

// Both regimes give P, Q and Ud of one installation but S of the two on the bus, so totals need P
// and Q doubled and S taken as it is, as SupplyPowers does.
bool CCalcUPG::CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                          const double &Xreac2, tTYPE_Regim &regim2, const double &I, const double &Ud,
                          QString *message)
{
    return runTwo(kShema4, U1, Rsys1, Xsys1, nullptr, Xreac1, regim1, U2, Rsys2, Xsys2, nullptr, Xreac2, regim2, I,
                  Ud, message);
}

bool CCalcUPG::CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, tTYPE_Regim &regim1, const double &U2, const double &Rsys2,
                          const double &Xsys2, const double &Xreac2, tTYPE_Regim &regim2, const double &I,
                          const double &Ud, QString *message)
{
    return runTwo(kShema4, U1, Rsys1, Xsys1, &tr1, Xreac1, regim1, U2, Rsys2, Xsys2, nullptr, Xreac2, regim2, I, Ud,
                  message);
}

bool CCalcUPG::CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const double &Xreac1,
                          tTYPE_Regim &regim1, const double &U2, const double &Rsys2, const double &Xsys2,
                          const tTYPE_Transformator &tr2, const double &Xreac2, tTYPE_Regim &regim2, const double &I,
                          const double &Ud, QString *message)
{
    return runTwo(kShema4, U1, Rsys1, Xsys1, nullptr, Xreac1, regim1, U2, Rsys2, Xsys2, &tr2, Xreac2, regim2, I, Ud,
                  message);
}

// With transformers at both ends each chain has its own ratio and source voltage, while U1 and U2
// still determine the division of Ud.
bool CCalcUPG::CalcShema4(const double &U1, const double &Rsys1, const double &Xsys1, const tTYPE_Transformator &tr1,
                          const double &Xreac1, tTYPE_Regim &regim1, const double &U2, const double &Rsys2,
                          const double &Xsys2, const tTYPE_Transformator &tr2, const double &Xreac2,
                          tTYPE_Regim &regim2, const double &I, const double &Ud, QString *message)
{
    return runTwo(kShema4, U1, Rsys1, Xsys1, &tr1, Xreac1, regim1, U2, Rsys2, Xsys2, &tr2, Xreac2, regim2, I, Ud,
                  message);
}
