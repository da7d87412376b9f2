/*
 * Fills the format table that the report writers address by bare number. The number is the
 * contract: a format changed here changes every cell written with it, and one moved to another
 * number restyles cells silently. Everything is set once in the constructor, and afterwards
 * writers get the formats only as const references. A property not set here keeps the default of
 * CCellFormat.
 */
#include "reports/creport_style.h"

namespace {

constexpr auto Thin = CCellFormat::BorderThin;
constexpr auto Medium = CCellFormat::BorderMedium;
constexpr auto NoBorder = CCellFormat::BorderNone;
constexpr quint32 kLightGrey = 0xD9D9D9;
constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kGreen = 0x00FF00;
// A number format changes only the display: 1.456 shows two decimals while the cell keeps the full
// value.
const char *const kTwoDecimals = "#0.00";
const char *const kOneDecimal = "#0.0";

// Borders in the order top, right, bottom, left.
CCellFormat &borders(CCellFormat &f, CCellFormat::Border top, CCellFormat::Border right,
                     CCellFormat::Border bottom, CCellFormat::Border left)
{
    // Returns the format it was given, so a call can wrap one chain of setters and be followed by
    // another, as formats 2 and 18 do.
    return f.setTopBorderStyle(top).setRightBorderStyle(right).setBottomBorderStyle(bottom).setLeftBorderStyle(left);
}

} // namespace

CReport_Style::CReport_Style()
{
    CCellFormat *f = formats;
    const QString two = QString::fromLatin1(kTwoDecimals);
    const QString one = QString::fromLatin1(kOneDecimal);

    f[0].setFontBold().setHorizontalAlignment(CCellFormat::HCenter);
    borders(f[1].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            Thin, Thin, Thin, Thin);
    // The mechanical sheet uses this format for all its value cells, the wire name included; the
    // number format leaves text as it is.
    borders(f[2].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter), Thin, Thin,
            Thin, Thin)
        .setPatternBackgroundColor(kLightGrey)
        .setNumberFormat(two);
    f[3].setPatternBackgroundColor(kRed);
    f[4].setPatternBackgroundColor(kGreen);
    f[5].setFontBold();
    f[6].setHorizontalAlignment(CCellFormat::HRight);
    // Format 6 with one decimal, for numbers that stand among right-aligned labels.
    f[7].setHorizontalAlignment(CCellFormat::HRight).setNumberFormat(one);
    f[8].setHorizontalAlignment(CCellFormat::HRight).setVerticalAlignment(CCellFormat::VCenter).setTextWrap();

    // The two header rows of a table: 9 and 15 inside, 13 and 21 at the
    // right end, 11 and 16 at the left end.
    borders(f[9].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            Medium, Thin, Thin, NoBorder);
    borders(f[10].setHorizontalAlignment(CCellFormat::HCenter), Medium, Thin, Thin, Thin);
    borders(f[11].setHorizontalAlignment(CCellFormat::HCenter).setTextWrap(), Medium, Thin, Thin, Medium);
    borders(f[12].setHorizontalAlignment(CCellFormat::HCenter).setTextWrap(), Thin, Thin, Thin, Medium);
    borders(f[13].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            Medium, Medium, Thin, NoBorder);
    borders(f[14].setHorizontalAlignment(CCellFormat::HRight), Thin, Thin, Thin, Thin);
    // No top border: the cell above already draws the thin line between the two header rows with
    // its bottom border. The medium bottom closes the header against the table body.
    borders(f[15].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            NoBorder, Thin, Medium, NoBorder);
    borders(f[16].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            NoBorder, Thin, Medium, Medium);
    borders(f[17].setHorizontalAlignment(CCellFormat::HLeft), Thin, Thin, Thin, Thin);
    // 18 and 19 look alike and stay two formats.
    borders(f[18].setHorizontalAlignment(CCellFormat::HCenter), Thin, Thin, Thin, Thin).setNumberFormat(two);
    borders(f[19].setHorizontalAlignment(CCellFormat::HCenter), Thin, Thin, Thin, Thin).setNumberFormat(two);
    borders(f[20].setHorizontalAlignment(CCellFormat::HCenter), Thin, Thin, Thin, Thin).setNumberFormat(one);
    // Must keep its medium right border in step with format 13 above it, or the table's outer
    // frame breaks between the two header rows.
    borders(f[21].setHorizontalAlignment(CCellFormat::HCenter).setVerticalAlignment(CCellFormat::VCenter).setTextWrap(),
            NoBorder, Medium, Medium, NoBorder);

    // The body of a table: 22 inside, 23 at the left end, 25 at the right
    // end, 24 framed at both ends, 26 the bottom row, 27 its right corner.
    borders(f[22], Thin, Thin, Thin, NoBorder).setNumberFormat(two);
    // One decimal, unlike the other body formats, which show two.
    borders(f[23], Thin, Thin, Thin, Medium).setNumberFormat(one);
    // CReportFrame::segmentTitle gives this format to the whole merged title row, so it needs the
    // medium frame on both sides.
    borders(f[24], Thin, Medium, Thin, Medium).setNumberFormat(two);
    borders(f[25], Thin, Medium, Thin, Thin).setNumberFormat(two);
    borders(f[26], Thin, Thin, Medium, NoBorder).setNumberFormat(two);
    borders(f[27], Thin, Medium, Medium, NoBorder).setNumberFormat(two);
    // The last two carry a number format and nothing else, for single values outside a table, such
    // as the line voltage in CReport_TR.
    f[28].setNumberFormat(two);
    f[29].setNumberFormat(one);
}
