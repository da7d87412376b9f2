/*
 * Checks the program's text helpers: numbers to text and back, names and tooltips prepared for
 * display, the record of which edit fields changed, and the rule that accepts or refuses a typed
 * number. Qt Test runs each private slot as a test. Where a slot has a twin ending in _data, the
 * twin fills a table first and the slot then runs once per row, fetching the columns by name. The
 * types in the QFETCH lines must therefore match those given to addColumn. The slots share no
 * data; the one process-wide state they touch is the default locale, which is set back to C after
 * use.
 */
#include "common/editedrow.h"
#include "common/textutil.h"
#include "common/typednumber.h"

#include <QLocale>
#include <QtTest>

#include <cmath>

#include <limits>

class TestTextUtil : public QObject
{
    Q_OBJECT

private slots:
    // Six significant digits, without trailing zeros. 1234567 has seven digits before the point
    // and so goes to the exponent form; 0.0001234 is still written plainly, while one more zero
    // gives 1.234e-05. NaN and both infinities become "0".
    void numberToText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("whole") << 1.0 << "1";
        QTest::newRow("six digits") << 123.456789 << "123.457";
        QTest::newRow("large") << 1234567.0 << "1.23457e+06";
        QTest::newRow("small") << 0.0001234 << "0.0001234";
        QTest::newRow("tiny") << 0.00001234 << "1.234e-05";
        QTest::newRow("negative") << -2.75 << "-2.75";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0";
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "0";
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "0";
    }

    void numberToText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::Russian)); // a comma locale must not leak in
        QCOMPARE(Text::num(value), text);
        // The default locale belongs to the whole process, so it goes back to C before anything
        // else formats a number.
        QLocale::setDefault(QLocale::c());
    }

    // The shortest text of the same double, read back with toDouble.
    void exactNumberToText_data()
    {
        // 1234567 keeps its seven digits here, where the six-digit form in numberToText_data gives
        // 1.23457e+06.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("seven digits") << 1234567.0 << "1234567";
        QTest::newRow("seven decimals") << 0.1234567 << "0.1234567";
        // The sum is not the double nearest to 0.3, so the shorter text "0.3" would read back as
        // another number; it takes 17 digits to tell the two apart.
        QTest::newRow("a sum's last bit") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative") << -5.39 << "-5.39";
        QTest::newRow("tiny") << 0.00001234567 << "1.234567e-05";
        QTest::newRow("huge") << 1e300 << "1e+300";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0";
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "0";
    }
    void exactNumberToText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::Russian));
        QCOMPARE(Text::exact(value), text);
        QLocale::setDefault(QLocale::c());
        // NaN and infinity are written as "0" and cannot come back as themselves, so the way back
        // is checked for finite values.
        if (std::isfinite(value))
            QCOMPARE(Text::toDouble(text), value);
    }

    // Either a comma or a point may separate the decimals, and blanks around the number are
    // ignored. A refused text gives 0 together with a false flag, so the flag is what tells it
    // from a real zero.
    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("comma") << "1,5" << 1.5 << true;
        QTest::newRow("point") << "0.00403" << 0.00403 << true;
        QTest::newRow("blanks") << " 2.25 " << 2.25 << true;
        QTest::newRow("exponent") << "1e3" << 1000.0 << true;
        QTest::newRow("negative comma") << "-3,5" << -3.5 << true;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("letters") << "abc" << 0.0 << false;
        QTest::newRow("two separators") << "1,2,3" << 0.0 << false;
        QTest::newRow("nan text") << "nan" << 0.0 << false;
        QTest::newRow("inf text") << "inf" << 0.0 << false;
    }

    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        bool good = !ok;
        QCOMPARE(Text::toDouble(text, &good), value);
        QCOMPARE(good, ok);
    }

    // What the database server would store as NaN or an infinity.
    void nonFiniteNumbers()
    {
        // Case, a sign, blanks around the word and a payload in brackets make no difference. The
        // second argument of QVERIFY2 names the text that failed.
        for (const char *t : {"NaN", "-nan", "+NAN", " nan(1) ", "inf", "-Infinity", "+INF"})
            QVERIFY2(Text::nonFiniteNumber(QString::fromLatin1(t)), t);
        // The word must be the whole text: "1nan" and a lone "n" do not count. "0x1p3" is a finite
        // hexadecimal number.
        for (const char *t : {"0", "-1.5e3", "1,5", "", "n", "1nan", "0x1p3"})
            QVERIFY2(!Text::nonFiniteNumber(QString::fromLatin1(t)), t);
    }

    void integers()
    {
        bool ok = false;
        QCOMPARE(Text::toInt(QStringLiteral(" 42 "), &ok), 42);
        QVERIFY(ok);
        // A fraction is refused with 0, not cut down to 4.
        QCOMPARE(Text::toInt(QStringLiteral("4.2"), &ok), 0);
        QVERIFY(!ok);
        // The result is still text: blanks trimmed and the comma turned into a point, with no
        // conversion to a number.
        QCOMPARE(Text::normalized(QStringLiteral(" 0,5 ")), QStringLiteral("0.5"));
    }

    // A word longer than 32 characters can be broken every 32 (never
    // within a surrogate pair); blanks start a new count.
    void breakableWords()
    {
        const QString w32(32, QLatin1Char('w'));
        const QChar zwsp(0x200B);
        // The first word has 65 letters, so it gets a break after the 32nd and the 64th. The blank
        // restarts the count, and the 32 letters after it need no break.
        QCOMPARE(Text::breakableWords(w32 + w32 + QStringLiteral("w ") + w32),
                 w32 + zwsp + w32 + zwsp + QStringLiteral("w ") + w32);
        // This character lies beyond U+FFFF and takes two QChars, a surrogate pair.
        const QString g = QString::fromUcs4(U"\U0001D11E");
        // 31 letters and the first half of the pair make 32, but a break there would split the
        // character. It moves behind the whole pair, to 33 QChars.
        QCOMPARE(Text::breakableWords(QString(31, QLatin1Char('w')) + g + g),
                 QString(31, QLatin1Char('w')) + g + zwsp + g);
        QCOMPARE(Text::breakableWords(QString()), QString());
    }

    // A name cut short for a list of many: as it stands up to the bound,
    // else the characters within it and "…" (never half a surrogate pair).
    void shortenedNames()
    {
        const QChar ellipsis(0x2026);
        // Six letters against a bound of six: the bound itself still fits, and no ellipsis is
        // added.
        QCOMPARE(Text::shortened(QStringLiteral("Лесхоз"), 6), QStringLiteral("Лесхоз"));
        QCOMPARE(Text::shortened(QStringLiteral("Лесхоз-Северная"), 6), QStringLiteral("Лесхоз") + ellipsis);
        QCOMPARE(Text::shortened(QString(), 6), QString());
        const QString g = QString::fromUcs4(U"\U0001D11E");
        // The bound counts QChars. With 3, only half of the first pair would fit, so it is dropped
        // whole and "ab" remains; with 4 the pair fits exactly. The ellipsis comes on top of the
        // bound.
        QCOMPARE(Text::shortened(QStringLiteral("ab") + g + g, 3), QStringLiteral("ab") + ellipsis);
        QCOMPARE(Text::shortened(QStringLiteral("ab") + g + g, 4), QStringLiteral("ab") + g + ellipsis);
    }

    // A tooltip of a name: markup in it escaped, in a paragraph that keeps
    // its blanks and line breaks; its long words breakable.
    void toolTips()
    {
        // The "%1" has to come through as typed, so the name must not pass through a later arg()
        // call as part of the pattern.
        QCOMPARE(Text::toolTip(QStringLiteral("<img src=\"/dev/zero\"> & %1\n  Ж")),
                 QStringLiteral("<p style=\"white-space:pre-wrap\">&lt;img src=&quot;/dev/zero&quot;&gt; &amp; %1\n  Ж</p>"));
        // The 32 are counted in characters of the name, before escaping. Counted afterwards, 33
        // signs would be 132 characters of "&lt;" and would be broken in other places.
        QCOMPARE(Text::toolTip(QString(33, QLatin1Char('<'))),
                 QStringLiteral("<p style=\"white-space:pre-wrap\">") + QString(32, QLatin1Char('<')).replace(QLatin1String("<"), QLatin1String("&lt;"))
                     + QChar(0x200B) + QStringLiteral("&lt;</p>"));
        // An empty name gives an empty text, not an empty paragraph; Qt shows no tooltip for an
        // empty string.
        QCOMPARE(Text::toolTip(QString()), QString());
    }

    // An edit window's save writes only the fields whose text changed since
    // it opened; an add writes all of them.
    void editedRowChangedFields()
    {
        // A default-constructed row stands for an add: there are no opening texts to compare with,
        // so even an empty field is listed as changed.
        const EditedRow added;
        QVERIFY(!added.opened());
        QCOMPARE(added.changedFields({"a", ""}), (QList<int>{0, 1}));
        QVERIFY(!added.untouched({"a", ""}));

        // The texts are compared, not the numbers. "4.51774" is the same distance rounded to six
        // digits and still counts as a change, since saving it would lose the other digits.
        const EditedRow opened({QStringLiteral("4.51774279923061"), QString(), QStringLiteral("П110-1")});
        QVERIFY(opened.untouched({"4.51774279923061", "", "П110-1"}));
        QCOMPARE(opened.changedFields({"4.51774", "", "П110-1"}), QList<int>{0});
        // A "0" in place of an empty text is a change, and so is a trailing blank. The result
        // holds field positions, counted from 0.
        QCOMPARE(opened.changedFields({"4.51774279923061", "0", "П110-1 "}), (QList<int>{1, 2}));
        // A field the opening did not show counts as changed.
        QCOMPARE(opened.changedFields({"4.51774279923061", "", "П110-1", "x"}), QList<int>{3});

        // Parameters are numbered in the order of the columns and the key takes the next one: two
        // columns use $1 and $2, the id $3. Values must be bound in that order.
        QCOMPARE(updateOfColumns("opory", "id", {"ab", "ca"}), QStringLiteral("UPDATE opory SET ab = $1, ca = $2 WHERE id = $3"));
    }

    // Every typed number is read by one rule: the whole text a finite
    // number, then the quantity's sign, a count whole, the range when set.
    void typedNumbers_data()
    {
        using TypedNumber::Sign;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sign");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("emptyAllowed");
        QTest::addColumn<bool>("ranged");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        // The sign travels through the table as an int, a type Qt Test can fetch without
        // registration; typedNumbers casts it back to the enum.
        const int any = int(Sign::Any), positive = int(Sign::Positive), notNegative = int(Sign::NotNegative);
        const QString noNumber = QStringLiteral("В поле \"Длина\" должно быть число");
        QTest::newRow("point") << "16.5" << any << false << false << false << true << 16.5 << "";
        QTest::newRow("comma") << "6,5" << any << false << false << false << true << 6.5 << "";
        QTest::newRow("blanks around") << " 11.67 " << positive << false << false << false << true << 11.67 << "";
        QTest::newRow("exponent") << "1e3" << positive << false << false << false << true << 1000.0 << "";
        QTest::newRow("negative") << "-5" << any << false << false << false << true << -5.0 << "";
        QTest::newRow("minus zero") << "-0" << notNegative << false << false << false << true << 0.0 << "";
        QTest::newRow("unit after it") << "16 km" << positive << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("unit after a comma") << "1,5 см" << notNegative << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("degree sign") << "90°" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("empty") << "" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("blank") << "  " << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("lone minus") << "-" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("lone point") << "." << any << false << false << false << false << 0.0 << noNumber;
        // The largest double is about 1.8e308, so this text has no finite value and is refused as
        // no number at all.
        QTest::newRow("beyond a double") << "1e400" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("infinity") << "inf" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("not a number") << "nan" << any << false << false << false << false << 0.0 << noNumber;
        QTest::newRow("two commas") << "1,2,3" << any << false << false << false << false << 0.0 << noNumber;
        // An allowed empty text is accepted with the value 0 even under the positive rule: the
        // sign is not applied to it.
        QTest::newRow("empty allowed") << "" << positive << false << true << false << true << 0.0 << "";
        QTest::newRow("zero, positive") << "0" << positive << false << false << false << false << 0.0
                                        << "В поле \"Длина\" должно быть число больше 0";
        QTest::newRow("below zero, positive") << "-3" << positive << false << false << false << false << 0.0
                                              << "В поле \"Длина\" должно быть число больше 0";
        QTest::newRow("zero, not negative") << "0" << notNegative << false << false << false << true << 0.0 << "";
        QTest::newRow("below zero, not negative") << "-0.9" << notNegative << false << false << false << false << 0.0
                                                  << "В поле \"Длина\" должно быть число не меньше 0";
        QTest::newRow("count") << "2" << positive << true << false << false << true << 2.0 << "";
        // 0 is whole, so it is the sign that refuses it, and the words name both demands. For 2.5
        // below, wholeness is checked first and only that is named.
        QTest::newRow("count of none") << "0" << positive << true << false << false << false << 0.0
                                       << "В поле \"Длина\" должно быть целое число больше 0";
        QTest::newRow("count with a fraction") << "2.5" << positive << true << false << false << false << 0.0
                                               << "В поле \"Длина\" должно быть целое число";
        QTest::newRow("count with a zero fraction") << "2,0" << positive << true << false << false << true << 2.0 << "";
        // 3000000000 is whole but above 2147483647, the largest 32-bit int.
        QTest::newRow("count no int holds") << "3e9" << positive << true << false << false << false << 0.0
                                            << "В поле \"Длина\" должно быть целое число";
        QTest::newRow("count of letters") << "2 шт" << positive << true << false << false << false << 0.0
                                          << "В поле \"Длина\" должно быть целое число";
        QTest::newRow("lowest of the range") << "0.001" << positive << false << false << true << true << 0.001 << "";
        QTest::newRow("highest of the range") << "300" << positive << false << false << true << true << 300.0 << "";
        // This value is positive and passes the sign rule, so the range is what refuses it. Both
        // bounds belong to the range, as the two rows before show.
        QTest::newRow("below the range") << "0.0001" << positive << false << false << true << false << 0.0
                                         << "Поле \"Длина\": Число не входит в диапазон допустимых значений: от 0.001 до 300";
        QTest::newRow("above the range") << "301" << positive << false << false << true << false << 0.0
                                         << "Поле \"Длина\": Число не входит в диапазон допустимых значений: от 0.001 до 300";
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, sign);
        QFETCH(bool, whole);
        QFETCH(bool, emptyAllowed);
        QFETCH(bool, ranged);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TypedNumber::Rule rule;
        rule.name = QStringLiteral("Длина");
        rule.sign = TypedNumber::Sign(sign);
        rule.whole = whole;
        rule.emptyAllowed = emptyAllowed;
        if (ranged)
            rule.range = TypedNumber::Rule::Range{0.001, 300};
        const TypedNumber::Reading r = TypedNumber::read(text, rule);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(r.value, value);
        // QCOMPARE takes -0.0 and 0.0 for equal, so the sign bit needs a check of its own.
        QVERIFY(r.value != 0 || !std::signbit(r.value)); // "-0" is stored as 0
        // The empty flag goes with an accepted empty text only. An empty text that is refused
        // leaves it false, like any other refusal.
        QCOMPARE(r.empty, ok && text.trimmed().isEmpty());
    }

    // A name holding "%1" stays as it is in the words.
    void typedNumberNamesStandAsTheyAre()
    {
        TypedNumber::Rule rule;
        rule.name = QStringLiteral("%1 %2");
        rule.range = TypedNumber::Rule::Range{1, 8};
        // Filling the pattern by one arg() after another would put a later value into the "%1" or
        // "%2" brought in by the name. The second check fills in two bounds as well as the name.
        QCOMPARE(TypedNumber::read(QStringLiteral("x"), rule).refusal, QStringLiteral("В поле \"%1 %2\" должно быть число"));
        QCOMPARE(TypedNumber::read(QStringLiteral("9"), rule).refusal,
                 QStringLiteral("Поле \"%1 %2\": Число не входит в диапазон допустимых значений: от 1 до 8"));
    }
};

// Starts a core application without a GUI, so the test runs where there is no display. The moc
// file is included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTextUtil)
#include "test_textutil.moc"
