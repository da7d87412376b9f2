/*
 * Writes the parts of a direct-current melting report into a workbook: labels first, then numbers
 * from the line's segments and the records of a finished run. Nothing is melted or simulated here;
 * the arithmetic is limited to sums, shares per wire or installation, and the ice sleeve's size
 * and weight. The pieces keep no record of the rows they used, so the caller has to place them
 * without overlap, as cycleResults does for one layout. Columns go through col(), which shifts a
 * whole block sideways, while rows are taken as given. Rows without meaning are squeezed to a tiny
 * height instead of left out, which keeps the fixed row offsets valid.
 */
#include "reports/cdcreportsheet.h"

#include "engine/craspg.h"
#include "engine/dcscheme.h"

#include <algorithm>
#include <limits>

namespace {

// Counted in the single report's layout and therefore passed through col(): with firstColumn 10 it
// lands in sheet column 17. It bounds titles only; the earthing resistances stand one column
// further right, and the segment tables end at 2n + 1.
constexpr int kLastColumn = 8; // H

// The field is chosen by a member pointer, so one loop serves both length and Lgu. With n = 0 the
// array is not touched and the sum is 0.
double sumOf(const TULin *lin, int n, double TULin::*field)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += lin[i].*field;
    return sum;
}

} // namespace

// A null lin forces n to 0, so the loops over segments never dereference it. The array and the
// frame are kept by pointer and reference, not copied, and must outlive this object.
CDcReportSheet::CDcReportSheet(CReportFrame &frame, int n, const TULin *lin, int firstColumn)
    : frame(frame), book(frame.book()), n(lin ? n : 0), lin(lin), origin(firstColumn)
{
}

bool CDcReportSheet::bothSubstations(int kind)
{
    return DcScheme::supplyOf(kind).atSubstation2 > 0;
}

bool CDcReportSheet::earthed(int kind)
{
    return DcScheme::hasEarthPath(kind);
}

// The count is used as an index bound for the per-cycle arrays, so a negative count becomes 0 and
// one above kMaxCycles is cut down to it.
int CDcReportSheet::cycles(const TREZ_PG &rez)
{
    return qBound(0, rez.cycles, kMaxCycles);
}

// A time of -1 alone is ambiguous: it marks a segment that passed the time limit as well as one
// still unmelted at an interruption. The cycle's interrupted flag tells them apart. The index
// tests come first so that the arrays are not read out of bounds.
bool CDcReportSheet::cutShort(const TREZ_PG &rez, int c, int i)
{
    return c >= 0 && c < kMaxCycles && i >= 0 && i < kMaxEngineSegments && rez.interrupted[c] && rez.time[c][i] == -1;
}

// QStringList::value gives an empty string when the list has fewer than two entries, which feeding
// takes as "no message".
QString CDcReportSheet::message(const QStringList &messages)
{
    return messages.value(1);
}

// Dividing by the smallest wire count gives the highest current in a wire: 1200 A over segments of
// 3 and 2 wires yields 600, not 400. The negated test also catches a count that is not a number.
double CDcReportSheet::perWire(double current) const
{
    const double wires = CRasPG::FewestWires(lin, n);
    if (!(wires > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return current / wires;
}

// Index 0 of the leg arrays holds the initial currents. Legs of 900, 900 and 450 A on a segment of
// 3 wires give 300 A. Unlike perWire this uses the segment's own wire count, as errors compares it
// with that segment's limit.
double CDcReportSheet::segmentWireCurrent(const TULin &segment, const TREZ_PG_POLN &poln)
{
    if (!(segment.p_count > 0))
        return 0;
    return std::max({poln.legA[0], poln.legB[0], poln.legC[0]}) / segment.p_count;
}

void CDcReportSheet::header(double widthA)
{
    frame.header(col(1), col(kLastColumn), QStringLiteral("Расчет параметров плавки гололеда"));
    book.mergeCells(3, col(1), 3, col(kLastColumn));
    book.setColumnWidth(col(1), widthA);
    book.setColumnWidth(col(2), col(7), 9.5);
}

// The rows from voltage1 down change meaning with three cases: a message, no computed regime, a
// computed regime. Labels are written first and values further down, so both halves must branch on
// the same flags, or a number ends up beside the wrong label.
bool CDcReportSheet::feeding(int top, const Feeding &f)
{
    const int voltage1 = top + 3, voltage2 = top + 4, power = top + 5, steadyPower = top + 6;
    const int regime1 = top + 7, regime2 = top + 8;
    const CCellFormat &right = frame.format(6);
    const CCellFormat &f18 = frame.format(18);
    const bool hasMessage = !f.message.isEmpty();
    const bool both = bothSubstations(f.kind);
    // Without a computed regime (a run of kind "DC") P1 is 0.
    const bool regime = f.regime1.P != 0;

    book.write(top, col(1), "Длина линии, км:", right);
    book.write(top + 1, col(1), "Длина гололедного участка, км:", right);
    book.write(top + 2, col(1), "Схема плавки:", right);
    if (!hasMessage) {
        book.write(voltage1, col(1), "Фактическое напряжение питания ВУПГ1, кВ:", right);
        book.write(voltage1, col(5), "X сис1,Ом:", right);
        book.write(voltage1, col(6), f.pg.Xsys1);
        book.write(voltage2, col(1), "Фактическое напряжение питания ВУПГ2, кВ:", right);
        book.write(voltage2, col(5), "X сис2,Ом:", right);
        // Only the value depends on the flag; its label in column 5 is written either way.
        if (f.systemOfSubstation2)
            book.write(voltage2, col(6), f.pg.Xsys2);
        if (!regime) {
            book.write(power, col(1), "Максимальная мощность плавки, МВт:", right);
            book.write(steadyPower, col(1), "Установившаяся мощность плавки, МВт:", right);
        } else {
            book.write(power, col(1), "Напряжение контура плавки постоянного тока в установившемся режиме, кВ:",
                       frame.format(8));
            book.write(steadyPower, col(2), "1ПС,МВт", f18);
            book.write(steadyPower, col(3), "1ПС,МВАР", f18);
            book.write(steadyPower, col(4), "1ПС,МВА", f18);
            if (both) {
                book.write(steadyPower, col(5), "2ПС,МВт", f18);
                book.write(steadyPower, col(6), "2ПС,МВАР", f18);
                book.write(steadyPower, col(7), "2ПС,МВА", f18);
            }
            book.write(regime1, col(1), "Максимальная мощность одной ВУПГ:", frame.format(19));
            book.write(regime2, col(1), "Мощность плавки:", frame.format(19));
        }
    } else {
        book.write(voltage1, col(1), "X сис1,Ом:", right);
        book.write(voltage2, col(1), "X сис2,Ом:", right);
        book.write(voltage1, col(5), "X реак1,Ом:", right);
        book.write(voltage2, col(5), "X реак2,Ом:", right);
        book.write(voltage1, col(2), f.pg.Xsys1);
        book.write(voltage2, col(2), f.pg.Xsys2);
        book.write(voltage1, col(6), f.pg.Xreac1);
        book.write(voltage2, col(6), f.pg.Xreac2);
    }

    // The row is flattened, not skipped, since the rows below have fixed offsets from top. This
    // runs before the message exit, so it applies to a stopped report too.
    if (!both)
        book.setRowHeight(voltage2, 0.01);
    book.write(top, col(2), sumOf(lin, n, &TULin::length));
    book.write(top + 1, col(2), sumOf(lin, n, &TULin::Lgu));
    book.write(top + 2, col(2), f.schemeText);
    if (f.earthed) {
        book.write(voltage1, col(8), "R заз1,Ом:", right);
        book.write(voltage2, col(8), "R заз2,Ом:", right);
        book.write(voltage1, col(9), f.pg.Rzaz1);
        book.write(voltage2, col(9), f.pg.Rzaz2);
    }

    // The message takes the row of the steady power, which got no label in this case. The caller
    // must stop on false: the regime values below are not written.
    if (hasMessage) {
        book.write(steadyPower, col(1), f.message);
        return false;
    }

    // The supply regime. A regime's P and Q are one installation's, its S
    // that of all installations of its substation (two of them in cF_F20,
    // cF_2F20 at substation 1, in cF_F22, cF_2F22 at both): one
    // installation's row shows P, Q and its share of S, the row of the
    // melting the substation's whole, so that its powers add up to the
    // loop's Ud·I. The loop's voltage is that of all installations; the
    // regime's Ud is one installation's share, except with two at
    // substation 1 alone, where it is the whole.
    const tTYPE_Regim &r1 = f.regime1, &r2 = f.regime2;
    const DcScheme::Supply supply = DcScheme::supplyOf(f.kind);
    const double k = supply.atSubstation2 == 2 ? 2 : 1;
    // Worked case with two installations at substation 1 and none at 2: k = 1, k1 = 2, k2 = 1.
    // With P = 10 and S = 24, the row of one installation shows 10 and 12, the row of the melting
    // 20 and 24. The lower bound of 1 keeps the divisions of S valid when a substation has no
    // installation.
    const double k1 = std::max(1, supply.atSubstation1), k2 = std::max(1, supply.atSubstation2);
    if (!regime)
        book.write(voltage1, col(2), f.pg.U1);
    else
        book.write(voltage1, col(2), r1.Uac / 1000, f18);
    if (f.secondVoltage) {
        // The flag decides whose power tells a computed regime from a missing one: regime 2's own,
        // or regime 1's through the regime variable. The scheme record's U2 stands in when that
        // power is 0.
        if (f.voltage2FromRegime2 ? r2.P == 0 : !regime)
            book.write(voltage2, col(2), f.pg.U2);
        else
            book.write(voltage2, col(2), r2.Uac / 1000, f18);
    } else {
        book.setRowHeight(voltage2, 0.01);
    }

    if (!regime) {
        if (f.rez) {
            book.write(power, col(2), f.rez->pMax, frame.format(28));
            book.write(steadyPower, col(2), f.rez->pSteady, frame.format(28));
        }
        // With the flag off, both rows keep their height although they got no labels or values
        // here.
        if (f.hideRegimeRows) {
            book.setRowHeight(regime1, 0.01);
            book.setRowHeight(regime2, 0.01);
        }
        return true;
    }
    // Regime 2 is added without testing both, so its Ud must be 0 when there is no second
    // installation. With two installations at each substation k = 2, and shares of 7 and 7 add up
    // to 28.
    book.write(power, col(2), r1.Ud * k + r2.Ud * k, f18);
    if (both) {
        book.write(regime1, col(5), r2.P, f18);
        book.write(regime1, col(6), r2.Q, f18);
        book.write(regime1, col(7), r2.S / k2, f18);
    }
    book.write(regime1, col(2), r1.P, f18);
    book.write(regime1, col(3), r1.Q, f18);
    book.write(regime1, col(4), r1.S / k1, f18);
    book.write(regime2, col(2), r1.P * k1, f18);
    book.write(regime2, col(3), r1.Q * k1, f18);
    book.write(regime2, col(4), r1.S, f18);
    if (both) {
        book.write(regime2, col(5), r2.P * k2, f18);
        book.write(regime2, col(6), r2.Q * k2, f18);
        book.write(regime2, col(7), r2.S, f18);
    }
    return true;
}

void CDcReportSheet::titles(int row)
{
    book.mergeCells(row, col(1), row, col(kLastColumn));
    book.write(row, col(1), "Расчетные параметры плавки гололеда", frame.format(0));
    book.mergeCells(row + 1, col(1), row + 1, col(kLastColumn));
    book.write(row + 1, col(1), "Установившиеся значения", frame.format(0));
}

// The shown number is passed apart from any cycle index, so a caller may number its blocks as it
// likes. The merge width differs too: steady blocks end at kLastColumn, cycle blocks at the last
// segment's column.
void CDcReportSheet::cycleTitle(int row, int title, int lastColumn, const CCellFormat &mergeFormat)
{
    book.mergeCells(row, col(1), row, col(lastColumn), mergeFormat);
    book.write(row, col(1), QString::number(title) + QStringLiteral(" цикл плавки"), frame.format(0));
}

// Labels go to columns 2, 4, 6 and values to 3, 5, 7. A list shorter than three is allowed:
// QList::value supplies 0 for a missing leg.
void CDcReportSheet::legRow(int row, const QString &caption, const QList<double> &currents,
                            const CCellFormat &labels)
{
    book.write(row, col(1), caption, frame.format(6));
    const char *const names[] = {"Ia=", "Ib=", "Ic="};
    for (int leg = 0; leg < 3; ++leg) {
        book.write(row, col(2 + 2 * leg), names[leg], labels);
        book.write(row, col(3 + 2 * leg), currents.value(leg), frame.format(29));
    }
}

void CDcReportSheet::earthRow(int row, double current, const CCellFormat &labels)
{
    book.write(row, col(1), "Ток в земле, А", frame.format(6));
    book.write(row, col(2), "Iз=", labels);
    book.write(row, col(3), current, frame.format(29));
}

// Takes five rows, or six when a scheme text is given; a caller stacking blocks must step
// accordingly.
void CDcReportSheet::steadyBlock(int row, int title, int c, const TREZ_PG &rez, const TREZ_PG_POLN &poln,
                                 const QString *scheme, const CCellFormat &legLabels)
{
    cycleTitle(row, title, kLastColumn, CCellFormat());
    int r = row + 1;
    if (scheme) {
        book.write(r, col(1), "Схема плавки:", frame.format(6));
        book.write(r, col(2), *scheme);
        ++r;
    }
    // Leg arrays hold cycle c at 2 + c, but the earth array holds it at 1 + c; both keep the
    // initial value at 0. For the second cycle (c = 1) that means legs[3] and earth[2].
    const QList<double> legs{poln.legA[2 + c], poln.legB[2 + c], poln.legC[2 + c]};
    legRow(r, QStringLiteral("Полный установ. выпрямленный ток, А"), legs, legLabels);
    legRow(r + 1, QStringLiteral("Выпрямленный ток в одном проводе, А"),
           {perWire(legs[0]), perWire(legs[1]), perWire(legs[2])}, legLabels);
    earthRow(r + 2, poln.earth[1 + c], legLabels);
    // The earth row disappears when either the initial or this cycle's earth current is not
    // positive, though its cells are still written.
    if (poln.earth[0] <= 0 || poln.earth[1 + c] <= 0)
        book.setRowHeight(r + 2, 0.01);
    book.write(r + 3, col(1), "Установившийся фазный ток ~I, А", frame.format(6));
    book.write(r + 3, col(2), rez.iPhase[c], frame.format(29));
}

// Fills five rows. The per-wire currents come from the caller, and the parameter perWire hides the
// member function of that name inside this body.
void CDcReportSheet::initialValues(int row, const TREZ_PG_POLN &poln, const QList<double> &perWire,
                                   double earthHeight, const CCellFormat &labels)
{
    book.mergeCells(row, col(1), row, col(kLastColumn));
    book.write(row, col(1), "Мгновенные значения", frame.format(0));
    legRow(row + 1, QStringLiteral("Полный нач. выпрямленный ток, А"), {poln.legA[0], poln.legB[0], poln.legC[0]},
           labels);
    legRow(row + 2, QStringLiteral("Выпрямленный ток в одном проводе, А"), perWire, labels);
    earthRow(row + 3, poln.earth[0], labels);
    if (poln.earth[0] <= 0)
        book.setRowHeight(row + 3, earthHeight);
    book.write(row + 4, col(1), "Начальный фазный ток ~I, А", frame.format(6));
    book.write(row + 4, col(2), poln.iPhaseStart, frame.format(29));
}

// Merges first, then writes the value into the left cell with its own format, which may differ
// from that of the merged range.
void CDcReportSheet::pair(int row, int column, int mergeFormat, double value, const CCellFormat &valueFormat)
{
    book.mergeCells(row, col(column), row, col(column + 1), frame.format(mergeFormat));
    book.write(row, col(column), value, valueFormat);
}

void CDcReportSheet::pair(int row, int column, int mergeFormat, const QString &text)
{
    book.mergeCells(row, col(column), row, col(column + 1), frame.format(mergeFormat));
    book.write(row, col(column), text);
}

// A caption's position in the list is its row offset, and the values below use the same offsets as
// literals. Inserting a caption in the middle means renumbering the value rows after it. Segment i
// occupies columns 2i + 2 and 2i + 3, so the third one (i = 2) gets 6 and 7.
void CDcReportSheet::segmentTable(int row, const TREZ_PG &rez, const TREZ_PG_POLN &poln, const TableFormats &f)
{
    QStringList captions{
        QStringLiteral("№ участка:"),
        QStringLiteral("Имя участка:"),
        QStringLiteral("ДО:"),
        QStringLiteral("Тип провода:"),
        QStringLiteral("Температура воздуха:"),
        QStringLiteral("Скорость ветра:"),
        QStringLiteral("Угол атаки ветра:"),
        QStringLiteral("Диаметр голедной муфты, см:"),
        QStringLiteral("Толщина стенки гололеда, см:"),
        QStringLiteral("Вес 1м голедной муфты, кг:"),
        QStringLiteral("Удельный вес гололеда, г/см3:"),
        QStringLiteral("Макс. допустимый ток одного провода, А:"),
        QStringLiteral("Ток ") + frame.context().nominTimeText() + QStringLiteral("-минутной плавки, А:"),
        QStringLiteral("Ток преп.образ.гололеда, А:"),
    };
    // Must stay the last caption: the other offsets then hold with or without it, and its value
    // goes to row + 14.
    if (f.tempRow)
        captions << QStringLiteral("Макс. допустимая температура провода, °С:");
    for (int k = 0; k < captions.size(); ++k)
        book.write(row + k, col(1), captions[k], frame.format(14));
    // This row has a caption but no values, so it is flattened and the offsets after it stay as
    // they are.
    book.setRowHeight(row + 2, 0.01);

    const CCellFormat plain;
    const CCellFormat &measured = frame.format(f.measured);
    const CCellFormat &f18 = frame.format(18);
    for (int i = 0; i < n; ++i) {
        const TULin &s = lin[i];
        const int column = 2 * i + 2;
        pair(row, column, f.numberHead, i + 1, plain);
        pair(row + 1, column, 18, frame.context().segmentName(i));
        pair(row + 3, column, 18, CReportFrame::wireText(s));
        pair(row + 4, column, f.measured, s.T, plain);
        pair(row + 5, column, f.measured, s.Vv, plain);
        // The wind blows across the line the same way from either side.
        pair(row + 6, column, f.measured, s.Ang > 180 ? s.Ang - 180 : s.Ang, plain);
        // Wire diameter plus the ice wall on both sides. The weight below is the ring's area times
        // gamma / 10, the factor that turns cm² and g/cm³ into kg per metre: a 2 cm wire with 1 cm
        // of ice gives a sleeve of 4, an area of about 9.42 and, at 0.9 g/cm³, about 0.85 kg.
        const double sleeve = s.dpr + 2 * s.bg;
        pair(row + 7, column, 18, sleeve, plain);
        pair(row + 8, column, 18, s.bg, plain);
        pair(row + 9, column, 18, (s.gamma / 10) * 3.1415 * 0.25 * (sleeve * sleeve - s.dpr * s.dpr), f18);
        pair(row + 10, column, 18, s.gamma, f18);
        pair(row + 11, column, f.measured, rez.maxCurrent[i], measured);
        // The run keeps the nominal-time current of the first three segments
        // only, and works it out only for ice to melt: other cells stay
        // empty rather than show a 0 no formula gave.
        if (i < 3 && !CReportFrame::nothingToMelt(s))
            pair(row + 12, column, f.measured, poln.iNominal[i], measured);
        else
            book.mergeCells(row + 12, col(column), row + 12, col(column + 1), measured);
        pair(row + 13, column, f.measured, rez.iceCurrent[i], measured);
        if (f.tempRow)
            pair(row + 14, column, f.measured, s.maxTempInLongTime, measured);
    }
}

// Takes six rows: the title, the temperature heading, three phases and the time. The table formats
// should match those given to segmentTable, since the block continues its columns.
void CDcReportSheet::cycleBlock(int row, int title, int c, const TREZ_PG &rez, const TREZ_PG_POLN &poln,
                                const TableFormats &f)
{
    const int lastColumn = 2 * n + 1;
    const CCellFormat &f17 = frame.format(17);
    cycleTitle(row, title, lastColumn, f17);
    book.mergeCells(row + 1, col(2), row + 1, col(lastColumn), f17);
    book.write(row + 1, col(1), "Температура провода без гололеда", f17);
    book.write(row + 2, col(1), "в фазе А:", frame.format(14));
    book.write(row + 3, col(1), "в фазе В:", frame.format(14));
    book.write(row + 4, col(1), "в фазе С:", frame.format(14));
    book.write(row + 5, col(1), "Время плавки, мин:", frame.format(14));

    const CCellFormat &measured = frame.format(f.measured);
    for (int i = 0; i < n; ++i) {
        const int column = 2 * i + 2;
        pair(row + 2, column, f.measured, poln.tempA[c][i], measured);
        pair(row + 3, column, f.measured, poln.tempB[c][i], measured);
        pair(row + 4, column, f.measured, poln.tempC[c][i], measured);
        book.mergeCells(row + 5, col(column), row + 5, col(column + 1), measured);
        // The order of the tests below matters. A segment without ice is settled before its time
        // is looked at, and an interruption is tested before the plain -1, because an interrupted
        // segment carries -1 too and would otherwise be shown as over the limit.
        const double time = rez.time[c][i];
        if (CReportFrame::nothingToMelt(lin[i]))
            book.write(row + 5, col(column), "Плавки нет", measured);
        else if (cutShort(rez, c, i))
            book.write(row + 5, col(column), CReportFrame::kInterrupted, measured);
        else if (time == -1)
            book.write(row + 5, col(column), QStringLiteral("больше ") + frame.context().maxTimeText(), frame.format(18));
        else
            book.write(row + 5, col(column), time, measured);
    }
}

// For each segment the checks go in the order interruption, current, time. The lines are gathered
// in one CSegmentChecks and written together after the loop.
void CDcReportSheet::errors(int row, const TREZ_PG &rez, const TREZ_PG_POLN &poln, bool firstCycleOverLimit)
{
    CSegmentChecks checks(frame.context());
    for (int i = 0; i < n; ++i) {
        bool interrupted = false;
        for (int c = 0; c < kMaxCycles; ++c)
            interrupted = interrupted || cutShort(rez, c, i);
        checks.interruption(i, interrupted);
        // The permissible current of one wire against the initial current in
        // one of the segment's own wires: a segment with fewer wires than the
        // others carries more in each.
        checks.current(i, segmentWireCurrent(lin[i], poln), rez.maxCurrent[i]);
        // Skips the time check only; the current check above also covers segments without ice,
        // since they carry the melting current as well.
        if (CReportFrame::nothingToMelt(lin[i]))
            continue;
        // Every cycle the run has room for, also one that the sheet does not
        // show; a cycle cut short ran to no limit.
        bool beyond = false;
        for (int c = 0; c < kMaxCycles; ++c)
            beyond = beyond || (rez.time[c][i] == -1 && !cutShort(rez, c, i));
        // Catches a first-cycle time that is a real number above the limit, such as 75 with
        // maxTime 60, which the search for -1 passes over.
        if (firstCycleOverLimit && rez.time[0][i] > frame.context().maxTime)
            beyond = true;
        if (beyond)
            checks.timeOutside(i);
    }
    frame.messages(row, col(1), checks.lines());
}

// Rows follow from the cycle count. With top = 20 and two cycles, m = 10: titles at 20, steady
// blocks at 22 and 27, initial values at 32, segment table at 38, cycle blocks at 53 and 59,
// errors at 65. Changing the height of one piece means changing the offsets after it.
void CDcReportSheet::cycleResults(int top, const TREZ_PG &rez, const TREZ_PG_POLN &poln,
                                  const QList<double> &perWire, const CCellFormat &initialLabels,
                                  bool firstCycleOverLimit)
{
    const int nc = cycles(rez);
    const int m = 5 * nc;
    titles(top);
    for (int c = 0; c < nc; ++c)
        steadyBlock(top + 2 + 5 * c, c + 1, c, rez, poln, nullptr, frame.format(6));
    initialValues(m + top + 2, poln, perWire, 1.0, initialLabels);
    // The temperature row has to be on here: the table then fills 15 rows, and the cycle blocks
    // start directly below it (8 + 15 = 23).
    const TableFormats table{14, 20, true};
    segmentTable(m + top + 8, rez, poln, table);
    for (int c = 0; c < nc; ++c)
        cycleBlock(m + top + 23 + 6 * c, c + 1, c, rez, poln, table);
    errors(m + top + 23 + 6 * nc, rez, poln, firstCycleOverLimit);
}
