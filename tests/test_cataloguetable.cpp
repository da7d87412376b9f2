/*
 * Tests the catalogue table functions against a built database, without windows. Sample rows and a
 * list of number columns say what to write; outcomes() derives from a column's kind which texts
 * are refused, with what words, and which are stored. The tests call write(), read the row back
 * with readRow() as server text, and delete with deleteRows(), which reports what was deleted,
 * refused or gone and which guard stopped it. Each test that touches the database opens its own
 * Scope first and checks it, so the row counts start from the same built state.
 */
#include "catalogues/cataloguetable.h"
#include "common/textutil.h"
#include "database/cdatabase.h"
#include "database/openedrow.h"
#include "tests/support/testdb.h"

#include <QMap>
#include <QtTest>

using TestDb::column;
using TestDb::run;
using TestDb::scalar;

namespace {

// Two sets of texts per catalogue, as an add/edit window hands them over:
// one to add a row, one to change it. The read-back casts every column to
// text the way the server stores it.
struct Sample
{
    // The texts follow the order of the table's fields, so the same index means the same column in
    // all four lists.
    QStringList added, changed, storedAdded, storedChanged;
};

// Built on the first call and kept, so the references the tests hold stay valid. The keys have to
// match the table names of Catalogue::all(), letter case included.
const QMap<QString, Sample> &samples()
{
    // The stored texts differ from the typed ones where a number field is normalised: "9,5" and "
    // 3,25" of a tower come back as 9.5 and 3.25. Texts stay as they are, so the voltage 10,5
    // keeps its comma and a class name of two spaces keeps both.
    static const QMap<QString, Sample> s = {
        {QStringLiteral("WINDSPEED"),
         {{"Бриз", "3", "1.5", "4", "2.75"}, {"Бриз 2", "4", "2", "5", "3"},
          {"Бриз", "3", "1.5", "4", "2.75"}, {"Бриз 2", "4", "2", "5", "3"}}},
        {QStringLiteral("VOLTAGE"),
         {{"20", "Проба"}, {"10,5", "Проба 2"}, {"20", "Проба"}, {"10,5", "Проба 2"}}},
        {QStringLiteral("beta_table"),
         {{"1;3", "0,0041"}, {"2", "0.005"}, {"1;3", "0,0041"}, {"2", "0.005"}}},
        {QStringLiteral("classwires"), {{"Класс"}, {"  "}, {"Класс"}, {"  "}}},
        {QStringLiteral("MARKWIRES"),
         {{"АП", "Проба", "1"}, {"АП2", "Проба 2", "4"}, {"АП", "Проба", "1"}, {"АП2", "Проба 2", "4"}}},
        {QStringLiteral("TYPEWIRES_USER"),
         {{"АС-95,5/16", "5", "95.5", "16", "260", "125", "1.35", "0.306", "4", "0.51", "90"},
          {"С-50", "2", "0", "50", "0", "389", "0.92", "3.2", "1", "0", "250"},
          {"АС-95,5/16", "5", "95.5", "16", "260", "125", "1.35", "0.306", "4", "0.51", "90"},
          {"С-50", "2", "0", "50", "0", "389", "0.92", "3.2", "1", "0", "250"}}},
        // The decimal comma of the number fields is stored as a point.
        {QStringLiteral("opory"),
         {{"П110-1,2", "4", "1", "9,5", "5", "8.6", " 3,25", "2", "3", "4", "4"},
          {"П220-2", "5", "2", "7", "7", "7", "1", "1", "1", "0", "0"},
          {"П110-1,2", "4", "1", "9.5", "5", "8.6", "3.25", "2", "3", "4", "4"},
          {"П220-2", "5", "2", "7", "7", "7", "1", "1", "1", "0", "0"}}},
        {QStringLiteral("transformator"),
         {{"ТМ-1,6/10", "1,6", "10", "10", "0", "0", "0,4", "0.4", "2", "2", "2,5", "4,5", "0", "0", "16,5", "2,8", "1,3"},
          {"ТДТН-40000/110", "40", "115", "110", "38.5", "35", "11", "10", "9", "9", "1.78", "10.5", "17", "6", "200",
           "39", "0.6"},
          {"ТМ-1,6/10", "1.6", "10", "10", "0", "0", "0.4", "0.4", "2", "2", "2.5", "4.5", "0", "0", "16.5", "2.8", "1.3"},
          {"ТДТН-40000/110", "40", "115", "110", "38.5", "35", "11", "10", "9", "9", "1.78", "10.5", "17", "6", "200",
           "39", "0.6"}}},
        {QStringLiteral("NomDoc"),
         {{"ПУЭ, 7-е издание", "PUE.pdf"}, {"  ", "PUE 2,5.pdf"}, {"ПУЭ, 7-е издание", "PUE.pdf"}, {"  ", "PUE 2,5.pdf"}}},
    };
    return s;
}

// Every number a catalogue window takes typed, named as its window names
// it, with what its quantity can be: what the tests below type into it.
enum class Kind { Positive, NotNegative, Any, Count, CountNotNegative, Coefficient };

struct TypedColumn
{
    // The table and the field pick the column; the name is the label quoted in the refusal.
    QString table, field, name;
    // Decides the bound, whether fractions are taken and, for Coefficient, that the text is kept.
    Kind kind;
};

// Each entry gives one data row of typedNumbersAreReadBeforeAnythingIsWritten(). The field has to
// be spelled as in the table's fields, where indexOf() looks it up.
const QList<TypedColumn> &typedColumns()
{
    // Voltage and short-circuit voltage must be above 0 on the high side and may be 0 on the
    // middle and low sides; a distance between phases must be above 0, one to the tower's centre
    // may be 0.
    static const QList<TypedColumn> all = {
        {"WINDSPEED", "ball", "Балл", Kind::CountNotNegative},
        {"WINDSPEED", "min", "Скорость от (м/с)", Kind::NotNegative},
        {"WINDSPEED", "max", "Скорость до (м/с)", Kind::NotNegative},
        {"WINDSPEED", "avg", "Средняя скорость (м/с)", Kind::NotNegative},
        {"beta_table", "val", "Значение", Kind::Coefficient},
        {"TYPEWIRES_USER", "SAl", "Сечение алюминия (меди), мм²", Kind::NotNegative},
        {"TYPEWIRES_USER", "Sst", "Сечение стали, мм²", Kind::NotNegative},
        {"TYPEWIRES_USER", "mAl", "Масса алюминия (меди), кг/км", Kind::NotNegative},
        {"TYPEWIRES_USER", "mst", "Масса стали, кг/км", Kind::NotNegative},
        {"TYPEWIRES_USER", "dpr", "Диаметр провода, см", Kind::Positive},
        {"TYPEWIRES_USER", "r20", "Активное сопротивление 20 °С, Ом/км", Kind::Positive},
        {"TYPEWIRES_USER", "dst", "Диаметр стали, см", Kind::NotNegative},
        {"TYPEWIRES_USER", "maxTempInLongTime", "Максимально допустимая температура провода, °С", Kind::Any},
        {"opory", "cep", "Количество трёхфазных цепей у данной опоры", Kind::Count},
        {"opory", "ab", "Расстояние между проводами фаз A и B, м", Kind::Positive},
        {"opory", "bc", "Расстояние между проводами фаз B и C, м", Kind::Positive},
        {"opory", "ca", "Расстояние между проводами фаз C и A, м", Kind::Positive},
        {"opory", "a0", "Расстояние от провода фазы A и центра опоры, м", Kind::NotNegative},
        {"opory", "b0", "Расстояние от провода фазы B и центра опоры, м", Kind::NotNegative},
        {"opory", "c0", "Расстояние от провода фазы C и центра опоры, м", Kind::NotNegative},
        {"opory", "hab", "Расстояние по вертикали между проводами фазы A и B, м", Kind::NotNegative},
        {"opory", "hac", "Расстояние по вертикали между проводами фазы A и C, м", Kind::NotNegative},
        {"transformator", "snom", "Полная мощность трансформатора, МВА", Kind::Positive},
        {"transformator", "uvn", "Напряжение высокой стороны, кВ", Kind::Positive},
        {"transformator", "usn", "Напряжение средней стороны, кВ", Kind::NotNegative},
        {"transformator", "unn", "Напряжение низкой стороны, кВ", Kind::NotNegative},
        {"transformator", "krpn_minus",
         "Количество ступеней переключения коэффициента трансформации (РПН) в сторону уменьшения, шт.",
         Kind::CountNotNegative},
        {"transformator", "krpn_plus",
         "Количество ступеней переключения коэффициента трансформации (РПН) в сторону увеличения, шт.",
         Kind::CountNotNegative},
        {"transformator", "drpn", "Величина изменения на одну ступень РПН, %", Kind::NotNegative},
        {"transformator", "ukz_vn", "Напряжение короткого замыкания на высокой стороне, %", Kind::Positive},
        {"transformator", "ukz_sn", "Напряжение короткого замыкания на средней стороне, %", Kind::NotNegative},
        {"transformator", "ukz_nn", "Напряжение короткого замыкания на низкой стороне, %", Kind::NotNegative},
        {"transformator", "pkz", "Потери короткого замыкания, кВт", Kind::NotNegative},
        {"transformator", "pxx", "Потери холостого хода, кВт", Kind::NotNegative},
        {"transformator", "ixx", "Величина тока холостого хода, %", Kind::NotNegative},
    };
    return all;
}

// A typed text of a number field and what becomes of it: the words that
// refuse it, or (no words) the text the column then holds.
struct Outcome
{
    // An empty words marks an accepted text; then stored is what counts. The typed text may itself
    // be empty, which is one of the refused cases.
    QString typed, words, stored;
};

// Walks through the texts that matter for a kind. For Count, such as cep, -3 and 0 are refused
// with «целое число больше 0», 6,5 as no whole number, and " 7 " is stored as 7; for Any, such as
// the temperature, -3 and 0 are both stored.
QList<Outcome> outcomes(const TypedColumn &c)
{
    const bool count = c.kind == Kind::Count || c.kind == Kind::CountNotNegative;
    const QString number = count ? QStringLiteral("целое число") : QStringLiteral("число");
    const QString noNumber = QStringLiteral("В поле \"%1\" должно быть %2").arg(c.name, number);
    const QString above = noNumber + QStringLiteral(" больше 0");
    const QString notBelow = noNumber + QStringLiteral(" не меньше 0");
    // positive bars 0 and below, notNegative bars only what is below 0. Kind::Any sets neither
    // flag.
    const bool positive = c.kind == Kind::Positive || c.kind == Kind::Count || c.kind == Kind::Coefficient;
    const bool notNegative = c.kind == Kind::NotNegative || c.kind == Kind::CountNotNegative;
    const auto stored = [](const QString &typed, const QString &stored) { return Outcome{typed, QString(), stored}; };
    const auto refused = [](const QString &typed, const QString &words) { return Outcome{typed, words, QString()}; };
    // Refused for each kind, and with the words that name no bound: the text was not read as a
    // finite number, so there is no value to compare.
    QList<Outcome> out = {refused(QStringLiteral("16 km"), noNumber), refused(QString(), noNumber),
                          refused(QStringLiteral("1e400"), noNumber), refused(QStringLiteral("NaN"), noNumber),
                          refused(QStringLiteral("-"), noNumber)};
    // Here the number was read, so the refusal names the bound: above 0 for the positive kinds,
    // not below 0 for the others that have one.
    out << (positive ? refused(QStringLiteral("-3"), above)
                     : notNegative ? refused(QStringLiteral("-3"), notBelow) : stored(QStringLiteral("-3"), "-3"));
    out << (positive ? refused(QStringLiteral("0"), above) : stored(QStringLiteral("0"), "0"));
    if (count) {
        out << refused(QStringLiteral("6,5"), noNumber) << stored(QStringLiteral(" 7 "), QStringLiteral("7"));
    } else if (c.kind == Kind::Coefficient) {
        // The coefficients are text: a typed comma stays, as in the shipped rows.
        out << stored(QStringLiteral("6,5"), QStringLiteral("6,5"))
            << stored(QStringLiteral(" 0,00403 "), QStringLiteral("0,00403"))
            << refused(QStringLiteral("0,00403 1/°C"), noNumber);
    } else {
        // A comma becomes a point, nine digits survive, and 1e-05 keeps its exponent when the
        // server casts it back to text.
        out << stored(QStringLiteral("6,5"), QStringLiteral("6.5"))
            << stored(QStringLiteral(" 12.3456789 "), QStringLiteral("12.3456789"))
            << stored(QStringLiteral("1e-05"), QStringLiteral("1e-05"));
    }
    return out;
}

// Returns null for an unknown name, and the tests dereference the result at once; their names have
// to be those of Catalogue::all().
const Catalogue::Table *tableNamed(const QString &name)
{
    for (const Catalogue::Table *t : Catalogue::all())
        if (t->table == name)
            return t;
    return nullptr;
}

// The written columns of one row, each as the server gives it as text.
QStringList stored(const Catalogue::Table &t, const QString &key)
{
    // readRow() takes expressions here, not bare names: min becomes min::text, so the server
    // itself makes the text that is compared.
    QStringList casts;
    for (const QString &f : t.fields)
        casts << f + QStringLiteral("::text");
    QStringList out;
    // A missing row gives one marker entry, which a comparison prints in readable form and which
    // no sample text equals.
    if (!Catalogue::readRow(t, key, casts, out))
        return {QStringLiteral("<no row>")};
    return out;
}

// The highest key is the row added last as long as the database hands out rising keys and nobody
// else inserts in between.
QString lastKey(const Catalogue::Table &t)
{
    return scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(t.key, t.table));
}

int count(const QString &sql, const QStringList &params = {})
{
    return scalar(sql, params).toInt();
}

} // namespace

class TestCatalogueTable : public QObject
{
    Q_OBJECT

private slots:
    // Every description against the built schema: a misspelt table, key or
    // column anywhere shows here.
    void everyCatalogueAddsChangesAndDeletes_data()
    {
        QTest::addColumn<QString>("table");
        for (const Catalogue::Table *t : Catalogue::all())
            QTest::newRow(qPrintable(t->table)) << t->table;
    }

    void everyCatalogueAddsChangesAndDeletes()
    {
        QFETCH(QString, table);
        // A table added to Catalogue::all() without samples fails here by name; the lookup below
        // would hand back empty lists for it.
        QVERIFY2(samples().contains(table), qPrintable(QStringLiteral("no sample texts for ") + table));
        const Catalogue::Table &t = *tableNamed(table);
        const Sample &s = samples()[table];
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));

        QString err;
        QCOMPARE(Catalogue::write(t, Catalogue::kAdd, QString(), s.added, err), Catalogue::Write::Added);
        const QString key = lastKey(t);
        QCOMPARE(stored(t, key), s.storedAdded);
        QCOMPARE(Catalogue::write(t, Catalogue::kEdit, key, s.changed, err), Catalogue::Write::Changed);
        QCOMPARE(stored(t, key), s.storedChanged);

        // Each guard's query runs; none holds for the new row.
        for (const Catalogue::DeleteGuard &g : t.guards)
            QVERIFY2(DataBase.SendSqlQuery(g.query, {key}, err) == PGRES_TUPLES_OK, qPrintable(g.query + ": " + err));
        // deleteRows() asks the guards itself. A row that none of them holds ends up in deleted,
        // with refused and stoppedBy empty.
        const Catalogue::DeleteWalk walk = Catalogue::deleteRows(t, {key});
        QCOMPARE(walk.deleted, QStringList{key});
        QVERIFY(walk.refused.isEmpty());
        QVERIFY(walk.stoppedBy.isEmpty());
        QCOMPARE(stored(t, key), QStringList{QStringLiteral("<no row>")});

        // A row another engineer deleted meanwhile: an edit writes nothing and
        // says the row is gone; a delete finds nothing to delete.
        QCOMPARE(Catalogue::write(t, Catalogue::kEdit, key, s.changed, err), Catalogue::Write::Gone);
        QCOMPARE(stored(t, key), QStringList{QStringLiteral("<no row>")});
        const Catalogue::DeleteWalk again = Catalogue::deleteRows(t, {key});
        QVERIFY(again.deleted.isEmpty());
        // A key with no row is reported as gone, apart from deleted and refused, and does not stop
        // the walk.
        QCOMPARE(again.gone, QStringList{key});
        QVERIFY(again.refused.isEmpty());
        QVERIFY(again.stoppedBy.isEmpty());
    }

    // Every typed number of every catalogue is read before anything is
    // written: a text that is no finite number, has anything after it or
    // is a value its quantity cannot have is refused with the field's name,
    // in an add and in an edit, and nothing is written; a number is stored
    // as the number read (a decimal comma as a point), the coefficients as
    // typed.
    void typedNumbersAreReadBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        for (const TypedColumn &c : typedColumns())
            QTest::newRow(qPrintable(c.table + QLatin1Char('.') + c.field)) << c.table << c.field;
    }

    void typedNumbersAreReadBeforeAnythingIsWritten()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        // Filled from the same list that made the data rows, so the loop finds an entry; the name
        // hides TestDb::column here.
        TypedColumn column;
        for (const TypedColumn &c : typedColumns())
            if (c.table == table && c.field == field)
                column = c;
        const Catalogue::Table &t = *tableNamed(table);
        const Sample &s = samples()[table];
        // The position in fields is also the position in the sample texts, in the read-back row
        // and in the texts below.
        const int i = t.fields.indexOf(field);
        QVERIFY(i >= 0);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(Catalogue::write(t, Catalogue::kAdd, QString(), s.added, err), Catalogue::Write::Added);
        const QString key = lastKey(t);
        // Counted after the base row went in; each round below has to end with this number.
        const QString rows = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        for (const Outcome &o : outcomes(column)) {
            const QString at = QStringLiteral("«%1»: ").arg(o.typed);
            // The base texts with this one replaced, so a refusal can come only from the field
            // under test.
            QStringList texts = s.added;
            texts[i] = o.typed;
            // An edit that changes the field alone, and an add.
            const Catalogue::Write edit =
                Catalogue::write(t, Catalogue::kEdit, key, texts, err, nullptr, EditedRow(s.added));
            // The edit's message is kept apart because err is used again for the add.
            const QString editErr = err;
            const QStringList afterEdit = stored(t, key);
            // Without this a message left by the edit could pass for the add's.
            err.clear();
            const Catalogue::Write add = Catalogue::write(t, Catalogue::kAdd, QString(), texts, err);
            if (o.words.isEmpty()) {
                // A text as shown (a 0 stored already) changes nothing.
                const bool asShown = o.typed == s.added.at(i);
                QVERIFY2(edit == (asShown ? Catalogue::Write::Untouched : Catalogue::Write::Changed),
                         qPrintable(at + editErr));
                QVERIFY2(afterEdit.at(i) == o.stored, qPrintable(at + afterEdit.at(i)));
                QVERIFY2(add == Catalogue::Write::Added, qPrintable(at + err));
                QVERIFY2(stored(t, lastKey(t)).at(i) == o.stored, qPrintable(at + stored(t, lastKey(t)).at(i)));
                // Takes the added row out again, so the count matches and the next round's
                // lastKey() finds its own row.
                run(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(table, t.key, lastKey(t)));
                // Puts the base texts back for the next round. Without an EditedRow the write
                // counts as a change even where the row already holds the same values.
                QVERIFY(Catalogue::write(t, Catalogue::kEdit, key, s.added, err) == Catalogue::Write::Changed);
            } else {
                QVERIFY2(edit == Catalogue::Write::Refused && editErr == o.words, qPrintable(at + editErr));
                // The whole row is compared, not just the field: a refused edit may not write the
                // other columns either.
                QVERIFY2(afterEdit == s.storedAdded, qPrintable(at + afterEdit.join(QLatin1Char('|'))));
                QVERIFY2(add == Catalogue::Write::Refused && err == o.words, qPrintable(at + err));
            }
            QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)) == rows, qPrintable(at));
        }
    }

    // Only a field the user changed is read: a stored value no rule would
    // take (a distance of 0, a negative mass) stays as it is when the save
    // changes another field.
    void aNumberLeftAsStoredIsNotRead()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Both columns have kinds that refuse 0 when it is typed: ab is Positive, cep is Count.
        run(QStringLiteral("UPDATE opory SET ab = 0, cep = 0 WHERE id = 1"));
        QStringList shown;
        QVERIFY(Catalogue::readRow(Catalogue::typeOpory(), QStringLiteral("1"), Catalogue::typeOpory().fields, shown));
        // shown stays as the window would have read it; typed differs from it in the name alone.
        QStringList typed = shown;
        typed[0] = QStringLiteral("П110-1 старая");
        QString err;
        // The last argument tells write() what was shown, so cep and ab count as left alone and
        // their zeros are not judged. The null before it is the place for an added row's key,
        // which an edit does not need.
        QCOMPARE(Catalogue::write(Catalogue::typeOpory(), Catalogue::kEdit, QStringLiteral("1"), typed, err, nullptr,
                                  EditedRow(shown)),
                 Catalogue::Write::Changed);
        QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|', name, cep, ab) FROM opory WHERE id = 1")),
                 QStringLiteral("П110-1 старая|0|0"));
    }

    // Only the exact modes write; anything else is no statement at all.
    void modesAreExact_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("rows");
        // The built database has 13 wind grades, so a written add makes 14 and the other modes
        // leave 13.
        QTest::newRow("add") << "add" << int(Catalogue::Write::Added) << 14;
        QTest::newRow("edit") << "edit" << int(Catalogue::Write::Changed) << 13;
        QTest::newRow("Add") << "Add" << int(Catalogue::Write::Nothing) << 13;
        QTest::newRow("edit ") << "edit " << int(Catalogue::Write::Nothing) << 13;
        QTest::newRow("empty") << "" << int(Catalogue::Write::Nothing) << 13;
    }

    void modesAreExact()
    {
        QFETCH(QString, mode);
        QFETCH(int, result);
        QFETCH(int, rows);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        // Key 1 is passed in each mode, so an add that wrongly used it would show up as a changed
        // name in row 1.
        QCOMPARE(int(Catalogue::write(Catalogue::windSpeed(), mode, QStringLiteral("1"),
                                      {"Штиль 2", "0", "0", "0.3", "0.1"}, err)),
                 result);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM WINDSPEED")), rows);
        const QString name = scalar(QStringLiteral("SELECT name FROM WINDSPEED WHERE w_s_id = 1"));
        QCOMPARE(name, mode == QLatin1String("edit") ? QStringLiteral("Штиль 2") : QStringLiteral("Штиль"));
    }

    // The server would store "NaN" or "Infinity" typed into a speed; no
    // stored number may be one. Nor does any other text reach the server to
    // be refused in its English: each is refused with the field's name. (A
    // decimal comma is a number: typedNumbersAreReadBeforeAnythingIsWritten.)
    void nonFiniteNumbersAreRefused_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("error");
        const QString from = QStringLiteral("В поле \"Скорость от (м/с)\" должно быть число");
        QTest::newRow("NaN") << QStringList{"Бриз", "3", "NaN", "4", "2"} << from;
        QTest::newRow("-inf") << QStringList{"Бриз", "3", "1", "-inf", "2"}
                              << "В поле \"Скорость до (м/с)\" должно быть число";
        QTest::newRow("Infinity") << QStringList{"Бриз", "3", "1", "4", " Infinity "}
                                  << "В поле \"Средняя скорость (м/с)\" должно быть число";
        // C's strtod() reads this form as a NaN too, so a check for the bare word NaN would let it
        // through.
        QTest::newRow("nan(1)") << QStringList{"Бриз", "3", "nan(1)", "4", "2"} << from;
        QTest::newRow("blank") << QStringList{"Бриз", " ", "1", "4", "2"} << "В поле \"Балл\" должно быть целое число";
        QTest::newRow("out of range") << QStringList{"Бриз", "3", "1e400", "4", "2"} << from;
    }

    void nonFiniteNumbersAreRefused()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, error);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString err;
        QCOMPARE(Catalogue::write(Catalogue::windSpeed(), Catalogue::kAdd, QString(), texts, err),
                 Catalogue::Write::Refused);
        QCOMPARE(err, error);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM WINDSPEED")), 13);
        QCOMPARE(Catalogue::write(Catalogue::windSpeed(), Catalogue::kEdit, QStringLiteral("1"), texts, err),
                 Catalogue::Write::Refused);
        // None of the data rows gives 0 for min, so a 0 here shows that the edit left the column
        // alone.
        QCOMPARE(scalar(QStringLiteral("SELECT min::text FROM WINDSPEED WHERE w_s_id = 1")), QStringLiteral("0"));
    }

    // The key of an added row is the one the database gave it, also when an
    // equal row is there already.
    void anAddGivesItsOwnKey()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QStringList texts = {"С-35", "2", "0", "35", "0", "272", "0.78", "4.75", "1", "0", "250"};
        QString err, first, second;
        QCOMPARE(Catalogue::write(Catalogue::typeWiresUser(), Catalogue::kAdd, QString(), texts, err, &first),
                 Catalogue::Write::Added);
        QCOMPARE(Catalogue::write(Catalogue::typeWiresUser(), Catalogue::kAdd, QString(), texts, err, &second),
                 Catalogue::Write::Added);
        // The table has no other rows, and first was assigned before second, so the sorted keys
        // are these two in this order.
        QCOMPARE(column(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER ORDER BY 1")), (QStringList{first, second}));
        QVERIFY(first != second);

        // A refused add names no key.
        QString none = QStringLiteral("как было");
        QCOMPARE(Catalogue::write(Catalogue::typeWiresUser(), Catalogue::kAdd, QString(),
                                  QStringList(texts).replaceInStrings(QStringLiteral("272"), QStringLiteral("много")),
                                  err, &none),
                 Catalogue::Write::Refused);
        QCOMPARE(err, QStringLiteral("В поле \"Масса стали, кг/км\" должно быть число"));
        // The preset text is still there, so a refused write does not touch the pointer's target.
        QCOMPARE(none, QStringLiteral("как было"));
    }

    // A cable's impedance table goes with its type row, in the row's own
    // savepoint: refused, both stay.
    void ownedRowsGoWithTheirRow()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Three cables: 1 is not asked for and must stay, 2 can go, 3 is held back by the trigger.
        run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                           "OVERRIDING SYSTEM VALUE VALUES (1, 'С-35', 2, 0, 35, 0, 272, 0.78, 4.75, 1), "
                           "(2, 'С-50', 2, 0, 50, 0, 389, 0.92, 3.2, 1), (3, 'С-70', 2, 0, 70, 0, 545, 1.1, 2.25, 1)"));
        // Cable 2 owns two impedance rows, so deleting one of them would not be enough.
        run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (1, '20', '1', '4'), "
                           "(2, '20', '1', '3'), (2, '40', '1', '3'), (3, '20', '1', '2')"));
        // The exception comes from the owned table and has to reach refused as the server's own
        // words.
        run(QStringLiteral("CREATE FUNCTION keep_table() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'таблица нужна'; END $$"));
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TROSWIRE_USER FOR EACH ROW "
                           "WHEN (OLD.t_w_id = 3) EXECUTE FUNCTION keep_table()"));
        const Catalogue::DeleteWalk walk = Catalogue::deleteRows(Catalogue::typeWiresUser(), {"2", "3"});
        QCOMPARE(walk.deleted, QStringList{"2"});
        QCOMPARE(walk.refused.size(), 1);
        QVERIFY2(walk.refused.first().contains(QStringLiteral("таблица нужна")), qPrintable(walk.refused.first()));
        // If the type row had gone without its table, or the other way round, these two lists
        // would differ.
        QCOMPARE(column(QStringLiteral("SELECT t_w_id FROM TYPEWIRES_USER ORDER BY 1")), (QStringList{"1", "3"}));
        QCOMPARE(column(QStringLiteral("SELECT t_w_id FROM TROSWIRE_USER ORDER BY 1")), (QStringList{"1", "3"}));
    }

    void rereadOfAMissingRowKeepsWhatWasThere()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Preset so that a read which cleared the list first would be noticed.
        QStringList out = {QStringLiteral("как было")};
        QVERIFY(!Catalogue::readRow(Catalogue::voltage(), QStringLiteral("999"), {"name", "description"}, out));
        QCOMPARE(out, QStringList{QStringLiteral("как было")});
        // The same list is replaced, not added to, once a row is found: two texts and no old one.
        QVERIFY(Catalogue::readRow(Catalogue::voltage(), QStringLiteral("9"), {"name", "description"}, out));
        QCOMPARE(out, (QStringList{"0.4", "-"}));
    }

    // What an edit field shows of a stored floating-point cell reads back as
    // the same double; a NULL stays empty and a stored NaN or infinity is
    // shown as the server wrote it, never as the 0 a typed one would read as.
    void storedNumbersAreShownExactly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Six digits, Qt's default, would give 4.51774 here and lose the rest.
        QTest::newRow("seeded full precision") << "4.51774279923061" << "4.51774279923061";
        QTest::newRow("nine digits") << "5.123456789" << "5.123456789";
        QTest::newRow("whole") << "6.5" << "6.5";
        QTest::newRow("tiny") << "1e-05" << "1e-05";
        QTest::newRow("NULL") << "" << "";
        QTest::newRow("NaN") << "NaN" << "NaN";
        QTest::newRow("infinity") << "-Infinity" << "-Infinity";
    }
    void storedNumbersAreShownExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const QString text = OpenedRow::number(stored);
        // NaN and infinity are left out, as NaN does not equal itself, and at(0) of an empty text
        // would be out of range; the text comparison below covers them.
        if (!stored.isEmpty() && stored.at(0).isDigit())
            QCOMPARE(Text::toDouble(text), stored.toDouble());
        QCOMPARE(text, shown);
    }

    // A refused row stays and the walk goes on: all of it is one transaction
    // with a savepoint per row.
    void aRefusedDeleteDoesNotStopTheOthers()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The refusal comes from the server, not from a guard: the trigger raises for grades 2 and
        // 4.
        run(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'строка нужна'; END $$"));
        run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON WINDSPEED FOR EACH ROW "
                           "WHEN (OLD.w_s_id IN (2, 4)) EXECUTE FUNCTION keep_row()"));
        // Refused rows stand between deletable ones: 3 follows 2 and 9 follows 4, so both show
        // that the walk went on.
        const Catalogue::DeleteWalk walk = Catalogue::deleteRows(Catalogue::windSpeed(), {"1", "2", "3", "4", "9"});
        QCOMPARE(walk.deleted, (QStringList{"1", "3", "9"}));
        QCOMPARE(walk.refused.size(), 2);
        QVERIFY2(walk.refused.at(0).contains(QStringLiteral("строка нужна")), qPrintable(walk.refused.at(0)));
        QVERIFY(walk.stoppedBy.isEmpty());
        QCOMPARE(column(QStringLiteral("SELECT w_s_id FROM WINDSPEED WHERE w_s_id < 10 ORDER BY 1")),
                 (QStringList{"2", "4"}));
        // The walk has to close the transaction it opened, also after refusals; a depth above 0
        // would put later statements inside it.
        QCOMPARE(DataBase.TransactionDepth(), 0);
    }

    // Guards in their order; the first that holds ends the walk, and what
    // went before it stays deleted.
    void guardsStopTheWalk_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("stoppedBy");
        const QString marks = QStringLiteral("Невозможно удалить класс. С ним связаны марки проводов.\nУдалите все марки "
                                             "провод принадлежащие данному классу и повторите операцию удаления.");
        const QString own = QStringLiteral("Невозможно удалить класс. Он используется в программе.");
        const QString used = QStringLiteral("Невозможно удалить класс напряжения. Он используется линиями или расчетами архива.");
        const QString types = QStringLiteral("Невозможно удалить марку провода. С ней связаны типы проводов.");
        // 6 has no mark and goes, 7 has mark 901 and stops the walk, 8 is not reached.
        QTest::newRow("class 6, 7 with a mark, 8") << "classwires" << QStringList{"6", "7", "8"} << QStringList{"6"} << marks;
        // 5 stops the walk before 9, which would go if asked for alone, as the row after next
        // shows.
        QTest::newRow("class 5, 9") << "classwires" << QStringList{"5", "9"} << QStringList{} << own;
        QTest::newRow("class 3 with marks") << "classwires" << QStringList{"3"} << QStringList{} << marks;
        QTest::newRow("class 9 alone") << "classwires" << QStringList{"9"} << QStringList{"9"} << "";
        // 13 goes, 5 is held by a line, and 14 is not reached, though it has towers that would
        // stop it with another text.
        QTest::newRow("voltage 750, 220 of a line") << "VOLTAGE" << QStringList{"13", "5", "14"} << QStringList{"13"} << used;
        QTest::newRow("voltage 6 of an archived calculation") << "VOLTAGE" << QStringList{"10"} << QStringList{} << used;
        QTest::newRow("mark АС") << "MARKWIRES" << QStringList{"5"} << QStringList{} << types;
        // Mark 902 has no type except the one in TYPEWIRES_USER, so the guard has to look there
        // too.
        QTest::newRow("mark of a user type") << "MARKWIRES" << QStringList{"902"} << QStringList{} << types;
        QTest::newRow("marks without types") << "MARKWIRES" << QStringList{"903", "4"} << QStringList{"903", "4"} << "";
        // The test stores 1001 in the segment for the type with key 1, so the guard has to match
        // the two numbers although they differ.
        QTest::newRow("user type of a segment")
            << "TYPEWIRES_USER" << QStringList{"1"} << QStringList{}
            << QStringLiteral("Невозможно удалить тип провода «М8-10»: его используют участки линий (1).\n"
                              "Восточная-Западная 220 кВ, участок 1 «Восточная-Завод»");
        // Towers name their class by id: a class of towers stays, the towers
        // named by name, ten of them, the rest counted.
        QTest::newRow("voltage 500 of ten towers")
            << "VOLTAGE" << QStringList{"8"} << QStringList{}
            << QStringLiteral("Невозможно удалить класс напряжения «500»: его используют опоры (10).\nПБ4\nПП500-3\n"
                              "ПП500-7\nПС500-3\nР2\nУ2\nУ2К\nУ2Т\nУС500-3\nУСК500-3");
        // Eleven towers give ten lines and a count of 1 for the last; the case above has exactly
        // ten and no such line.
        QTest::newRow("voltage 1150 of eleven towers")
            << "VOLTAGE" << QStringList{"14"} << QStringList{}
            << QStringLiteral("Невозможно удалить класс напряжения «1150»: его используют опоры (11).\nОпора 10\n"
                              "Опора 11\nОпора 12\nОпора 13\nОпора 14\nОпора 15\nОпора 16\nОпора 17\nОпора 18\n"
                              "Опора 19\n… и ещё опор: 1");
    }

    void guardsStopTheWalk()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, deleted);
        QFETCH(QString, stoppedBy);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        run(QStringLiteral("INSERT INTO classwires (id, name) VALUES (6, 'Шестой'), (7, 'Седьмой'), (8, 'Восьмой'), "
                           "(9, 'Девятый')"));
        // 901 blocks class 7, 902 class 8; 903 goes to class 1 and has no types, so it can be
        // deleted.
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (901, 'М7', '-', 7), "
                           "(902, 'М8', '-', 8), (903, 'М9', '-', 1)"));
        // The key is left to the database, and the row gets 1 as the first in its table.
        run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                           "VALUES ('М8-10', 902, 10, 0, 1, 0, 0.4, 1.8, 3)"));
        run(QStringLiteral("UPDATE LINESEGMENT SET t_w_id = 1001 WHERE l_s_id = 7"));
        // An archived calculation that refers to voltage 10; it may not vanish with anything
        // deleted, so it is counted at the end.
        run(QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc) "
                           "VALUES (12, '', (SELECT min(scheme_id) FROM SCHEME), 10, '', now(), 'проба')"));
        // Towers 10 to 20, eleven of them, for voltage 14. With two digits throughout, the order
        // by name is the order by number, so tower 20 is the one left to the count.
        run(QStringLiteral("INSERT INTO opory (name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) "
                           "SELECT 'Опора ' || g, 14, 1, 9, 5.39, 8.6, 0, 0, 0, 0, 0 FROM generate_series(10, 20) g"));
        const Catalogue::Table &t = *tableNamed(table);
        const QString before = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));

        const Catalogue::DeleteWalk walk = Catalogue::deleteRows(t, keys);
        QCOMPARE(walk.deleted, deleted);
        QCOMPARE(walk.stoppedBy, stoppedBy);
        QVERIFY(walk.refused.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), before.toInt() - deleted.size());
        // Nothing went with them: the archive, the lines, the types.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TASK")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM LINE")), 4);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TYPEWIRES WHERE mk_w_id = 5")), 43);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM TYPEWIRES_USER")), 1);
    }
};

// No windows are opened, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCatalogueTable)
#include "test_cataloguetable.moc"
