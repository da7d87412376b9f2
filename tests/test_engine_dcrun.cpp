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
     2, 1.502431936992279, 1.4758617026819665, 418.00856083210647,
     {401.4118915940143, 394.2493981335429, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{15.0, 5.0, 0.0}, {15.0, 6.0, 0.0}, {0.0, 0.0, 0.0}},
     {{20.078739392680504, 43.77113028938039, 20.078739392680504}, {19.11558701932212, 42.424239633347206, 19.11558701932212}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 334.4068486656852, {418.00856083210647, 418.00856083210647, 418.00856083210647}, {{401.4118915940143, 401.4118915940143, 0.0}, {394.2493981335429, 0.0, 394.2493981335429}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{20.078739392680504, 43.77113028938039, 20.078739392680504}, {19.11558701932212, 42.424239633347206, 19.11558701932212}, {0.0, 0.0, 0.0}},
     {{20.078739392680504, 43.77113028938039, 20.078739392680504}, {-4.773156281314908, -1.5501616821430793, -4.773156281314908}, {0.0, 0.0, 0.0}},
     {{-4.773156281314908, -1.5501616821430793, -4.773156281314908}, {19.11558701932212, 42.424239633347206, 19.11558701932212}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind17: kinds [17, 17, 17], regime error None
    {"kind17", 17, 17, false, false, 0.0, false, 0.0,
     3, 0.6497027358537482, 0.6396242149105993, 317.4055299653459,
     {309.5218801287704, 309.3469173004121, 309.1698544970891}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{33.0, 11.0, 0.0}, {33.0, 10.0, 0.0}, {33.0, 8.0, 0.0}},
     {{9.399000862556868, 29.14685563871265, 9.399000862556868}, {9.382050401415617, 29.118275398053857, 9.382050401415617}, {9.364909323655867, 29.089395185120473, 9.364909323655867}},
     {315.3990992563606, 211.87553090267545, 0.0}, 253.92442397227674, {317.4055299653459, 317.4055299653459, 317.4055299653459}, {{309.5218801287704, 154.7609400643852, 154.7609400643852}, {154.30408048344586, 309.3469173004121, 155.0428368169662}, {154.58492724854455, 154.58492724854455, 309.1698544970891}},
     0.0, {0.0, 0.0, 0.0},
     {{9.399000862556868, 29.14685563871265, 9.399000862556868}, {-1.4037980952147036, 7.659648162163855, -1.4037980952147036}, {-1.3913624605333907, 7.6852657498189405, -1.3913624605333907}},
     {{-1.3835568238883642, 7.701326493552423, -1.3835568238883642}, {9.382050401415617, 29.118275398053857, 9.382050401415617}, {-1.3913624605333907, 7.6852657498189405, -1.3913624605333907}},
     {{-1.3835568238883642, 7.701326493552423, -1.3835568238883642}, {-1.3710358101927576, 7.727089615369962, -1.3710358101927576}, {9.364909323655867, 29.089395185120473, 9.364909323655867}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind20: kinds [20, 20, 20], regime error None
    {"kind20", 20, 20, false, false, 0.0, false, 0.0,
     3, 0.7163911762972516, 0.7047165085074134, 377.50631784411104,
     {365.7098602598818, 365.69770970333275, 365.6855497582045}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{19.0, 7.0, 0.0}, {19.0, 7.0, 0.0}, {19.0, 7.0, 0.0}},
     {{15.49325808256209, 38.180271855517255, 15.49325808256209}, {15.491809456324573, 38.178241504802436, 15.491809456324573}, {15.490359787153864, 38.17620987633561, 15.490359787153864}},
     {315.3990992563606, 211.87553090267545, 0.0}, 302.00505427528884, {377.50631784411104, 377.50631784411104, 377.50631784411104}, {{365.7098602598818, 61.76356540077053, 61.76356540077053}, {61.64914552256896, 365.69770970333275, 61.7842622539459}, {61.669806452300094, 61.669806452300094, 365.6855497582045}},
     -377.50631784411104, {242.18272945834076, -365.83282643470966, -365.6855497582045},
     {{15.49325808256209, 38.180271855517255, 15.49325808256209}, {-4.241748352267491, 0.06843472814859647, -4.241748352267491}, {-4.241393669465748, 0.06913616457779778, -4.241393669465748}},
     {{-4.2397826692024205, 0.07231961751865018, -4.2397826692024205}, {15.491809456324573, 38.178241504802436, 15.491809456324573}, {-4.241393669465748, 0.06913616457779778, -4.241393669465748}},
     {{-4.2397826692024205, 0.07231961751865018, -4.2397826692024205}, {-4.239426713971918, 0.07302304519304531, -4.239426713971918}, {15.490359787153864, 38.17620987633561, 15.490359787153864}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // kind21: kinds [21], regime error None
    {"kind21", 21, 21, false, false, 0.0, false, 0.0,
     1, 0.22313772809561602, 0.220252994551411, 0.0,
     {199.89549704856853, 0.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 43.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{0.937061562110175, 12.969990818439527, 0.937061562110175}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 162.63314923961087, {203.29143654951358, 0.0, 0.0}, {{199.89549704856853, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     203.29143654951358, {199.89549704856853, 0.0, 0.0},
     {{0.937061562110175, 12.969990818439527, 0.937061562110175}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // combo9to11: kinds [9, 11], regime error None
    {"combo9to11", 9, 11, true, false, 0.0, false, 0.0,
     2, 0.5627808944262317, 0.5524183300608027, 255.83351954463487,
     {135.5052692266472, 249.2785116196079, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, -1.0, 0.0}, {-1.0, 20.0, 0.0}, {0.0, 0.0, 0.0}},
     {{-2.18331907334909, 6.015640396898941, -2.18331907334909}, {4.228536748320152, 19.630701333003568, 4.228536748320152}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 109.7563207599905, {137.1954009499881, 255.83351954463487, 255.83351954463487}, {{135.5052692266472, 135.5052692266472, 0.0}, {0.0, 249.2785116196079, 249.2785116196079}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{-2.18331907334909, 6.015640396898941, -2.18331907334909}, {-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {0.0, 0.0, 0.0}},
     {{-2.18331907334909, 6.015640396898941, -2.18331907334909}, {4.228536748320152, 19.630701333003568, 4.228536748320152}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {4.228536748320152, 19.630701333003568, 4.228536748320152}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // combo13to15: kinds [13, 15, 15], regime error None
    {"combo13to15", 13, 15, true, false, 0.0, false, 0.0,
     3, 0.22907649725314544, 0.22587531434879965, 175.54476093229556,
     {206.54578168135393, 173.15763009130177, 173.08287154167598}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 37.0, 0.0}, {-1.0, -1.0, 0.0}, {-1.0, -1.0, 0.0}},
     {{1.3333885842711695, 13.80052858678175, 1.3333885842711695}, {-0.5142748937393411, 9.840768178076003, -0.5142748937393411}, {-0.5180183222925386, 9.832497294773635, -0.5180183222925386}},
     {315.3990992563606, 211.87553090267545, 0.0}, 168.31322449105036, {210.39153061381293, 87.77238046614778, 175.54476093229556}, {{206.54578168135393, 42.02093292794914, 0.0}, {86.44327444515916, 173.15763009130177, 86.71435564614264}, {86.54143577083799, 86.54143577083799, 173.08287154167598}},
     -52.92561078463041, {164.5248487534048, 0.0, 0.0},
     {{1.3333885842711695, 13.80052858678175, 1.3333885842711695}, {-3.7260772296666302, 2.1197877298383165, -3.7260772296666302}, {-3.7236871690160602, 2.1262438362039866, -3.7236871690160602}},
     {{-4.526572283828359, -0.1736741324818049, -4.526572283828359}, {-0.5142748937393411, 9.840768178076003, -0.5142748937393411}, {-3.7236871690160602, 2.1262438362039866, -3.7236871690160602}},
     {{-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {-3.719470149120536, 2.1376305792018626, -3.719470149120536}, {-0.5180183222925386, 9.832497294773635, -0.5180183222925386}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    // upg14: kinds [14, 14, 14], regime error None
    {"upg14", 14, 14, false, true, 250.0, false, 0.0,
     3, 0.5535693538118732, 0.5535693538118732, 250.0,
     {250.0, 250.0, 250.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{-1.0, 19.0, 0.0}, {-1.0, 19.0, 0.0}, {-1.0, 19.0, 0.0}},
     {{4.282731682831921, 19.73647413191954, 4.282731682831921}, {4.282731682831921, 19.73647413191954, 4.282731682831921}, {4.282731682831921, 19.73647413191954, 4.282731682831921}},
     {315.3990992563606, 211.87553090267545, 0.0}, 200.0, {250.0, 250.0, 250.0}, {{250.0, 50.8368800941818, 0.0}, {50.731400295297185, 250.0, 0.0}, {50.731400295297185, 0.0, 250.0}},
     -250.0, {199.1631199058182, -199.2685997047028, -199.2685997047028},
     {{4.282731682831921, 19.73647413191954, 4.282731682831921}, {-4.413575075133697, 0.16967617472804758, -4.413575075133697}, {-4.413575075133697, 0.16967617472804758, -4.413575075133697}},
     {{-4.412075949529103, 0.17416690918087718, -4.412075949529103}, {4.282731682831921, 19.73647413191954, 4.282731682831921}, {-4.773156281311841, -0.9576360764065851, -4.773156281311841}},
     {{-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {-4.773156281311841, -0.9576360764065851, -4.773156281311841}, {4.282731682831921, 19.73647413191954, 4.282731682831921}},
     270, {330713.80006121, 333011.566688821, 597632.2051369465, 596217.4635558666, 683034.311120441, 682914.3192213312, 332638.0002256647, 596448.3921678128, 682933.9087449812}},
    // upg10given: kinds [10, 10], regime error None
    {"upg10given", 10, 10, false, true, 150.0, true, 280.0,
     2, 0.5613413974216138, 0.5613413974216138, 280.0,
     {280.0, 280.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{50.0, 14.0, 0.0}, {50.0, 14.0, 0.0}, {0.0, 0.0, 0.0}},
     {{6.699005346985338, 24.339859483822522, 6.699005346985338}, {6.699005346985338, 24.339859483822522, 6.699005346985338}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 224.0, {280.0, 280.0, 280.0}, {{280.0, 280.0, 0.0}, {280.0, 0.0, 280.0}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{6.699005346985338, 24.339859483822522, 6.699005346985338}, {6.699005346985338, 24.339859483822522, 6.699005346985338}, {0.0, 0.0, 0.0}},
     {{6.699005346985338, 24.339859483822522, 6.699005346985338}, {-4.773156281311841, -0.9882104706589159, -4.773156281311841}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -0.9882104706589159, -4.773156281311841}, {6.699005346985338, 24.339859483822522, 6.699005346985338}, {0.0, 0.0, 0.0}},
     100, {199997.4183062603, 200770.92625491778, 362608.72454516764, 362141.0147558003, 414106.33229334047, 414071.3457818814, 203664.07739640365, 360369.97050020524, 413939.09221049305}},
    // upgImpossible: kinds [9, 9], regime error alpha
    {"upgImpossible", 9, 9, false, true, 300.0, false, 0.0,
     2, 0.2932699347445488, 0.2932699347445488, 300.0,
     {300.0, 300.0, 0.0}, {639.9593089301057, 494.8788568370682, 639.9593089301057}, {204.8734235218831, 90.84363817228845, 204.8734235218831},
     {{37.0, 12.0, 0.0}, {37.0, 12.0, 0.0}, {0.0, 0.0, 0.0}},
     {{8.492097538644666, 27.57772157367689, 8.492097538644666}, {8.492097538644666, 27.57772157367689, 8.492097538644666}, {0.0, 0.0, 0.0}},
     {315.3990992563606, 211.87553090267545, 0.0}, 240.0, {300.0, 300.0, 300.0}, {{300.0, 300.0, 0.0}, {300.0, 0.0, 300.0}, {0.0, 0.0, 0.0}},
     0.0, {0.0, 0.0, 0.0},
     {{8.492097538644666, 27.57772157367689, 8.492097538644666}, {8.492097538644666, 27.57772157367689, 8.492097538644666}, {0.0, 0.0, 0.0}},
     {{8.492097538644666, 27.57772157367689, 8.492097538644666}, {-4.773156281311841, -1.0514640699630977, -4.773156281311841}, {0.0, 0.0, 0.0}},
     {{-4.773156281311841, -1.0514640699630977, -4.773156281311841}, {8.492097538644666, 27.57772157367689, 8.492097538644666}, {0.0, 0.0, 0.0}},
     0, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
};

// The runs of kRuns on the line with its third segment iced too (2 of 3 km,
// 0.3 cm): every segment's bare wires heated before as they do now, so these
// are the numbers of the earlier model, which only heated iced segments
// (print_iced of the reference).
struct IcedCase
{
    const char *name;
    double time[3][3];
    double temp[3][3];
    double iLoop[3];
    double legs0[3];
    double powers[2]; // pMax, pSteady
};

const IcedCase kIcedRuns[] = {
    {"kind12", {{14.0, 5.0, 7.0}, {15.0, 6.0, 8.0}, {0.0, 0.0, 0.0}}, {{20.544766731562113, 43.737530581002595, 20.544766731562113}, {19.310983278454735, 42.725220732199794, 19.310983278454735}, {0.0, 0.0, 0.0}}, {404.7984602061695, 395.70951239096735, 0.0}, {418.00856083210647, 418.00856083210647, 418.00856083210647}, {1.502431936992279, 1.481505541910615}},
    {"kind17", {{32.0, 11.0, 17.0}, {32.0, 10.0, 17.0}, {32.0, 8.0, 17.0}}, {{9.480172403509844, 29.263709520375933, 9.480172403509844}, {9.462791135964613, 29.234646055181663, 9.462791135964613}, {9.44522103253305, 29.205289742881142, 9.44522103253305}}, {310.3565883245774, 310.17773401921954, 309.99679806239095}, {317.4055299653459, 317.4055299653459, 317.4055299653459}, {0.6497027358537482, 0.6407059213910331}},
    {"kind20", {{19.0, 7.0, 10.0}, {19.0, 7.0, 10.0}, {19.0, 7.0, 10.0}}, {{15.74888798168405, 38.59798089334983, 15.74888798168405}, {15.74727686668432, 38.59570197928895, 15.74727686668432}, {15.745664540411173, 38.59342156031166, 15.745664540411173}}, {367.8260543100845, 367.81265222594305, 367.7992392993597}, {377.50631784411104, 377.50631784411104, 377.50631784411104}, {0.7163911762972516, 0.7068617171956574}},
    {"kind21", {{-1.0, 43.0, -1.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, {{0.9363830470873407, 12.96856095274972, 0.9363830470873407}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, {199.8839028785248, 0.0, 0.0}, {203.29143654951358, 0.0, 0.0}, {0.22313772809561602, 0.22024309665719707}},
    {"combo9to11", {{-1.0, -1.0, -1.0}, {-1.0, 20.0, 53.0}, {0.0, 0.0, 0.0}}, {{-2.1830599691069916, 6.016259267156708, -2.1830599691069916}, {4.253082474176205, 19.678620980932685, 4.253082474176205}, {0.0, 0.0, 0.0}}, {135.5119732547625, 249.6055828867466, 0.0}, {137.1954009499881, 255.83351954463487, 255.83351954463487}, {0.5627808944262317, 0.5529404422653325}},
    {"combo13to15", {{-1.0, 37.0, -1.0}, {-1.0, -1.0, -1.0}, {-1.0, -1.0, -1.0}}, {{1.332536184047405, 13.798752066686577, 1.332536184047405}, {-0.5142232575065867, 9.84088231087865, -0.5142232575065867}, {-0.5181195200908052, 9.832273590575804, -0.5181195200908052}}, {206.5317314668463, 173.15866105172566, 173.08085008852552}, {210.39153061381293, 87.77238046614778, 175.54476093229556}, {0.22907649725314544, 0.22586355169303746}},
    {"upg14", {{-1.0, 19.0, 53.0}, {-1.0, 19.0, 53.0}, {-1.0, 19.0, 53.0}}, {{4.282731682831921, 19.73647413191954, 4.282731682831921}, {4.282731682831921, 19.73647413191954, 4.282731682831921}, {4.282731682831921, 19.73647413191954, 4.282731682831921}}, {250.0, 250.0, 250.0}, {250.0, 250.0, 250.0}, {0.5535693538118732, 0.5535693538118732}},
    {"upg10given", {{50.0, 14.0, 26.0}, {50.0, 14.0, 26.0}, {0.0, 0.0, 0.0}}, {{6.699005346985338, 24.339859483822522, 6.699005346985338}, {6.699005346985338, 24.339859483822522, 6.699005346985338}, {0.0, 0.0, 0.0}}, {280.0, 280.0, 0.0}, {280.0, 280.0, 280.0}, {0.5613413974216138, 0.5613413974216138}},
    {"upgImpossible", {{37.0, 12.0, 19.0}, {37.0, 12.0, 19.0}, {0.0, 0.0, 0.0}}, {{8.492097538644666, 27.57772157367689, 8.492097538644666}, {8.492097538644666, 27.57772157367689, 8.492097538644666}, {0.0, 0.0, 0.0}}, {300.0, 300.0, 0.0}, {300.0, 300.0, 300.0}, {0.2932699347445488, 0.2932699347445488}},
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

// The run of case c on the line, through the engine e (whose sink the caller
// keeps): uncontrolled or controlled, with the case's scheme and current.
bool runCase(DcLine &line, const RunCase &c, CRasPG &e, TREZ_PG &rez, TREZ_PG_POLN &poln, QList<double> &P,
             QList<double> &Q, QList<double> &S, QString *error)
{
    line.setKind(c.kind, c.kind2);
    line.cfg.givenCurrentMode = c.given;
    line.cfg.givenCurrent = c.givenCurrent;
    if (c.controlled)
        return e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, c.Iupg, &P, &Q, &S, error);
    return e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, {}, error);
}

const char *kindOf(const RunCase &c)
{
    return c.combo ? "COMBO" : (c.controlled ? "UP" : "DC");
}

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
Q_DECLARE_METATYPE(const IcedCase *)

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
        CRasPG e;
        CRecordingSink sink(&e, kindOf(*c));
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        fillCaller(rez, poln);
        QList<double> P, Q, S;
        QString error;
        const bool ok = runCase(line, *c, e, rez, poln, P, Q, S, &error);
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
    // segment counts as melted from the start and does not hold it up to the
    // time limit, while its bare wires carry the loop current and heat.
    void cycleEndsWhenIcedSegmentsMelted()
    {
        DcLine line;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        // No SUCCESS, yet the sink hears of each end: both melted.
        QCOMPARE(sink.cycleEnds.size(), 2);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(sink.cycleEnds[k].item, k);
            QVERIFY(sink.cycleEnds[k].melted);
        }
        int steps[2] = {0, 0};
        for (const CRecordingSink::Report &r : sink.updates())
            ++steps[r.item];
        // Cycle 1 melts at 15 min, cycle 2 at 15 min: 16 steps each (t = 0 … 15).
        QCOMPARE(steps[0], 16);
        QCOMPARE(steps[1], 16);
        QCOMPARE(rez.time[0][2], 0.0);
        QCOMPARE(rez.time[1][2], 0.0);
        // The ice-free segment's wires heat like the bare part of segment 1,
        // which has the same wire and weather.
        VERIFY_NEAR(poln.tempA[0][2], 20.078739392680504);
        VERIFY_NEAR(poln.tempC[1][2], 19.11558701932212);
        VERIFY_NEAR(rez.temp[1][2], 19.11558701932212);
        QCOMPARE(poln.tempA[0][2], poln.tempA[0][0]);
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
        // The limit ended the cycle with its ice: told before the SUCCESS.
        QCOMPARE(sink.cycleEnds.size(), 1);
        QVERIFY(!sink.cycleEnds[0].melted);
        QCOMPARE(sink.reports.value(sink.cycleEnds[0].reportsBefore).text, QStringLiteral("SUCCESS"));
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
        // Segment 2 melted at 5 min; segment 1 would need 15.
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
        QTest::newRow("0.001") << 0.001 << 6000 << 5.999000000000338 << 401.67477928840805 << 5.753000000000256;
        QTest::newRow("0.0015") << 0.0015 << 4001 << 6.000000000000171 << 401.6744845136577 << 5.754000000000162;
        QTest::newRow("0.0019") << 0.0019 << 3159 << 6.0002000000000395 << 401.6740675930079 << 5.753200000000038;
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
        QCOMPARE(sink.cycleEnds.size(), 2);
        QVERIFY(!sink.cycleEnds[0].melted);
        QVERIFY(sink.cycleEnds[1].melted);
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
    // than hand on infinities, and does not report an end it never reached.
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
        QVERIFY(!sink.results().contains(QString("END")));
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

    // With ice on every segment the run gives the numbers it always gave.
    void everySegmentIcedAsBefore_data()
    {
        QTest::addColumn<const RunCase *>("c");
        QTest::addColumn<const IcedCase *>("expected");
        for (int k = 0; k < int(sizeof kIcedRuns / sizeof kIcedRuns[0]); ++k) {
            QCOMPARE(QString(kIcedRuns[k].name), QString(kRuns[k].name));
            QTest::newRow(kRuns[k].name) << &kRuns[k] << &kIcedRuns[k];
        }
    }

    void everySegmentIcedAsBefore()
    {
        QFETCH(const RunCase *, c);
        QFETCH(const IcedCase *, expected);
        DcLine line;
        line.lin[2].Lgu = 2;
        line.lin[2].bg = 0.3;
        CRasPG e;
        CRecordingSink sink(&e, kindOf(*c));
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QList<double> P, Q, S;
        QString error;
        // The controlled run of upgImpossible computes the melting and then
        // tells that the rectifier cannot give its current.
        QVERIFY2(runCase(line, *c, e, rez, poln, P, Q, S, &error) || error.startsWith("Режим невозможен: "),
                 qPrintable(error));
        for (int k = 0; k < rez.cycles; ++k) {
            VERIFY_NEAR(rez.iLoop[k], expected->iLoop[k]);
            for (int s = 0; s < line.n; ++s) {
                QCOMPARE(rez.time[k][s], expected->time[k][s]);
                VERIFY_NEAR(rez.temp[k][s], expected->temp[k][s]);
            }
        }
        VERIFY_NEAR(poln.legA[0], expected->legs0[0]);
        VERIFY_NEAR(poln.legB[0], expected->legs0[1]);
        VERIFY_NEAR(poln.legC[0], expected->legs0[2]);
        VERIFY_NEAR(rez.pMax, expected->powers[0]);
        VERIFY_NEAR(rez.pSteady, expected->powers[1]);
    }

    // The melting power is the loop current times the rectified voltage the
    // same loop gives it, (1.35·U − X·I)·I with the commutation term X that
    // the loop current takes (3/3.1415 once): for the greatest initial and
    // the greatest steady loop current of the run, each with the loop of its
    // own cycle (a combined melting changes the loop at cycle 2).
    void powerIsCurrentTimesLoopVoltage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("kind2");
        QTest::addColumn<QString>("calculation"); // "DC", "UP" or "COMBO"
        QTest::addColumn<double>("given");        // 0: none
        QTest::newRow("uncontrolled cF_F10") << 9 << 9 << "DC" << 0.0;
        QTest::newRow("uncontrolled cF_F22") << 12 << 12 << "DC" << 0.0;
        QTest::newRow("uncontrolled cF_2F20") << 16 << 16 << "DC" << 0.0;
        QTest::newRow("uncontrolled cF_2FZ11") << 20 << 20 << "DC" << 0.0;
        QTest::newRow("uncontrolled cF_Z10") << 21 << 21 << "DC" << 0.0;
        QTest::newRow("uncontrolled, given current") << 11 << 11 << "DC" << 320.0;
        QTest::newRow("controlled cF_F11") << 11 << 11 << "UP" << 0.0;
        QTest::newRow("controlled cF_2F22") << 18 << 18 << "UP" << 0.0;
        QTest::newRow("combined cF_F10 + cF_F11") << 9 << 11 << "COMBO" << 0.0;
        QTest::newRow("combined cF_F11 + cF_F10") << 11 << 9 << "COMBO" << 0.0;
        QTest::newRow("combined cF_FZ11 + cF_2F20") << 14 << 16 << "COMBO" << 0.0;
    }
    void powerIsCurrentTimesLoopVoltage()
    {
        QFETCH(int, kind);
        QFETCH(int, kind2);
        QFETCH(QString, calculation);
        QFETCH(double, given);
        const bool controlled = calculation == "UP";
        const bool combined = calculation == "COMBO";
        DcLine line;
        line.setKind(kind, kind2);
        line.cfg.givenCurrentMode = given > 0;
        line.cfg.givenCurrent = given;
        const TPG network = line.pg[0];
        CRasPG e;
        CRecordingSink sink(&e, calculation);
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QList<double> P, Q, S;
        QString error;
        if (controlled)
            QVERIFY2(e.upg(line.lin, line.n, line.pg, &rez, &poln, line.cfg, 250, &P, &Q, &S, &error), qPrintable(error));
        else
            QVERIFY2(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, {}, &error), qPrintable(error));

        // Installations at substations 1 and 2 of each scheme.
        const QMap<int, QPair<int, int>> installations{{9, {1, 0}},  {11, {1, 1}}, {12, {2, 2}}, {14, {1, 1}},
                                                        {16, {2, 0}}, {18, {2, 2}}, {20, {1, 1}}, {21, {1, 0}}};
        // The rectified voltage of cycle c's loop at the loop current I, W.
        auto power = [&](int c, double I) {
            const QPair<int, int> m = installations.value(combined && c > 0 ? kind2 : kind);
            const double X = ((network.Xsys1 + network.Xreac1) * m.first + (network.Xsys2 + network.Xreac2) * m.second)
                             * 3 / 3.1415;
            const double U = (m.first * network.U1 + m.second * network.U2) * 1000;
            return I * (1.35 * U - X * I) / 1e6;
        };
        QVERIFY(rez.cycles >= 1);
        double first[3] = {};
        for (const CRecordingSink::Report &r : sink.updates())
            if (first[r.item] == 0)
                first[r.item] = r.current;
        double pMax = 0, pSteady = 0, Imax = 0, Isteady = 0;
        for (int c = 0; c < (controlled ? 1 : rez.cycles); ++c) {
            if (combined && rez.cycles == 3 && c == 1)
                continue;
            if (first[c] > Imax) {
                Imax = first[c];
                pMax = power(c, first[c]);
            }
            if (rez.iLoop[c] > Isteady) {
                Isteady = rez.iLoop[c];
                pSteady = power(c, rez.iLoop[c]);
            }
        }
        QVERIFY(Imax > 0 && Isteady > 0);
        VERIFY_NEAR(rez.pMax, pMax);
        VERIFY_NEAR(rez.pSteady, pSteady);
    }

    // A combined melting whose greatest initial current and greatest steady
    // current fall in cycles of different schemes, with different loops:
    // the maximal power is the greatest first-step loop current times the
    // rectified voltage of its cycle's loop, the steady power the greatest
    // last-minute loop current times that of its own cycle's loop, never
    // the other's (cycle 2 of a three-cycle combined melting counts for
    // neither). The line of DcLine fed through 0.1 + 0.5 Ohm at 1.0 kV from
    // substation 1 and 3 + 0.4 Ohm at 1.1 kV from substation 2. The loops,
    // 3/π taken as 3/3.1415 once:
    //   cF_F20 (two installations at substation 1):
    //     X = 2·(0.1 + 0.5)·3/3.1415 = 1.1459494 Ohm, U = 2·1000 = 2000 V;
    //   cF_2F11 (one at each substation):
    //     X = (0.1 + 0.5 + 3 + 0.4)·3/3.1415 = 3.8198313 Ohm,
    //     U = 1000 + 1100 = 2100 V.
    // The loop currents (first step, last whole minute) are those of
    // engine_dc_reference.py ("combopowers"). The powers, by hand,
    // P = (1.35·U − X·I)·I:
    //   cF_F20 then cF_2F11, three cycles: first 277.080, 276.081, 276.081 A,
    //   last minute 268.355, 276.081, 270.824 A. Greatest initial: cycle 1,
    //   cF_F20's loop: (2700 − 1.1459494·277.07983)·277.07983
    //     = (2700 − 317.51946)·277.07983 = 2382.48054·277.07983 W = 0.66013730 MW;
    //   greatest steady: cycle 3, cF_2F11's loop:
    //     (2835 − 3.8198313·270.82357)·270.82357 = (2835 − 1034.50034)·270.82357
    //     = 1800.49966·270.82357 W = 0.48761774 MW
    //   (with cF_F20's loop it would be 0.64717 MW).
    //   cF_2F11 then cF_F20, two cycles: first 276.081, 277.080 A, last
    //   minute 271.040, 268.355 A. Greatest initial: cycle 2, cF_F20's
    //   loop: 0.66013730 MW as above; greatest steady: cycle 1, cF_2F11's
    //   loop: (2835 − 3.8198313·271.04037)·271.04037 = (2835 − 1035.32847)
    //     ·271.04037 = 1799.67153·271.04037 W = 0.48778363 MW
    //   (with cF_F20's loop it would be 0.64762 MW).
    void combinedPowersTakeTheLoopOfTheirOwnCycle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("kind2");
        QTest::addColumn<QList<double>>("first");  // loop current at each cycle's first step, A
        QTest::addColumn<QList<double>>("steady"); // at each cycle's last whole minute, A
        QTest::addColumn<double>("pMax");          // MW
        QTest::addColumn<double>("pSteady");       // MW
        QTest::newRow("cF_F20, then cF_2F11") << int(CRasPG::cF_F20) << int(CRasPG::cF_2F11)
                                              << QList<double>{277.07982716983804, 276.0808138697788, 276.0808138697788}
                                              << QList<double>{268.35543554287483, 276.0808138697788, 270.82356803425034}
                                              << 0.6601372967683725 << 0.4876177423121223;
        QTest::newRow("cF_2F11, then cF_F20") << int(CRasPG::cF_2F11) << int(CRasPG::cF_F20)
                                              << QList<double>{276.0808138697788, 277.07982716983804}
                                              << QList<double>{271.04036535182894, 268.35543554287483}
                                              << 0.6601372967683725 << 0.48778362937401554;
    }
    void combinedPowersTakeTheLoopOfTheirOwnCycle()
    {
        QFETCH(int, kind);
        QFETCH(int, kind2);
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, steady);
        QFETCH(double, pMax);
        QFETCH(double, pSteady);
        DcLine line;
        line.setKind(kind, kind2);
        for (TPG &p : line.pg) {
            p.Xsys1 = 0.1;
            p.Xsys2 = 3;
        }
        CRasPG e;
        CRecordingSink sink(&e, "COMBO");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QString error;
        QVERIFY2(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg, {}, {}, &error), qPrintable(error));
        QCOMPARE(rez.cycles, first.size());
        QList<double> started;
        for (const CRecordingSink::Report &r : sink.updates())
            if (r.item == started.size())
                started << r.current;
        QCOMPARE(started.size(), first.size());
        for (int c = 0; c < rez.cycles; ++c) {
            VERIFY_NEAR(started[c], first[c]);
            VERIFY_NEAR(rez.iLoop[c], steady[c]);
        }
        VERIFY_NEAR(rez.pMax, pMax);
        VERIFY_NEAR(rez.pSteady, pSteady);
    }

    // The example of the user's report: cF_F10 fed through 1.2 + 0.5 Ohm at
    // 10 kV, the initial loop current 1160.697 A: P = (13500 − 1.7·3/3.1415
    // · 1160.697) · 1160.697 W = 13.4823 MW (the commutation term taken
    // twice gave 13.5808 MW).
    void powerOfAGivenLoopCurrent()
    {
        DcLine line;
        line.setKind(CRasPG::cF_F10);
        for (TPG &p : line.pg) {
            p.Xsys1 = 1.2;
            p.Xreac1 = 0.5;
            p.U1 = 10;
        }
        line.cfg.givenCurrentMode = true;
        line.cfg.givenCurrent = 1160.697;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(line.lin, line.n, line.pg, &rez, &poln, line.cfg));
        VERIFY_NEAR(rez.pMax, 13.48229844425405);
        VERIFY_NEAR(rez.pSteady, 13.48229844425405);
    }

    // A bare segment with one wire beside an iced one with two: its wire
    // carries the whole leg current and heats; the loop current falls with
    // it. The cycle ends when segment 1 has melted; segment 2 has nothing to
    // melt and keeps time 0 (print_fewer of the reference).
    void bareSegmentWithFewerWires()
    {
        TULin lin[2];
        TPG pg[2];
        EngineTest::setFewerWiresLine(lin, pg);
        TConfig cfg;
        cfg.presision = 0.1;
        cfg.maxTime = 240;
        cfg.nominTime = 30;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(lin, 2, pg, &rez, &poln, cfg));
        QCOMPARE(sink.results(), QStringList({"START", "START", "END"}));
        QCOMPARE(rez.cycles, 2);
        VERIFY_NEAR(rez.time[0][0], 34.200000000000216);
        VERIFY_NEAR(rez.time[1][0], 34.40000000000022);
        QCOMPARE(rez.time[0][1], 0.0);
        QCOMPARE(rez.time[1][1], 0.0);
        // The loop starts at 927 A and falls to 750 A as segment 2 heats.
        VERIFY_NEAR(poln.legA[0], 927.1551576381477);
        VERIFY_NEAR(rez.iLoop[0], 750.0107783612661);
        VERIFY_NEAR(rez.iLoop[1], 748.3199273580886);
        VERIFY_NEAR(poln.tempA[0][1], 76.0211147537999);
        VERIFY_NEAR(poln.tempB[0][1], 76.0211147537999);
        VERIFY_NEAR(poln.tempC[0][1], -3.5978054353788744);
        VERIFY_NEAR(rez.temp[0][1], 76.0211147537999);
        VERIFY_NEAR(rez.temp[1][1], 75.55831734199852);
        VERIFY_NEAR(poln.tempA[0][0], 13.089911380144027);
        // Near the steady temperature of 750 A in one АС-120/19 (76.02 °C).
        QVERIFY(std::fabs(poln.tempA[0][1] - 76.02118722192894) < 0.01);
        // One wire of segment 2 has a limit of 799 A; the current in one
        // wire that the results give is that of segment 2, the whole leg.
        VERIFY_NEAR(rez.maxCurrent[1], 799.3129875691047);
        VERIFY_NEAR(rez.maxCurrent[0], 787.6340417072764);
        VERIFY_NEAR(poln.legA[1], 927.1551576381477);
        VERIFY_NEAR(rez.iLoopWire[0], 750.0107783612661);
        VERIFY_NEAR(rez.pMax, 4.7718244111391295);
        VERIFY_NEAR(rez.pSteady, 4.025047400317078);
    }

    // Held at 927 A, the bare АС-120/19 settles where the heat balance of
    // AaDC and R puts it: 138.68 °C, against a limit of 90 °C.
    void bareSegmentHeldAtItsCurrent()
    {
        TULin lin[2];
        TPG pg[2];
        EngineTest::setFewerWiresLine(lin, pg);
        lin[0].bg = 1.5; // the ice lasts until segment 2 has settled
        TConfig cfg;
        cfg.presision = 0.1;
        cfg.maxTime = 240;
        cfg.nominTime = 30;
        cfg.givenCurrentMode = true;
        cfg.givenCurrent = 927;
        CRasPG e;
        CRecordingSink sink(&e, "DC");
        TREZ_PG rez;
        TREZ_PG_POLN poln;
        QVERIFY(e.RasTRp(lin, 2, pg, &rez, &poln, cfg));
        VERIFY_NEAR(rez.time[0][0], 56.90000000000054);
        VERIFY_NEAR(poln.tempA[0][1], 138.67717435517903);
        QVERIFY(std::fabs(poln.tempA[0][1] - 138.67724562133608) < 0.001);
        VERIFY_NEAR(poln.tempA[0][0], 22.824782446460112);
    }

    // Ten segments, the line's two iced ones in turn: the tenth heats and
    // melts like the second, in both runs.
    void tenSegments()
    {
        DcLine base;
        TULin lin[kMaxLineSegments];
        TPG pg[kMaxLineSegments];
        for (int j = 0; j < kMaxLineSegments; ++j) {
            lin[j] = base.lin[j % 2];
            pg[j] = base.pg[0];
            pg[j].U1 = 5; // a line five times as long
            pg[j].U2 = 5.5;
        }
        for (bool controlled : {false, true}) {
            CRasPG e;
            CRecordingSink sink(&e, controlled ? "UP" : "DC");
            TREZ_PG rez;
            TREZ_PG_POLN poln;
            fillCaller(rez, poln);
            QList<double> P, Q, S;
            QString error;
            const bool ok = controlled
                                ? e.upg(lin, kMaxLineSegments, pg, &rez, &poln, base.cfg, 250, &P, &Q, &S, &error)
                                : e.RasTRp(lin, kMaxLineSegments, pg, &rez, &poln, base.cfg, {}, {}, &error);
            // A regime the rectifier cannot give still leaves the melting.
            QVERIFY2(ok || error.startsWith(QStringLiteral("Режим невозможен: ")), qPrintable(error));
            QCOMPARE(sink.results().last(), QString("END"));
            QCOMPARE(rez.cycles, 2);
            for (int k = 0; k < 2; ++k) {
                QVERIFY(rez.time[k][9] > 0);
                QCOMPARE(rez.time[k][9], rez.time[k][1]);
                QCOMPARE(rez.temp[k][9], rez.temp[k][1]);
                QCOMPARE(poln.tempA[k][9], poln.tempA[k][1]);
            }
            QCOMPARE(rez.time[0][kMaxLineSegments], kUntouched);
            QCOMPARE(rez.maxCurrent[9], rez.maxCurrent[1]);
        }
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

        // Segment 2 with one wire of 300 A: 300 A is the most the loop may
        // carry, although segment 1's two wires could take 800 A.
        lin[1].p_count = 1;
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 240.0);
        poln.legC[3] = 250;
        poln.legA[2] = poln.legB[2] = 200;
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 200.0);
        // Three wires of 300 A take 900 A: segment 1's two of 400 A set the
        // limit, 800 A, above the 700 A of the leg.
        lin[1].p_count = 3;
        poln.legC[3] = 700;
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 560.0);
        // Segment 1's two wires of 200 A take 400 A, segment 2's one wire of
        // 300 A takes 300 A: the loop's limit is the lower product, although
        // segment 1 has the lower one-wire current. 700 A is above both, so
        // 0.8 × 300 = 240 A (2 × 0.8 × 200 = 320 A would overload segment 2).
        rez.maxCurrent[0] = 200;
        rez.maxCurrent[1] = 300;
        lin[1].p_count = 1;
        QCOMPARE(CRasPG::UpgCurrent(lin, 2, rez, poln), 240.0);
    }
};

QTEST_GUILESS_MAIN(TestEngineDcRun)
#include "test_engine_dcrun.moc"
