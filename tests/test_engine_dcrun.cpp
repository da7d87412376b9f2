#include "engine/craspg.h"
#include "engine/dcrecords.h"
#include "engine/engineconst.h"
#include "engine/progresssink.h"
#include "tests/support/enginetest.h"
#include "tests/support/recordingsink.h"

#include <QtTest>

#include <cmath>

// Expected numbers are worked out with tests/fixtures/engine_dc_reference.py,
// an independent model of the direct-current runs, on the same lines.

namespace {

const double kUntouched = -12345.0;

// The three segments of EngineTest::setDcSegments.
struct DcLine
{
    static const int n = 3;
    TULin lin[n];
    TPG pg[n];
    TConfig cfg;

    DcLine()
    {
        EngineTest::setDcSegments(lin);
        for (TPG &p : pg)
            EngineTest::setDcNetwork(p);
        setKind(CRasPG::cF_F22);
        cfg.presision = 1;
        cfg.maxTime = 90;
        cfg.nominTime = 30;
    }
    void setKind(int kind, int kind2 = -1)
    {
        for (TPG &p : pg) {
            p.kind = kind;
            p.kind2 = kind2 < 0 ? kind : kind2;
        }
    }
};

// One run of the line and what it must leave in the records.
struct RunCase
{
    const char *name;
    int kind;
    int kind2;
    bool combo;
    bool controlled;
    double Iupg;
    bool given;
    double givenCurrent;
    int cycles;
    double pMax;
    double pSteady;
    double iStart2;
    double iLoop[3];
    double maxCurrent[3];
    double iceCurrent[3];
    double time[3][3];
    double temp[3][3];
    double iNominal[3];
    double iPhaseStart;
    double legs0[3];            // greatest initial current of legs A, B, C
    double steadyLegs[3][3];    // per cycle: legs A, B, C
    double earth0;
    double earth[3];
    double tempA[3][3];
    double tempB[3][3];
    double tempC[3][3];
    int powers;                 // values appended to each power list
    double powerSamples[9];     // P[0], P[1], Q[0], Q[1], S[0], S[1], last P, Q, S
};

const RunCase kRuns[] = {
    // kind12: kinds [12, 12], regime error None
    {"kind12", 12, 12, false, false, 0.0, false, 0.0,
     2, 1.541513980383651, 1.5250745095749836, 418.00856083210647,
     {408.61489805974674, 400.7181577555722, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{14.0, 5.0, -1.0}, {14.0, 5.0, -1.0}, {0.0, 0.0, 0.0}},
     {{21.076639554340215, 44.54668886770267, -5.0}, {19.989839941382733, 43.07424856368413, -5.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 334.4068486656852, {418.00856083210647, 418.00856083210647, 418.00856083210647}, {{408.61489805974674, 408.61489805974674, 0.0}, {400.7181577555722, 0.0, 400.7181577555722}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{21.076639554340215, 44.54668886770267, -5.0}, {19.989839941382733, 43.07424856368413, -5.0}, {0.0, 0.0, 0.0}},
     {{21.076639554340215, 44.54668886770267, -5.0}, {-4.7731562813265, -1.6005017188564115, -5.0}, {0.0, 0.0, 0.0}},
     {{-4.7731562813265, -1.6005017188564115, -5.0}, {19.989839941382733, 43.07424856368413, -5.0}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind17: kinds [17, 17, 17], regime error None
    {"kind17", 17, 17, false, false, 0.0, false, 0.0,
     3, 0.6609696735383314, 0.6541143668235404, 317.4055299653459,
     {312.29702630791843, 312.1124096964876, 311.92554269348284}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{32.0, 11.0, -1.0}, {32.0, 9.0, -1.0}, {32.0, 8.0, -1.0}},
     {{9.669920523256781, 29.60529188985211, -5.0}, {9.651839807197222, 29.57512003954573, -5.0}, {9.63355311493084, 29.544629155967485, -5.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 253.92442397227674, {317.4055299653459, 317.4055299653459, 317.4055299653459}, {{312.29702630791843, 156.14851315395921, 156.14851315395921}, {155.67226833802732, 312.1124096964876, 156.4401413584603}, {155.96277134674142, 155.96277134674142, 311.92554269348284}},
     0.0, {0.0, 0.0, 0.0},
     {{9.669920523256781, 29.60529188985211, -5.0}, {-1.3428978116049919, 7.774559045043622, -5.0}, {-1.3299158402768492, 7.800968213060337, -5.0}},
     {{-1.3216023212410217, 7.817855287435049, -5.0}, {9.651839807197222, 29.57512003954573, -5.0}, {-1.3299158402768492, 7.800968213060337, -5.0}},
     {{-1.3216023212410217, 7.817855287435049, -5.0}, {-1.3085280997942825, 7.844419230848054, -5.0}, {9.63355311493084, 29.544629155967485, -5.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind20: kinds [20, 20, 20], regime error None
    {"kind20", 20, 20, false, false, 0.0, false, 0.0,
     3, 0.7323288658477526, 0.7250206914449028, 377.50631784411104,
     {370.61930231046, 370.6067285385173, 370.59414533407846}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{18.0, 6.0, -1.0}, {18.0, 6.0, -1.0}, {18.0, 6.0, -1.0}},
     {{16.08934576071839, 38.82460114575618, -5.0}, {16.08782140244007, 38.822514102322216, -5.0}, {16.086295983845048, 38.82042579921815, -5.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 302.00505427528884, {377.50631784411104, 377.50631784411104, 377.50631784411104}, {{370.61930231046, 62.627751645175735, 62.627751645175735}, {62.51382375189898, 370.6067285385173, 62.648295970360984}, {62.53433317595446, 62.53433317595446, 370.59414533407846}},
     -377.50631784411104, {245.3637990201085, -370.7412007569793, -370.59414533407846},
     {{16.08934576071839, 38.82460114575618, -5.0}, {-4.226700218248059, 0.04552648009702821, -5.0}, {-4.226343435164713, 0.046210290059128245, -5.0}},
     {{-4.224716889013156, 0.049324840388556515, -5.0}, {16.08782140244007, 38.822514102322216, -5.0}, {-4.226343435164713, 0.046210290059128245, -5.0}},
     {{-4.224716889013156, 0.049324840388556515, -5.0}, {-4.224358851956833, 0.050010539677766044, -5.0}, {16.086295983845048, 38.82042579921815, -5.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind21: kinds [21], regime error None
    {"kind21", 21, 21, false, false, 0.0, false, 0.0,
     1, 0.225448649038268, 0.22326023523940725, 0.0,
     {200.77880108976638, 0.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 42.0, -1.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{0.988881380210021, 13.079111089508915, -5.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 162.63314923961087, {203.29143654951358, 0.0, 0.0}, {{200.77880108976638, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     203.29143654951358, {200.77880108976638, 0.0, 0.0},
     {{0.988881380210021, 13.079111089508915, -5.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -5.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -5.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // combo9to11: kinds [9, 11], regime error None
    {"combo9to11", 9, 11, true, false, 0.0, false, 0.0,
     2, 0.5701005695457025, 0.5627573555052433, 255.83351954463487,
     {135.8898304452955, 251.33530907222317, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, -1.0, -1.0}, {-1.0, 19.0, -1.0}, {0.0, 0.0, 0.0}},
     {{-2.1684345101883657, 6.051176770551032, -5.0}, {4.383511072911544, 19.932881181913135, -5.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 109.7563207599905, {137.1954009499881, 255.83351954463487, 255.83351954463487}, {{135.8898304452955, 135.8898304452955, 0.0}, {0.0, 251.33530907222317, 251.33530907222317}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{-2.1684345101883657, 6.051176770551032, -5.0}, {-4.773156281311841, -0.9576360764065851, -5.0}, {0.0, 0.0, 0.0}},
     {{-2.1684345101883657, 6.051176770551032, -5.0}, {4.383511072911544, 19.932881181913135, -5.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -5.0}, {4.383511072911544, 19.932881181913135, -5.0}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // combo13to15: kinds [13, 15, 15], regime error None
    {"combo13to15", 13, 15, true, false, 0.0, false, 0.0,
     3, 0.23155165809165681, 0.22912632545463157, 175.54476093229556,
     {207.55327367057274, 173.7314503808049, 173.6556186258832}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 36.0, -1.0}, {-1.0, -1.0, -1.0}, {-1.0, -1.0, -1.0}},
     {{1.3946781953403642, 13.928157822783414, -5.0}, {-0.48548377832842465, 9.904369799735527, -5.0}, {-0.489294438284428, 9.895959445121761, -5.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 168.31322449105036, {210.39153061381293, 87.77238046614778, 175.54476093229556}, {{207.55327367057274, 42.24440042955901, 0.0}, {86.72900152433772, 173.7314503808049, 87.00244885646715}, {86.8278093129416, 86.8278093129416, 173.6556186258832}},
     -52.92561078463041, {165.3088732410137, 0.0, 0.0},
     {{1.3946781953403642, 13.928157822783414, -5.0}, {-3.7191125554560918, 2.1386152251274857, -5.0}, {-3.716698654546024, 2.145130520129283, -5.0}},
     {{-4.523939835671104, -0.1655767460429049, -5.0}, {-0.48548377832842465, 9.904369799735527, -5.0}, {-3.716698654546024, 2.145130520129283, -5.0}},
     {{-4.773156281311841, -0.9576360764065851, -5.0}, {-3.712425319992939, 2.1566600665872766, -5.0}, {-0.489294438284428, 9.895959445121761, -5.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // upg14: kinds [14, 14, 14], regime error None
    {"upg14", 14, 14, false, true, 250.0, false, 0.0,
     3, 0.5605590279916027, 0.5605590279916027, 250.0,
     {250.0, 250.0, 250.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 19.0, -1.0}, {-1.0, 19.0, -1.0}, {-1.0, 19.0, -1.0}},
     {{4.282731682831921, 19.73647413191954, -5.0}, {4.282731682831921, 19.73647413191954, -5.0}, {4.282731682831921, 19.73647413191954, -5.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 200.0, {250.0, 250.0, 250.0}, {{250.0, 50.865004697090846, 0.0}, {50.75932163220692, 250.0, 0.0}, {50.75932163220692, 0.0, 250.0}},
     -250.0, {199.13499530290915, -199.24067836779307, -199.24067836779307},
     {{4.282731682831921, 19.73647413191954, -5.0}, {-4.413178546616403, 0.17086646118917687, -5.0}, {-4.413178546616403, 0.17086646118917687, -5.0}},
     {{-4.411675698165841, 0.1753679840611133, -5.0}, {4.282731682831921, 19.73647413191954, -5.0}, {-4.773156281311841, -0.9576360764065851, -5.0}},
     {{-4.773156281311841, -0.9576360764065851, -5.0}, {-4.773156281311841, -0.9576360764065851, -5.0}, {4.282731682831921, 19.73647413191954, -5.0}},
     270, {328455.35685478675, 330213.3568260709, 599009.592394822, 597938.5371997287, 683151.0910681591, 683060.2867206476, 329671.70524889167, 598269.3741825772, 683088.3378645289}},
    // upg10given: kinds [10, 10], regime error None
    {"upg10given", 10, 10, false, true, 150.0, true, 280.0,
     2, 0.5701092447126664, 0.5701092447126664, 280.0,
     {280.0, 280.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{50.0, 14.0, -1.0}, {50.0, 14.0, -1.0}, {0.0, 0.0, 0.0}},
     {{6.699005346985338, 24.339859483822522, -5.0}, {6.699005346985338, 24.339859483822522, -5.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 224.0, {280.0, 280.0, 280.0}, {{280.0, 280.0, 0.0}, {280.0, 0.0, 280.0}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{6.699005346985338, 24.339859483822522, -5.0}, {6.699005346985338, 24.339859483822522, -5.0}, {0.0, 0.0, 0.0}},
     {{6.699005346985338, 24.339859483822522, -5.0}, {-4.773156281311841, -0.9882104706589159, -5.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9882104706589159, -5.0}, {6.699005346985338, 24.339859483822522, -5.0}, {0.0, 0.0, 0.0}},
     100, {197973.68420856143, 198248.02091708482, 363820.9479053028, 363657.5857180638, 414197.1291231076, 414184.88317155157, 200979.38625666592, 362014.55103200796, 414061.8901311885}},
    // upgImpossible: kinds [9, 9], regime error alpha
    {"upgImpossible", 9, 9, false, true, 300.0, false, 0.0,
     2, 0.298302500153954, 0.298302500153954, 300.0,
     {300.0, 300.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{37.0, 12.0, -1.0}, {37.0, 12.0, -1.0}, {0.0, 0.0, 0.0}},
     {{8.492097538644666, 27.57772157367689, -5.0}, {8.492097538644666, 27.57772157367689, -5.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 240.0, {300.0, 300.0, 300.0}, {{300.0, 300.0, 0.0}, {300.0, 0.0, 300.0}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{8.492097538644666, 27.57772157367689, -5.0}, {8.492097538644666, 27.57772157367689, -5.0}, {0.0, 0.0, 0.0}},
     {{8.492097538644666, 27.57772157367689, -5.0}, {-4.773156281311841, -1.0514640699630977, -5.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -1.0514640699630977, -5.0}, {8.492097538644666, 27.57772157367689, -5.0}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
};

// Loop of a cycle at set wire temperatures.
struct LoopCase
{
    int kind;
    int k;
    bool combo;
    double Rzaz1;
    double Rzaz2;
    bool written;
    double loopR;
    double shareA;
    double shareB;
    double shareC;
};

const LoopCase kLoops[] = {
    {9, 0, false, 0.5, 0.6, true, 5.733654176, 1.0, 1.0, 0.0},
    {9, 1, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {9, 2, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {10, 0, false, 0.5, 0.6, true, 5.733654176, 1.0, 1.0, 0.0},
    {10, 1, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {10, 2, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {11, 0, false, 0.5, 0.6, true, 5.733654176, 1.0, 1.0, 0.0},
    {11, 1, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {11, 2, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {12, 0, false, 0.5, 0.6, true, 5.733654176, 1.0, 1.0, 0.0},
    {12, 1, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {12, 2, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {13, 0, false, 0.5, 0.6, true, 3.685982586432809, 1.0, 0.27914440506108257, 0.0},
    {13, 1, false, 0.5, 0.6, true, 3.654602955809016, 0.26000889835544, 1.0, 0.0},
    {13, 2, false, 0.5, 0.6, true, 3.617572091809016, 0.26000889835544, 0.0, 1.0},
    {14, 0, false, 0.5, 0.6, true, 3.685982586432809, 1.0, 0.27914440506108257, 0.0},
    {14, 1, false, 0.5, 0.6, true, 3.654602955809016, 0.26000889835544, 1.0, 0.0},
    {14, 2, false, 0.5, 0.6, true, 3.617572091809016, 0.26000889835544, 0.0, 1.0},
    {15, 0, false, 0.5, 0.6, true, 4.304029349268438, 1.0, 0.4967195617384862, 0.5032804382615138},
    {15, 1, false, 0.5, 0.6, true, 4.319658378710784, 0.47244428805097566, 1.0, 0.5275557119490244},
    {15, 2, false, 0.5, 0.6, true, 4.3505589083711484, 0.494143279725737, 0.505856720274263, 1.0},
    {16, 0, false, 0.5, 0.6, true, 4.304029349268438, 1.0, 0.4967195617384862, 0.5032804382615138},
    {16, 1, false, 0.5, 0.6, true, 4.319658378710784, 0.47244428805097566, 1.0, 0.5275557119490244},
    {16, 2, false, 0.5, 0.6, true, 4.3505589083711484, 0.494143279725737, 0.505856720274263, 1.0},
    {17, 0, false, 0.5, 0.6, true, 4.304029349268438, 1.0, 0.4967195617384862, 0.5032804382615138},
    {17, 1, false, 0.5, 0.6, true, 4.319658378710784, 0.47244428805097566, 1.0, 0.5275557119490244},
    {17, 2, false, 0.5, 0.6, true, 4.3505589083711484, 0.494143279725737, 0.505856720274263, 1.0},
    {18, 0, false, 0.5, 0.6, true, 4.304029349268438, 1.0, 0.4967195617384862, 0.5032804382615138},
    {18, 1, false, 0.5, 0.6, true, 4.319658378710784, 0.47244428805097566, 1.0, 0.5275557119490244},
    {18, 2, false, 0.5, 0.6, true, 4.3505589083711484, 0.494143279725737, 0.505856720274263, 1.0},
    {19, 0, false, 0.5, 0.6, true, 3.5111593840304938, 1.0, 0.21760021788823386, 0.22047437117495347},
    {19, 1, false, 0.5, 0.6, true, 3.471446947274697, 0.2015042734652314, 1.0, 0.225010087194135},
    {19, 2, false, 0.5, 0.6, true, 3.4464566435393764, 0.20535033053641416, 0.2102180662459709, 1.0},
    {20, 0, false, 0.5, 0.6, true, 3.5111593840304938, 1.0, 0.21760021788823386, 0.22047437117495347},
    {20, 1, false, 0.5, 0.6, true, 3.471446947274697, 0.2015042734652314, 1.0, 0.225010087194135},
    {20, 2, false, 0.5, 0.6, true, 3.4464566435393764, 0.20535033053641416, 0.2102180662459709, 1.0},
    {21, 0, false, 0.5, 0.6, true, 3.993041432, 1.0, 0.0, 0.0},
    {21, 1, false, 0.5, 0.6, true, 4.23062444, 1.0, 0.0, 0.0},
    {21, 2, false, 0.5, 0.6, true, 4.23062444, 1.0, 0.0, 0.0},
    {9, 1, true, 0.5, 0.6, true, 5.644194624, 0.0, 1.0, 1.0},
    {12, 2, true, 0.5, 0.6, true, 5.86171468, 0.0, 1.0, 1.0},
    {9, 3, false, 0.5, 0.6, true, 5.9342063199999995, 1.0, 0.0, 1.0},
    {13, 0, false, 0.0, 0.0, true, 2.893041432, 1.0, 0.0, 0.0},
    {14, 1, false, 0.0, 0.0, true, 2.840612744, 0.0, 1.0, 0.0},
    {19, 0, false, 0.0, 0.0, true, 2.893041432, 1.0, 0.0, 0.0},
    {20, 2, false, 0.0, 0.0, true, 2.80358188, 0.0, 0.0, 1.0},
    {21, 0, false, 0.0, 0.0, true, 2.893041432, 1.0, 0.0, 0.0},
    {13, 3, false, 0.5, 0.6, false, 0, 0, 0, 0},
    {5, 0, false, 0.5, 0.6, false, 0, 0, 0, 0},
    {-1, 0, false, 0.5, 0.6, false, 0, 0, 0, 0},
};

void fillCaller(TREZ_PG &rez, TREZ_PG_POLN &poln)
{
    double *r = &rez.pMax;
    for (double *p = r; p < reinterpret_cast<double *>(&rez + 1); ++p)
        *p = kUntouched;
    rez.cycles = -7;
    double *q = poln.iNominal;
    for (double *p = q; p < reinterpret_cast<double *>(&poln + 1); ++p)
        *p = kUntouched;
}

bool allEqual(const double *from, const double *to, double value)
{
    for (const double *p = from; p < to; ++p)
        if (*p != value)
            return false;
    return true;
}

} // namespace

Q_DECLARE_METATYPE(const RunCase *)
Q_DECLARE_METATYPE(const LoopCase *)

class TestEngineDcRun : public QObject
{
    Q_OBJECT

private slots:
    void podgSx()
    {
        CRasPG e;
        TPG pg;
        pg.kind = CRasPG::cF_F22;
        pg.Xsys1 = 1;
        pg.Xreac1 = 2;
        pg.Xsys2 = 3;
        pg.Xreac2 = 4;
        pg.U1 = 10;
        pg.U2 = 20;
        e.PodgSx(pg);
        VERIFY_NEAR(e.loopX, 19.099156453923285);
        QCOMPARE(e.loopU, 60000.0);
        QCOMPARE(e.cycleCount, 2);

        // One installation at substation 1 only; cF_Z10 has a single cycle.
        pg.kind = CRasPG::cF_Z10;
        e.PodgSx(pg);
        VERIFY_NEAR(e.loopX, 3 * 3 / 3.1415);
        QCOMPARE(e.loopU, 10000.0);
        QCOMPARE(e.cycleCount, 1);
        pg.kind = CRasPG::cF_2F11;
        e.PodgSx(pg);
        VERIFY_NEAR(e.loopX, 10 * 3 / 3.1415);
        QCOMPARE(e.loopU, 30000.0);
        QCOMPARE(e.cycleCount, 3);
        // A kind outside the rectifier schemes: one installation, two cycles.
        pg.kind = -1;
        e.PodgSx(pg);
        QCOMPARE(e.loopU, 10000.0);
        QCOMPARE(e.cycleCount, 2);
    }

    void parSx_data()
    {
        QTest::addColumn<const LoopCase *>("c");
        for (const LoopCase &c : kLoops)
            QTest::newRow(qPrintable(QString("kind %1 cycle %2%3 Rz %4").arg(c.kind).arg(c.k + 1)
                                         .arg(c.combo ? " combined" : "").arg(c.Rzaz1 + c.Rzaz2)))
                << &c;
    }

    void parSx()
    {
        QFETCH(const LoopCase *, c);
        DcLine line;
        line.lin[1].r20 = 0.244;
        line.lin[1].length = 4;
        line.lin[1].Lgu = 4;
        line.lin[1].p_count = 2;
        line.lin[1].beta = 0.00403;
        const double temps[2][6] = {{30, 20, 10, 2, -1, 0}, {25, 40, 15, 1, 2, -3}};
        CRasPG e;
        for (int s = 0; s < 2; ++s)
            for (int row = 0; row < 6; ++row)
                e.wireTemp[row][s] = temps[s][row];
        CSilentSink sink(c->combo ? "COMBO" : "DC");
        e.setProgressSink(&sink);
        line.setKind(c->kind);
        line.pg[0].Rzaz1 = c->Rzaz1;
        line.pg[0].Rzaz2 = c->Rzaz2;
        e.loopR = e.shareA = e.shareB = e.shareC = kUntouched;
        e.ParSx(c->k, line.lin, 2, line.pg);
        if (!c->written) {
            QCOMPARE(e.loopR, kUntouched);
            QCOMPARE(e.shareA, kUntouched);
            return;
        }
        VERIFY_NEAR(e.loopR, c->loopR);
        VERIFY_NEAR(e.shareA, c->shareA);
        VERIFY_NEAR(e.shareB, c->shareB);
        VERIFY_NEAR(e.shareC, c->shareC);
    }

    void runs_data()
    {
        QTest::addColumn<const RunCase *>("c");
        for (const RunCase &c : kRuns)
            QTest::newRow(c.name) << &c;
    }

    void runs()
    {
        QFETCH(const RunCase *, c);
        DcLine line;
        line.setKind(c->kind, c->kind2);
        line.cfg.givenCurrentMode = c->given;
        line.cfg.givenCurrent = c->givenCurrent;
        CRasPG e;
        CRecordingSink sink(&e, c->combo ? "COMBO" : (c->controlled ? "UP" : "DC"));
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        fillCaller(rez, poln);
        QList<double> P, Q, S;
        QString error;
        bool ok;
        if (c->controlled)
            ok = e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, c->Iupg, &P, &Q, &S, &error);
        else
            ok = e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, {}, &error);
        const bool impossible = c->controlled && c->powers == 0;
        QCOMPARE(ok, !impossible);
        if (impossible)
            QVERIFY2(error.startsWith("Режим невозможен: "), qPrintable(error));
        else
            QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(sink.results().last(), QString("END"));

        QCOMPARE(rez.cycles, c->cycles);
        VERIFY_NEAR(rez.pMax, c->pMax);
        VERIFY_NEAR(rez.pSteady, c->pSteady);
        VERIFY_NEAR(rez.iStart2, c->iStart2);
        VERIFY_NEAR(rez.iStart2Wire, c->iStart2);
        VERIFY_NEAR(rez.iStart2Phase, c->iStart2 * 0.8);
        VERIFY_NEAR(poln.iPhaseStart, c->iPhaseStart);
        for (int s = 0; s < line.n; ++s) {
            VERIFY_NEAR(rez.maxCurrent[s], c->maxCurrent[s]);
            VERIFY_NEAR(rez.iceCurrent[s], c->iceCurrent[s]);
            VERIFY_NEAR(poln.iNominal[s], c->iNominal[s]);
        }
        // Beyond the segment count the summary keeps the caller's values.
        QVERIFY(allEqual(rez.maxCurrent + line.n, rez.maxCurrent + kMaxEngineSegments, kUntouched));

        const double *legs[3] = {poln.legA, poln.legB, poln.legC};
        for (int x = 0; x < 3; ++x) {
            VERIFY_NEAR(legs[x][0], c->legs0[x]);
            VERIFY_NEAR(legs[x][1], c->legs0[x]);
        }
        VERIFY_NEAR(poln.earth[0], c->earth0);

        for (int k = 0; k < kMaxCycles; ++k) {
            const bool ran = k < c->cycles;
            if (!ran) {
                // Cycles that did not run: the summary as the caller had it,
                // the temperatures of the detail 0.
                QCOMPARE(rez.iLoop[k], kUntouched);
                QCOMPARE(rez.time[k][0], kUntouched);
                QCOMPARE(poln.legA[k + 2], c->controlled ? 0.0 : kUntouched);
                QCOMPARE(poln.earth[k + 1], c->controlled ? 0.0 : kUntouched);
            } else {
                VERIFY_NEAR(rez.iLoop[k], c->iLoop[k]);
                VERIFY_NEAR(rez.iLoopWire[k], c->iLoop[k]);
                VERIFY_NEAR(rez.iPhase[k], c->iLoop[k] * 0.8);
                for (int x = 0; x < 3; ++x)
                    VERIFY_NEAR(legs[x][k + 2], c->steadyLegs[k][x]);
                VERIFY_NEAR(poln.earth[k + 1], c->earth[k]);
                for (int s = 0; s < line.n; ++s) {
                    QCOMPARE(rez.time[k][s], c->time[k][s]);
                    VERIFY_NEAR(rez.temp[k][s], c->temp[k][s]);
                }
                QCOMPARE(rez.time[k][line.n], kUntouched);
            }
            for (int s = 0; s < line.n; ++s) {
                VERIFY_NEAR(poln.tempA[k][s], c->tempA[k][s]);
                VERIFY_NEAR(poln.tempB[k][s], c->tempB[k][s]);
                VERIFY_NEAR(poln.tempC[k][s], c->tempC[k][s]);
            }
            QVERIFY(allEqual(poln.tempA[k] + line.n, poln.tempA[k] + kMaxEngineSegments, 0));
        }

        QCOMPARE(P.size(), c->powers);
        QCOMPARE(Q.size(), c->powers);
        QCOMPARE(S.size(), c->powers);
        if (c->powers > 0) {
            VERIFY_NEAR(P[0], c->powerSamples[0]);
            VERIFY_NEAR(P[1], c->powerSamples[1]);
            VERIFY_NEAR(Q[0], c->powerSamples[2]);
            VERIFY_NEAR(Q[1], c->powerSamples[3]);
            VERIFY_NEAR(S[0], c->powerSamples[4]);
            VERIFY_NEAR(S[1], c->powerSamples[5]);
            VERIFY_NEAR(P.last(), c->powerSamples[6]);
            VERIFY_NEAR(Q.last(), c->powerSamples[7]);
            VERIFY_NEAR(S.last(), c->powerSamples[8]);
        }
        // A combined melting leaves the second scheme in the caller's records.
        for (const TPG &p : line.pg)
            QCOMPARE(p.kind, c->combo ? c->kind2 : c->kind);
    }

    // A cycle ends once every iced segment has melted; the ice-free third
    // segment does not hold it up to the time limit.
    void cycleEndsWhenIcedSegmentsMelted()
    {
        DcLine line;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        int steps[2] = {0, 0};
        for (const CRecordingSink::Report &r : sink.updates())
            ++steps[r.item];
        // Cycle 1 melts at 14 min, cycle 2 at 14 min: 15 steps each (t = 0 … 14).
        QCOMPARE(steps[0], 15);
        QCOMPARE(steps[1], 15);
        QCOMPARE(rez.time[0][2], -1.0);
        // The ice-free segment keeps the air temperature in every phase.
        QCOMPARE(poln.tempA[0][2], -5.0);
        QCOMPARE(poln.tempC[1][2], -5.0);
        QCOMPARE(rez.temp[1][2], -5.0);
    }

    void reportsOfTheRuns()
    {
        // Uncontrolled, one cycle to the time limit: START, an update per
        // step (t = 0 … 90), SUCCESS when the limit ends it, END.
        DcLine line;
        line.setKind(CRasPG::cF_Z10);
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(sink.results(), QStringList({"START", "SUCCESS", "END"}));
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 91);
        QCOMPARE(updates.first().time, 0.0);
        QCOMPARE(updates.last().time, 90.0);
        VERIFY_NEAR(updates.first().current, poln.iPhaseStart / 0.8);
        // The steady loop current is that of the last whole minute.
        VERIFY_NEAR(rez.iLoop[0], updates.last().current);

        // Controlled: START after every update, before the segments.
        CRasPG u;
        CRecordingSink usink(&u, "UP");
        QList<double> P, Q, S;
        line.setKind(CRasPG::cF_F10);
        QVERIFY(u.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, 150, &P, &Q, &S));
        QStringList texts;
        for (const CRecordingSink::Report &r : usink.reports)
            texts << r.text;
        // Every update is followed by START; the time limit ends both cycles.
        QCOMPARE(texts.count("UPDATE"), 182);
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i] == "UPDATE")
                QCOMPARE(texts.value(i + 1), QString("START"));
        QCOMPARE(texts.count("SUCCESS"), 2);
        QCOMPARE(texts.last(), QString("END"));
        for (const CRecordingSink::Report &r : usink.updates())
            QCOMPARE(r.current, 150.0);
        // One power per simulated minute after t = 0 of each cycle.
        QCOMPARE(P.size(), 180);
        QCOMPARE(P.size(), Q.size());
    }

    // A step at t = 2.9995 min is the whole minute 3; t = 2.9985 is none, so
    // the steady current stays that of t = 0.
    void wholeMinute_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("whole");
        QTest::newRow("2.9995") << 0.5999 << true;
        QTest::newRow("2.9985") << 0.5997 << false;
    }

    void wholeMinute()
    {
        QFETCH(double, step);
        QFETCH(bool, whole);
        DcLine line;
        line.setKind(CRasPG::cF_Z10);
        line.cfg.presision = step;
        line.cfg.maxTime = 3;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 6);
        QVERIFY(std::fabs(updates.last().time - 5 * step) < 1e-9);
        QVERIFY(updates.last().current != updates.first().current);
        QCOMPARE(rez.iLoop[0], whole ? updates.last().current : updates.first().current);
    }

    // The minute series counts the caller's lists too: once it holds more
    // than 11900, a cycle ends at once, before the segments of that step.
    void minuteSeriesLimit()
    {
        DcLine line;
        QList<QList<double> > minutes;
        for (int i = 0; i < 11890; ++i)
            minutes.append(QList<double>() << 0.0);
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, minutes));
        // Taken by value: the caller's series is as it was.
        QCOMPARE(minutes.size(), 11890);
        // Cycle 1: t = 0 … 10, the list of t = 10 is the 11901st; cycle 2
        // reaches the limit at its first step. Neither is interrupted.
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        const QList<CRecordingSink::Report> updates = sink.updates();
        QCOMPARE(updates.size(), 12);
        QCOMPARE(updates[10].time, 10.0);
        QCOMPARE(updates[11].item, 1);
        // The steady current is that of the last whole minute recorded, t = 9.
        QVERIFY(rez.iLoop[0] == updates[9].current);
        // Segment 2 melted at 5 min; segment 1 would need 14.
        QCOMPARE(rez.time[0][0], -1.0);
        QCOMPARE(rez.time[0][1], 5.0);
        QCOMPARE(rez.time[1][1], -1.0);
    }

    // Steps finer than the whole-minute window put two steps into some
    // windows; each minute still adds one list to the series, at its first
    // step. With the caller's series 6 lists short of the limit, cycle 1
    // ends at the first step of minute 6 and cycle 2 at its first step.
    void fineStepsTakeEachMinuteOnce_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("updates");       // steps of cycle 1
        QTest::addColumn<double>("lastTime");   // its last step, the first of minute 6
        QTest::addColumn<double>("iLoop");      // loop current of the first step of minute 5
        QTest::addColumn<double>("melted");     // segment 2 in cycle 1
        QTest::newRow("0.001") << 0.001 << 6000 << 5.999000000000338 << 408.7463836941175 << 5.5720000000001955;
        QTest::newRow("0.0015") << 0.0015 << 4001 << 6.000000000000171 << 408.74624565830936 << 5.571000000000155;
        QTest::newRow("0.0019") << 0.0019 << 3159 << 6.0002000000000395 << 408.7460481960041 << 5.570800000000037;
    }

    void fineStepsTakeEachMinuteOnce()
    {
        QFETCH(double, step);
        QFETCH(int, updates);
        QFETCH(double, lastTime);
        QFETCH(double, iLoop);
        QFETCH(double, melted);
        DcLine line;
        line.cfg.presision = step;
        line.cfg.nominTime = 0;
        QList<QList<double> > minutes;
        for (int i = 0; i < 11900 - 6; ++i)
            minutes.append(QList<double>() << 0.0);
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, minutes));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        int first = 0;
        int second = 0;
        double last = -1;
        for (const CRecordingSink::Report &r : sink.updates()) {
            if (r.item == 0) {
                ++first;
                last = r.time;
            } else {
                ++second;
            }
        }
        QCOMPARE(first, updates);
        QVERIFY(EngineTest::near(last, lastTime));
        QCOMPARE(second, 1);
        VERIFY_NEAR(rez.iLoop[0], iLoop);
        VERIFY_NEAR(rez.time[0][1], melted);
        QCOMPARE(rez.time[1][1], -1.0);
    }

    // The controlled run's powers come once per simulated minute whatever
    // the step.
    void fineStepsOnePowerPerMinute()
    {
        DcLine line;
        line.setKind(CRasPG::cF_F10);
        line.cfg.presision = EngineConst::kMinTimeStep;
        line.cfg.maxTime = 4;
        line.cfg.nominTime = 0;
        CRasPG e;
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QList<double> P, Q, S;
        QVERIFY(e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, 150, &P, &Q, &S));
        // Two cycles to the time limit, minutes 1 to 4 of each.
        QCOMPARE(P.size(), 8);
        QCOMPARE(S.size(), 8);
    }

    // Without an ice wall the front is at the outer radius from the start.
    void noIceWallMeltsAtOnce()
    {
        DcLine line;
        line.lin[0].bg = 0;
        line.lin[1].bg = 0;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(rez.cycles, 2);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(rez.time[k][0], 0.0);
            QCOMPARE(rez.time[k][1], 0.0);
        }
        QCOMPARE(sink.updates().size(), 2);
    }

    // Close pressed during a run: the uncontrolled run leaves both records
    // as they were, the controlled one the summary and a zeroed detail; no END.
    void exitLeavesRecords_data()
    {
        QTest::addColumn<bool>("controlled");
        QTest::addColumn<int>("at");
        QTest::newRow("uncontrolled, first step") << false << 2;
        QTest::newRow("uncontrolled, cycle 2") << false << 30;
        QTest::newRow("controlled, first step") << true << 1;
        QTest::newRow("controlled, cycle 2") << true << 50;
    }

    void exitLeavesRecords()
    {
        QFETCH(bool, controlled);
        QFETCH(int, at);
        DcLine line;
        CRasPG e;
        CRecordingSink sink(&e, controlled ? "UP" : "DC");
        sink.closeAt(at);
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        fillCaller(rez, poln);
        QList<double> P, Q, S;
        const bool ok = controlled ? e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, 150, &P, &Q, &S)
                                   : e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg);
        QVERIFY(ok);
        QVERIFY(!sink.results().contains("END"));
        QCOMPARE(rez.cycles, -7);
        QVERIFY(allEqual(&rez.pMax, reinterpret_cast<const double *>(&rez + 1), kUntouched));
        QVERIFY(allEqual(poln.iNominal, reinterpret_cast<const double *>(&poln + 1),
                         controlled ? 0.0 : kUntouched));
        // The next run starts afresh.
        sink.closeAt(0);
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(rez.cycles, 2);
    }

    // Interrupt: the cycle in progress ends with SUCCESS and the next one runs.
    void interruptEndsTheCycle()
    {
        DcLine line;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        sink.interruptAt(4); // START, three updates: during t = 2 of cycle 1
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(sink.results(), QStringList({"START", "SUCCESS", "START", "END"}));
        QCOMPARE(rez.cycles, 2);
        QCOMPARE(rez.time[0][0], -1.0);
        QCOMPARE(rez.time[0][1], -1.0);
        QVERIFY(rez.time[1][0] > 0);
    }

    // More segments than the arrays hold, a time step that does not advance:
    // refused before any report, the records untouched.
    void refusedInputs_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("error");
        QTest::newRow("21 segments") << 21 << 1.0 << "Число участков линии (21) больше допустимого (20)";
        QTest::newRow("zero step") << 3 << 0.0 << "Точность расчета (шаг по времени) должна быть больше нуля";
        QTest::newRow("step 1e-9") << 3 << 1e-9 << "Точность расчета (шаг по времени) должна быть не меньше 0.001 мин";
    }

    void refusedInputs()
    {
        QFETCH(int, segments);
        QFETCH(double, step);
        QFETCH(QString, error);
        DcLine line;
        TULin lin[21];
        TPG pg[21];
        for (int s = 0; s < 21; ++s) {
            lin[s] = line.lin[s % 3];
            pg[s] = line.pg[0];
        }
        line.cfg.presision = step;
        for (bool controlled : {false, true}) {
            CRasPG e;
            CRecordingSink sink(&e, "DC");
            TREZ_PG rez;
            TREZ_PG_POLN poln;
            fillCaller(rez, poln);
            QString message;
            QList<double> P, Q, S;
            const bool ok = controlled
                                ? e.upg(lin, segments, pg, &rez, &poln, line.cfg, 150, &P, &Q, &S, &message)
                                : e.RasTRp(lin, segments, pg, &rez, &poln, line.cfg, {}, {}, &message);
            QVERIFY(!ok);
            QCOMPARE(message, error);
            QVERIFY(sink.reports.isEmpty());
            QCOMPARE(rez.cycles, -7);
            QCOMPARE(poln.legA[0], kUntouched);
        }
        // Twenty segments fit.
        CRasPG e;
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        line.cfg.presision = 1;
        line.cfg.maxTime = 5;
        QVERIFY(e.RasTRp(lin, 20, pg, &rez, &poln, line.cfg));
        QCOMPARE(poln.tempA[0][19], poln.tempA[0][1]);
    }

    // A time limit below one step, or odd, still ends each cycle after its
    // first step with defined values.
    void smallTimeLimit_data()
    {
        QTest::addColumn<double>("maxTime");
        QTest::newRow("0.3") << 0.3;
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
    }

    void smallTimeLimit()
    {
        QFETCH(double, maxTime);
        DcLine line;
        line.cfg.maxTime = maxTime;
        line.cfg.nominTime = 0;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(sink.updates().size(), 2);
        QCOMPARE(sink.results(), QStringList({"START", "SUCCESS", "START", "SUCCESS", "END"}));
        QVERIFY(rez.iLoop[0] > 0);
        QCOMPARE(rez.iLoop[0], poln.iPhaseStart / 0.8);
        // With nominTime 0 no minimal current is computed: 0, not a leftover.
        QCOMPARE(poln.iNominal[0], 0.0);
        QCOMPARE(poln.iNominal[2], 0.0);
    }

    // A maximal time no settings allow, ice that the current does not melt:
    // each cycle of the controlled run ends after the most steps a run may
    // take, as at the time limit. (The uncontrolled run is held by its minute
    // series as well.)
    void timeLimitBeyondTheSettingsEnds()
    {
        DcLine line;
        line.setKind(CRasPG::cF_Z10); // one cycle
        line.cfg.presision = EngineConst::kMinTimeStep;
        line.cfg.maxTime = 1e300;
        line.cfg.nominTime = 0; // no minimal current: the loop alone is looked at
        for (TULin &s : line.lin) {
            s.T = -40;
            s.Vv = 30;
        }
        CRasPG e;
        CCountingSink sink;
        e.setProgressSink(&sink);
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QList<double> P, Q, S;
        e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, 1, &P, &Q, &S);
        QCOMPARE(sink.others, QStringList({"SUCCESS", "END"}));
        QCOMPARE(sink.updates, EngineConst::kMaxTimeSteps);
        QCOMPARE(rez.cycles, 1);
    }

    // A step far too long for the wires' heat capacity: the run stops rather
    // than hand on infinities.
    void divergingTemperatures()
    {
        DcLine line;
        line.cfg.presision = 1e6;
        line.cfg.maxTime = 1e8;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        fillCaller(rez, poln);
        QString error;
        QVERIFY(!e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, {}, &error));
        QCOMPARE(error, QString("Расчет температуры провода расходится: уменьшите точность расчета (шаг по времени)"));
        QCOMPARE(sink.results().last(), QString("END"));
        QCOMPARE(rez.cycles, -7);
    }

    // Air above 0 °C: no ice-preventing current, the wire under the ice
    // starts at 0 °C.
    void warmAir()
    {
        DcLine line;
        for (TULin &s : line.lin)
            s.T = 1.5;
        line.cfg.maxTime = 0;
        CRasPG e;
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(rez.iceCurrent[0], 0.0);
        QCOMPARE(rez.iceCurrent[1], 0.0);
        // After one step the under-ice wire of a phase without current has
        // only warmed from 0 °C towards the air: still below it (phase B in cycle 2).
        QVERIFY(e.wireTemp[3 + 1][0] > 0 && e.wireTemp[3 + 1][0] < 1.5);
    }

    void upgCurrent()
    {
        TULin lin[2];
        lin[0].p_count = 2;
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        rez.maxCurrent[0] = 400;
        rez.maxCurrent[1] = 300;
        rez.cycles = 1;
        poln.legA[2] = 500;
        poln.legB[2] = 550;
        poln.legC[3] = 700; // cycle 2: not looked at with one cycle
        // 550 A is below 2 × 300 A: 80 % of the leg current.
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 440.0);
        rez.cycles = 2;
        // 700 A is above 600 A: 80 % of the permissible current of the phase.
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 480.0);
        QCOMPARE(CRasPG::UpgCurrent(lin, 0, rez, poln), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestEngineDcRun)
#include "test_engine_dcrun.moc"
