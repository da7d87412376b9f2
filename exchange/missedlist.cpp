/*
 * Collects the texts of elements that did not come over and turns them into a bounded set of
 * result lines. add drops a text already told and puts a new one in one of three places: the shown
 * lines, the count of its group, or the count for other reasons. Each new text also gets a journal
 * entry, from which truncate takes the same steps back, newest first. Shown lines, their group
 * indices and the groups grow and shrink together, so a change to add needs its counterpart in
 * truncate.
 */
#include "exchange/missedlist.h"

#include <QCryptographicHash>

#include <cstring>

namespace Merge {

namespace {

// The three forms of a kind's word after a number: 1, 2-4 and 5 or more
// (21 takes the first, 12 the third).
struct Forms
{
    const char *one, *few, *many;
};

Forms formsOf(const QString &kind)
{
    // Built once, at the first call. The key is the kind as add cuts it from the text, while the
    // forms may be shorter: "расчет линии" is counted as "расчет".
    static const QHash<QString, Forms> known = {
        {QStringLiteral("сеть"), {"сеть", "сети", "сетей"}},
        {QStringLiteral("подстанция"), {"подстанция", "подстанции", "подстанций"}},
        {QStringLiteral("класс напряжения"), {"класс напряжения", "класса напряжения", "классов напряжения"}},
        {QStringLiteral("линия"), {"линия", "линии", "линий"}},
        {QStringLiteral("участок"), {"участок", "участка", "участков"}},
        {QStringLiteral("класс провода"), {"класс провода", "класса провода", "классов провода"}},
        {QStringLiteral("марка провода"), {"марка провода", "марки провода", "марок провода"}},
        {QStringLiteral("коэффициент"), {"коэффициент", "коэффициента", "коэффициентов"}},
        {QStringLiteral("тип провода"), {"тип провода", "типа провода", "типов провода"}},
        {QStringLiteral("опора"), {"опора", "опоры", "опор"}},
        {QStringLiteral("трансформатор"), {"трансформатор", "трансформатора", "трансформаторов"}},
        {QStringLiteral("расчет линии"), {"расчет", "расчета", "расчетов"}},
    };
    // An unknown kind, and the empty one lines() passes for other reasons, is counted as "запись".
    return known.value(kind, Forms{"запись", "записи", "записей"});
}

// "4 999 000"
QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    // Works from the right, so a blank put in does not shift the places still to come: 4999000
    // becomes "4999 000" at i = 4, then "4 999 000" at i = 1. A minus sign would count as a digit,
    // so n should not be negative.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

} // namespace

QString MissedList::counted(qint64 n, const QString &kind)
{
    const Forms forms = formsOf(kind);
    // The last two digits decide the exceptions: 22 takes few, but 111 and 114 take many, as their
    // tens are 11 and 14.
    const qint64 tens = n % 100, units = n % 10;
    const char *word = forms.many;
    if (units == 1 && tens != 11)
        word = forms.one;
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        word = forms.few;
    return grouped(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

MissedList::Digest MissedList::digestOf(const QString &text)
{
    // fromRawData copies nothing, which is enough as text outlives the call. The size is in UTF-16
    // units of two bytes, hence the doubling.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char *>(text.utf16()), text.size() * 2), QCryptographicHash::Md5);
    Digest d;
    // The 16 bytes of the MD5 fill both halves exactly, so seen holds 16 bytes of digest per text
    // instead of the text.
    std::memcpy(&d.a, hash.constData(), 8);
    std::memcpy(&d.b, hash.constData() + 8, 8);
    return d;
}

void MissedList::add(const QString &what, const QString &why)
{
    const QString text = why.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, why);
    const Digest digest = digestOf(text);
    // A repeat leaves no journal entry, so truncate cannot take away a text that was first told
    // before the batch.
    if (!seen.insert(digest).second)
        return;
    // "участок «У-1» линии «Л-1»" gives "участок"; a text without " «" is its own kind.
    const QString kind = what.section(QStringLiteral(" «"), 0, 0);
    // The zero character keeps the border between kind and reason, so two different pairs do not
    // run together into one key.
    const QString key = kind + QChar(0) + why;
    auto found = groupOf.constFind(key);
    if (found == groupOf.constEnd()) {
        if (shownLines.size() >= kShownInAll) {
            // A full list makes no group more: a reason per element (a
            // number of its own) would otherwise keep a line per element.
            ++others;
            journal.append(Entry{digest, -1, false});
            return;
        }
        found = groupOf.insert(key, groups.size());
        groups.append(Group{kind, key, 0, 0});
    }
    Group &group = groups[*found];
    // A group is made only while the list has room, so its first text is always shown and lines()
    // has a line to put its count after. The 1001st text of a group, or one that meets a full
    // list, is only counted.
    const bool shown = group.shown < kShownPerReason && shownLines.size() < kShownInAll;
    if (shown) {
        shownLines << text;
        shownGroup << *found;
        ++group.shown;
    } else {
        ++group.more;
    }
    journal.append(Entry{digest, *found, shown});
}

void MissedList::truncate(int n)
{
    // n is a size() taken since the last settle(); one not below the present size undoes nothing.
    while (journal.size() > n) {
        const Entry e = journal.takeLast();
        seen.erase(e.digest);
        if (e.group < 0) {
            --others;
            continue;
        }
        Group &group = groups[e.group];
        if (e.shown) {
            // Shown lines were appended in journal order, so the newest shown entry is the last
            // line.
            shownLines.removeLast();
            shownGroup.removeLast();
            --group.shown;
        } else {
            --group.more;
        }
        // Undone last to first: a group left with no entry is the newest.
        if (group.shown == 0 && group.more == 0) {
            groupOf.remove(group.key);
            groups.removeLast();
        }
    }
}

QStringList MissedList::lines() const
{
    // The count of a reason's rest follows its last line shown.
    QVector<int> last(groups.size(), -1);
    // Later lines overwrite earlier ones, which leaves the index of each group's last line even
    // where groups alternate.
    for (int i = 0; i < shownLines.size(); ++i)
        last[shownGroup.at(i)] = i;
    QStringList out;
    for (int i = 0; i < shownLines.size(); ++i) {
        out << QStringLiteral("Не перенесено: ") + shownLines.at(i);
        const Group &group = groups.at(shownGroup.at(i));
        if (last.at(shownGroup.at(i)) == i && group.more > 0)
            out << QStringLiteral("… и ещё %1 по той же причине").arg(counted(group.more, group.kind));
    }
    if (others > 0)
        out << QStringLiteral("… и ещё %1 по другим причинам").arg(counted(others, QString()));
    return out;
}

} // namespace Merge
