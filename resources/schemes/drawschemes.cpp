// Draws the pictures of the melting schemes, one PNG per scheme code, as
// the scheme handbook and the scheme page show them:
//   drawschemes SCHEME.tsv OUTPUT_FOLDER
// The descriptions come from the seed rows, so a picture's caption is the
// scheme's own text. Each picture shows the line between its two
// substations, the conductors that carry the melting current, the source
// (a rectifier installation "ВУ" or an alternating-current source "~") and
// the jumpers and earthings at each end.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

// Stands among the targets of a terminal or jumper like a conductor name, but has no row in
// Picture::y, so topOf and bus treat it separately.
const QString kEarth = QStringLiteral("З");

// What stands at one end of the line.
struct End
{
    // "ВУ", "2ВУ" (two rectifier installations), "~" (alternating current),
    // "~3" (three-phase alternating current), or empty.
    QString source;
    // Only the alternating-current branch of Picture::source prints this, under the box; it is
    // free text, as the "встречно" of cVstr shows.
    QString voltage;                 // "Uф", "Uл" next to an AC source
    // Order matters: the first terminal of a rectifier gets the plus sign, and the box spans from
    // the first terminal to the last, so list them from top to bottom.
    QList<QStringList> terminals;    // what each terminal of the source feeds
    QList<QStringList> jumpers;      // conductors shorted together; З is earth
};

// Filled by position in schemes(), so the order of the fields is part of that table.
struct Scheme
{
    // Picks the set of rows: two cables above the three phases, or the phases alone.
    bool cables = false; // melting on the ground-wire cables
    End left, right;
};

// The plus list must come first, because the sign is drawn from the terminal's index.
End dc(const QString &source, const QStringList &plus, const QStringList &minus)
{
    return {source, QString(), {plus, minus}, {}};
}

End ac(const QString &voltage, const QStringList &a, const QStringList &b)
{
    return {QStringLiteral("~"), voltage, {a, b}, {}};
}

// Each phase is a terminal with a bus of its own. An empty jumper is not stored, since end() would
// still reserve 18 pixels for it.
End ac3(const QString &voltage, const QStringList &jumper = {})
{
    End e{QStringLiteral("~3"), voltage, {{"A"}, {"B"}, {"C"}}, {}};
    if (!jumper.isEmpty())
        e.jumpers << jumper;
    return e;
}

// An end without a source. The two lists are separate groups: conductors of a are joined to each
// other but not to those of b.
End jumper(const QStringList &a, const QStringList &b = {})
{
    End e;
    e.jumpers << a;
    if (!b.isEmpty())
        e.jumpers << b;
    return e;
}

// Adds a jumper to an end that already has a source; e is a copy, so the result must be used.
End with(End e, const QStringList &j)
{
    e.jumpers << j;
    return e;
}

// The key is at once the scheme code looked up in the seed rows and the name of the PNG. Conductor
// names must match the keys of Picture::y character for character: an unknown name gets height 0
// and its stub lands on the top edge.
QMap<QString, Scheme> schemes()
{
    const QString vu = QStringLiteral("ВУ"), vu2 = QStringLiteral("2ВУ");
    const QStringList a{"A"}, ab{"A", "B"}, abc{"A", "B", "C"}, b{"B"}, bc{"B", "C"};
    const QStringList e{kEarth};
    QMap<QString, Scheme> s;
    // Direct current on the phases.
    s["cF_F10"] = {false, dc(vu, a, b), jumper(ab)};
    s["cF_F20"] = {false, dc(vu2, a, b), jumper(ab)};
    s["cF_F11"] = {false, dc(vu, a, b), dc(vu, a, b)};
    s["cF_F22"] = {false, dc(vu2, a, b), dc(vu2, a, b)};
    // B and C share the second terminal, so they carry the return current side by side while A
    // carries all of it.
    s["cF_2F10"] = {false, dc(vu, a, bc), jumper(abc)};
    s["cF_2F20"] = {false, dc(vu2, a, bc), jumper(abc)};
    s["cF_2F11"] = {false, dc(vu, a, bc), dc(vu, a, bc)};
    s["cF_2F22"] = {false, dc(vu2, a, bc), dc(vu2, a, bc)};
    s["cF_FZ10"] = {false, dc(vu, a, b + e), jumper(ab + e)};
    s["cF_FZ11"] = {false, dc(vu, a, b + e), dc(vu, a, b + e)};
    s["cF_2FZ10"] = {false, dc(vu, a, bc + e), jumper(abc + e)};
    s["cF_2FZ11"] = {false, dc(vu, a, bc + e), dc(vu, a, bc + e)};
    s["cF_Z10"] = {false, dc(vu, a, e), jumper(a + e)};
    // Alternating current on the phases.
    s["c3FKz"] = {false, ac3(QString()), jumper(abc)};
    s["c2FKz"] = {false, ac(QStringLiteral("Uл"), a, b), jumper(ab)};
    s["cF_ZY"] = {false, ac(QStringLiteral("Uф"), a, e), jumper(a + e)};
    s["cF_ZD"] = {false, ac(QStringLiteral("Uл"), a, e), jumper(a + e)};
    s["c3F_ZY"] = {false, ac3(QStringLiteral("Uф")), jumper(abc + e)};
    s["c3F_ZD"] = {false, ac3(QStringLiteral("Uл")), jumper(abc + e)};
    // The phases end up in series: A is fed on the left, A and B are joined on the right, B and C
    // on the left, and C goes to earth on the right.
    s["cZmY"] = {false, with(ac(QStringLiteral("Uф"), a, e), bc), jumper(ab, QStringList{"C"} + e)};
    s["cZmD"] = {false, with(ac(QStringLiteral("Uл"), a, e), bc), jumper(ab, QStringList{"C"} + e)};
    s["cVstr"] = {false, ac3(QString()), ac3(QStringLiteral("встречно"))};
    // Ground-wire cables.
    const QStringList t1{"Т1"}, t2{"Т2"}, tt{"Т1", "Т2"};
    s["cTTD"] = {true, dc(vu, t1, t2), jumper(tt)};
    s["cTZD"] = {true, dc(vu, t1, e), jumper(t1 + e)};
    s["c2TZD"] = {true, dc(vu, tt, e), jumper(tt + e)};
    s["cTTW"] = {true, ac(QString(), t1, t2), jumper(tt)};
    s["cTZW"] = {true, ac(QStringLiteral("Uл"), t1, e), jumper(t1 + e)};
    s["c2TZW"] = {true, ac(QStringLiteral("Uл"), tt, e), jumper(tt + e)};
    s["cTZW_UF"] = {true, ac(QStringLiteral("Uф"), t1, e), jumper(t1 + e)};
    s["c2TZW_UF"] = {true, ac(QStringLiteral("Uф"), tt, e), jumper(tt + e)};
    return s;
}

// All sizes are in pixels. The substation frames are kLineLeft - 20 = 180 wide and cover x from 12
// to 192 and from 528 to 708, leaving 12 at both edges of the picture.
constexpr int kWidth = 720;
constexpr int kHeight = 400;
constexpr int kLineLeft = 200;  // where the line leaves substation 1
constexpr int kLineRight = 520; // and reaches substation 2
constexpr int kEarthY = 350;

// Keeps a reference to the scheme, which must outlive the picture; main passes an entry of its
// map, which stays unchanged during the loop.
class Picture
{
public:
    Picture(const Scheme &s) : scheme(s)
    {
        if (s.cables) {
            y = {{"Т1", 130}, {"Т2", 170}, {"A", 225}, {"B", 260}, {"C", 295}};
        } else {
            y = {{"A", 150}, {"B", 210}, {"C", 270}};
        }
    }

    // The ends are drawn after the conductors so that their dots and stubs lie on top of the
    // coloured lines.
    QImage draw(const QString &caption)
    {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(QPen(Qt::black, 1));
        p.drawText(QRect(16, 8, kWidth - 32, 56), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);

        substation(p, 12, QStringLiteral("ПС1"));
        substation(p, kLineRight + 8, QStringLiteral("ПС2"));
        conductors(p);
        end(p, scheme.left, kLineLeft, -1);
        end(p, scheme.right, kLineRight, +1);
        return img;
    }

private:
    const Scheme &scheme;
    // Height of each conductor's line. All rows must stay above kEarthY, towards which the earthed
    // buses run down.
    QMap<QString, int> y;

    void substation(QPainter &p, int x, const QString &name)
    {
        p.save();
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
        p.drawRect(x, 84, kLineLeft - 20, kHeight - 96);
        p.setPen(Qt::black);
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(x, 86, kLineLeft - 20, 22), Qt::AlignCenter, name);
        p.restore();
    }

    void conductors(QPainter &p)
    {
        // Conductors out of use are drawn too, thin and grey, so in a scheme on A and B phase C
        // still appears.
        for (auto it = y.cbegin(); it != y.cend(); ++it) {
            const bool carries = carriesCurrent(it.key());
            p.setPen(QPen(carries ? QColor(200, 30, 30) : QColor(170, 170, 170), carries ? 3 : 1));
            p.drawLine(kLineLeft, it.value(), kLineRight, it.value());
            p.setPen(carries ? Qt::black : QColor(150, 150, 150));
            // The label is 60 wide and starts at 330, so its centre, 360, is the middle of the
            // line from 200 to 520.
            p.drawText(QRect(kLineLeft + 130, it.value() - 22, 60, 20), Qt::AlignCenter, it.key());
        }
    }

    // A conductor counts as carrying current as soon as a terminal or jumper at either end names
    // it; the current path itself is not traced.
    bool carriesCurrent(const QString &c) const
    {
        for (const End *e : {&scheme.left, &scheme.right}) {
            for (const QStringList &t : e->terminals)
                if (t.contains(c))
                    return true;
            for (const QStringList &j : e->jumpers)
                if (j.contains(c))
                    return true;
        }
        return false;
    }

    // Height of the uppermost conductor among the targets. Earth is skipped, as its missing row
    // would read as 0 and win the minimum; with nothing but earth, top stays at kHeight and the
    // fallback is returned.
    int topOf(const QStringList &targets, int fallback) const
    {
        int top = kHeight;
        for (const QString &t : targets)
            if (t != kEarth)
                top = qMin(top, y.value(t));
        return top == kHeight ? fallback : top;
    }

    // A short lead and three bars, each narrower than the one above: half widths 12, 8 and 4 at 8,
    // 13 and 18 pixels below kEarthY.
    static void earth(QPainter &p, int x)
    {
        p.drawLine(x, kEarthY, x, kEarthY + 8);
        for (int k = 0; k < 3; ++k)
            p.drawLine(x - 12 + 4 * k, kEarthY + 8 + 5 * k, x + 12 - 4 * k, kEarthY + 8 + 5 * k);
    }

    // A vertical bus at x joining the targets (and earth), with a stub from
    // each conductor's end at lineX.
    void bus(QPainter &p, int x, int lineX, int fromY, const QStringList &targets)
    {
        // Starting from fromY makes the bus reach the source's lead even when no target lies at
        // that height. An earth terminal with its lead at 200 gets a bus from 200 to 350.
        int top = fromY, bottom = fromY;
        for (const QString &t : targets) {
            const int ty = t == kEarth ? kEarthY : y.value(t);
            top = qMin(top, ty);
            bottom = qMax(bottom, ty);
            if (t != kEarth) {
                p.drawLine(x, ty, lineX, ty);
                // The dot is solid because end() has set a black brush.
                p.drawEllipse(QPoint(lineX, ty), 3, 3);
            }
        }
        p.drawLine(x, top, x, bottom);
        if (targets.contains(kEarth))
            earth(p, x);
    }

    // side is -1 at the left end and +1 at the right, so that adding side * n moves away from the
    // line at both ends.
    void end(QPainter &p, const End &e, int lineX, int side)
    {
        p.save();
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::black);
        // Jumpers right at the line's end, one beside the other.
        int jx = lineX + side * 22;
        for (const QStringList &j : e.jumpers) {
            bus(p, jx, lineX, topOf(j, kEarthY), j);
            // After the loop jx is the first free place outside the jumpers, and source() puts its
            // innermost bus there. At the left end jumpers stand at 178, 160 and so on.
            jx += side * 18;
        }
        if (!e.source.isEmpty())
            source(p, e, lineX, side, jx);
        p.restore();
    }

    // Needs at least one terminal, since the box is sized from the first and last heights.
    void source(QPainter &p, const End &e, int lineX, int side, int firstBusX)
    {
        // Terminal k feeds its targets through a bus of its own; the source
        // box stands outside the buses.
        QList<int> ys;
        int last = 0;
        for (const QStringList &t : e.terminals) {
            // A terminal that feeds only earth has no conductor to line up with and goes 50 below
            // the one before: with A at 150, the earth terminal is at 200.
            const int ty = topOf(t, last + 50);
            ys << ty;
            last = ty;
        }
        const int n = e.terminals.size();
        const int boxX = side < 0 ? 26 : kWidth - 26 - 70;
        const int boxTop = ys.first() - 18, boxBottom = ys.last() + 18;
        const QRect box(boxX, boxTop, 70, boxBottom - boxTop);
        const int termX = side < 0 ? box.right() : box.left();
        for (int k = 0; k < n; ++k) {
            // The last terminal takes the innermost bus and earlier ones stand further out. At the
            // left end with two terminals and no jumpers, the first is at 160 and the second at
            // 178.
            const int bx = firstBusX + side * (18 * (n - 1 - k));
            p.drawLine(termX, ys.at(k), bx, ys.at(k));
            bus(p, bx, lineX, ys.at(k), e.terminals.at(k));
            // Matches "2ВУ" as well as "ВУ".
            if (e.source.contains(QStringLiteral("ВУ"))) {
                p.save();
                p.setPen(Qt::black);
                QFont f = p.font();
                f.setBold(true);
                p.setFont(f);
                const QString sign = k == 0 ? QStringLiteral("+") : QStringLiteral("−");
                p.drawText(QRect(termX + (side < 0 ? 2 : -18), ys.at(k) - 20, 16, 18), Qt::AlignCenter, sign);
                p.restore();
            }
        }
        // The brush may change only now: the buses above need the black one for their dots.
        p.setBrush(QColor(235, 242, 255));
        p.drawRect(box);
        p.setPen(Qt::black);
        const bool dcSource = e.source.contains(QStringLiteral("ВУ"));
        const QPoint c = box.center();
        if (dcSource) {
            // A diode: the symbol of a rectifier.
            const QPolygon diode({QPoint(c.x() - 9, c.y() - 14), QPoint(c.x() + 9, c.y() - 14), QPoint(c.x(), c.y() + 2)});
            p.setBrush(Qt::black);
            p.drawPolygon(diode);
            p.drawLine(c.x() - 10, c.y() + 2, c.x() + 10, c.y() + 2);
            p.drawText(QRect(box.left(), c.y() + 4, box.width(), 20), Qt::AlignCenter, e.source);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 16, 16);
            QFont f = p.font();
            f.setPixelSize(22);
            p.setFont(f);
            p.drawText(QRect(c.x() - 16, c.y() - 16, 32, 32), Qt::AlignCenter, QStringLiteral("~"));
            // A single-phase source without a voltage, as in cTTW, gets no label. Three-phase ones
            // always do: "3ф" alone for c3FKz, "3ф Uф" for c3F_ZY.
            if (!e.voltage.isEmpty() || e.source == QLatin1String("~3")) {
                f.setPixelSize(14);
                p.setFont(f);
                QString text = e.source == QLatin1String("~3") ? QStringLiteral("3ф") : QString();
                if (!e.voltage.isEmpty())
                    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + e.voltage;
                // The label is 20 wider than the box on each side to give longer texts room.
                p.drawText(QRect(box.left() - 20, box.bottom() + 2, box.width() + 40, 20), Qt::AlignCenter, text);
            }
        }
    }
};

// Maps scheme code to caption. A file that cannot be opened gives an empty map, which main then
// reports as a missing seed row for every scheme.
QMap<QString, QString> descriptions(const QString &tsv)
{
    QMap<QString, QString> out;
    QFile f(tsv);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    // Must come before the first read, or the header would be decoded with the locale's codec.
    in.setCodec("UTF-8");
    const QStringList head = in.readLine().split(QLatin1Char('\t'));
    // Columns are found by their headings, so their order in the table is free.
    const int name = head.indexOf(QStringLiteral("name")), description = head.indexOf(QStringLiteral("description"));
    while (!in.atEnd()) {
        const QStringList row = in.readLine().split(QLatin1Char('\t'));
        // Skips rows too short to hold both columns, such as blank lines, and rows starting with
        // "#". If a name occurs twice, the later row wins.
        if (row.size() > qMax(name, description) && !row.at(0).startsWith(QLatin1Char('#')))
            out.insert(row.at(name), row.at(description));
    }
    return out;
}

} // namespace

// Returns 0 when every picture was written, 1 when at least one failed and 2 for wrong arguments.
int main(int argc, char **argv)
{
    // Drawing text needs the application object, even on an image. It also removes Qt's own
    // options from argc and argv, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: drawschemes SCHEME.tsv OUTPUT_FOLDER\n");
        return 2;
    }
    const QMap<QString, QString> texts = descriptions(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QMap<QString, Scheme> all = schemes();
    int failures = 0;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!texts.contains(it.key())) {
            std::fprintf(stderr, "no seed row for %s\n", qPrintable(it.key()));
            // A failure does not stop the run, so one run lists all the schemes with problems.
            ++failures;
            continue;
        }
        Picture picture(it.value());
        // save() does not create folders: the output folder must already exist.
        if (!picture.draw(texts.value(it.key())).save(out + QLatin1Char('/') + it.key() + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(it.key()));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
