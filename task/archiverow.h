#pragma once

#include <QList>
#include <QString>

#include "common/textutil.h"

#include <functional>
#include <optional>

// The text columns of an archived calculation (table TASK) as the task page
// writes them and every reader takes them apart: the task page, the restore
// of the scheme and parameter pages, the archive window and the merge of
// exchange files. Numbers go in through a NumberText: Text::exact (the
// shortest text of the same double) for a calculation of the pages, by
// default Text::num (6 significant digits); both have a
// point, and they come out through Text::toDouble (a decimal comma is read,
// no number reads 0). Items are matched to segments by position only.
namespace ArchiveRow {

using NumberText = QString (*)(double);

// ---- l_segment: per segment "t_w_id:Vv;Ang;Lgu;bg;gamma;T;|"

// One segment's wire type and the weather and ice of its melting.
struct SegmentValues
{
    int t_w_id = 0;  // wire type, user types + 1000
    double Vv = 0;   // wind speed, m/s
    double Ang = 0;  // wind angle, °
    double Lgu = 0;  // iced length, km
    double bg = 0;   // ice wall thickness, cm
    double gamma = 0; // ice specific weight, g/cm³
    double T = 0;    // air temperature, °C
};

QString segmentsText(const QList<SegmentValues> &segments, NumberText number = &Text::num);

// One archived segment as read back: a value missing from a short part stays
// empty, so the reader keeps its own (the range default) for it.
struct ArchivedSegment
{
    QString wireType; // the text before ":"
    std::optional<double> Vv, Ang, Lgu, bg, gamma, T;
};

// The parts of the text: as many as it has "|"-ended parts (the piece after
// the last "|" is no part, so "" and a text without "|" hold none).
QList<ArchivedSegment> segments(const QString &text);

// ---- Xyd: per segment "t_w_id-X_уд;"

struct XydItem
{
    int t_w_id = 0;
    double xud = 0; // Ohm/km
};

// X_уд goes in through number, except that a value below 0.0001 is written
// without exponent ("0.00001", not "1e-05"): its "-" would be taken for the
// item's separator.
QString xydText(const QList<XydItem> &items, NumberText number = &Text::num);

// X_уд by position: one entry per ";"-piece (the empty piece after the last
// ";" included); a piece that is empty or has no "-" gives none.
QList<std::optional<double>> xydValues(const QString &text);

// ---- list_schemes_id: the ids ticked for the automatic choice, or the first
// and then the second scheme of a combined melting, each followed by ";"

QString schemesText(const QList<int> &checked1, const QList<int> &checked2);

// The ids in their order; the piece after the last ";" is not one, and a
// piece that is no number reads 0 (no scheme has that id).
QList<int> schemeIds(const QString &text);

// ---- opory: "id;A-B;B-C;C-A" (m), no final ";"

QString oporyText(int towerId, double ab, double bc, double ca, NumberText number = &Text::num);

struct ArchivedTower
{
    int id = 0; // 0: distances typed by hand
    std::optional<double> ab, bc, ca;
};

ArchivedTower tower(const QString &text);

// ---- ParamSys1 / ParamSys2: "Uclass;Trans_id;Xras;Rras", no final ";"

// The two field texts are stored as typed, with a decimal point.
QString paramSysText(int uclass, int transId, const QString &xras, const QString &rras);

struct ArchivedParamSys
{
    std::optional<int> uclass;
    std::optional<int> transId;
    std::optional<QString> xras, rras;
};

// An empty text restores nothing; a missing field leaves its target alone.
ArchivedParamSys paramSys(const QString &text);

// ---- Interface: "1" with the rectifier box ticked, else "0"

QString interfaceText(bool rectifiers);

// Whether an archived row had the rectifier box ticked: rows without the
// column tell it by a rectifier current other than 0.
bool rectifiers(const QString &interfaceText, double i_pt);

// ---- The ids inside the texts, for a row brought from another database.
// Only the ids change: every other character comes back as it stood, so a
// value is never reformatted on its way.

struct SegmentTexts
{
    QString l_segment;
    QString xyd;
};

// Gives a wire-type id its id in this database, or a null text when it has
// none (the item then stays as it is).
using IdRewrite = std::function<QString(const QString &)>;

// The wire-type ids of l_segment and Xyd by position: the id of item k is
// the text of the l_segment item before its first ":" (the whole item
// without one), and a new id replaces it in item k of both texts ("id:" and
// "id-"), the item keeping its text up to a second separator. Xyd keeps no
// more items than l_segment has; a shorter one keeps its own. Empty items,
// and with them the ending separators, never change.
SegmentTexts withWireTypes(const QString &l_segment, const QString &xyd, const IdRewrite &newId);

// The tower id of an opory text: its first field, the whole text without ";".
QString towerId(const QString &opory);
// The tower id replaced by id, followed by at most the three distances.
QString withTowerId(const QString &opory, const QString &id);

// The transformer id of a ParamSys text: its second field, or a null text
// when it has fewer than two fields (no transformer).
QString transformerId(const QString &paramSys);
// The transformer id replaced by id, at most four fields kept; a text with
// fewer than two fields stays as it is.
QString withTransformerId(const QString &paramSys, const QString &id);

} // namespace ArchiveRow
