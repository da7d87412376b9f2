/*
 * Pins the text form in which passwords are stored and what counts as a match. Vectors with a
 * fixed salt check the derivation itself, texts made with a fresh salt check that hash() and
 * check() agree, and a table of damaged or near-miss stored texts shows which are taken as hashes
 * and which as clear text. The last test reads the derivation counter around single calls, so
 * nothing else may derive a key in between.
 */
#include "database/cpassword.h"

#include <QtTest>

#include <functional>

class TestPassword : public QObject
{
    Q_OBJECT

private:
    // Gives the bytes 0 to 15. Their unpadded Base64 is AAECAwQFBgcICQoLDA0ODw, the salt field of
    // the stored texts below, so results can be compared literally.
    static QByteArray counting()
    {
        QByteArray salt;
        for (int i = 0; i < 16; ++i)
            salt.append(char(i));
        return salt;
    }

private slots:
    void knownVector_data()
    {
        // Worked out with Python's hashlib.pbkdf2_hmac('sha256', pw, salt, 100000, 16).
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        QTest::newRow("admin") << QStringLiteral("admin") << QStringLiteral("P1$AAECAwQFBgcICQoLDA0ODw$H9mc6gfY3sk+lDDUrbjAAA");
        QTest::newRow("cyrillic") << QStringLiteral("пароль") << QStringLiteral("P1$AAECAwQFBgcICQoLDA0ODw$7qXy2WJpZ0Pls5SGE9BBTA");
        QTest::newRow("empty") << QString() << QStringLiteral("P1$AAECAwQFBgcICQoLDA0ODw$KG7Q4OxHzJU9xwnahrB0hA");
    }
    void knownVector()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QCOMPARE(CPassword::hashWithSalt(password, counting()), stored);
        // Even the stored form of the empty password lets no empty typed one in.
        QCOMPARE(CPassword::check(password, stored), !password.isEmpty());
    }

    void freshSaltEachTime()
    {
        const QString a = CPassword::hash(QStringLiteral("admin"));
        const QString b = CPassword::hash(QStringLiteral("admin"));
        // 3 characters of prefix, 22 of salt, 1 separator and 22 of key: 16 bytes take 22 Base64
        // characters once the padding is dropped.
        QCOMPARE(a.size(), 48);
        QVERIFY(a.startsWith(QLatin1String("P1$")));
        QVERIFY(a != b);
        QVERIFY(CPassword::check(QStringLiteral("admin"), a));
        QVERIFY(CPassword::check(QStringLiteral("admin"), b));
        QVERIFY(!CPassword::check(QStringLiteral("Admin"), a));
        QVERIFY(CPassword::isStoredForm(a));
        // A salt of 15 bytes gives an empty result rather than a shorter stored text.
        QVERIFY(CPassword::hashWithSalt(QStringLiteral("admin"), QByteArray(15, 'x')).isEmpty());
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("passes");
        const QString good = QStringLiteral("P1$AAECAwQFBgcICQoLDA0ODw$H9mc6gfY3sk+lDDUrbjAAA");
        QTest::newRow("hash, right") << "admin" << good << true;
        QTest::newRow("hash, wrong") << "admin1" << good << false;
        // Equal texts do not pass here: a stored hash is compared by derived key, not as text.
        QTest::newRow("hash, typed the stored text") << good << good << false;
        QTest::newRow("clear text, equal") << "secret" << "secret" << true;
        QTest::newRow("clear text, case differs") << "Secret" << "secret" << false;
        QTest::newRow("clear text, blank added") << "secret " << "secret" << false;
        QTest::newRow("empty typed, empty stored") << "" << "" << false;
        QTest::newRow("empty typed, clear text") << "" << "secret" << false;
        QTest::newRow("empty typed, hash") << "" << good << false;
        // 48 characters with the prefix: always the hash form, never clear text.
        const QString junk = QStringLiteral("P1$") + QString(22, QLatin1Char('!')) + QLatin1Char('$') + QString(22, QLatin1Char('!'));
        QTest::newRow("not Base64, typed equal") << junk << junk << false;
        QString url = good;
        // Changes the one '+' in the key and keeps the length at 48, so only the alphabet is
        // wrong.
        url.replace(QLatin1Char('+'), QLatin1Char('-'));
        QTest::newRow("url alphabet") << "admin" << url << false;
        QString padBits = good;
        // 22 Base64 characters hold 132 bits and the key uses 128, so the low four bits of the
        // last character must be 0. 'A' is 0 and 'B' is 1.
        padBits[47] = QLatin1Char('B'); // sets a bit beyond the 16 key bytes
        QTest::newRow("non-canonical last character") << "admin" << padBits << false;
        QString separator = good;
        // Index 25 is the second '$', after 3 characters of prefix and 22 of salt.
        separator[25] = QLatin1Char('#');
        QTest::newRow("wrong separator") << "admin" << separator << false;
        QString saltPad = good;
        saltPad.replace(3, 22, QStringLiteral("AAECAwQFBgcICQoLDA0OD="));
        QTest::newRow("padding inside") << "admin" << saltPad << false;
        // The prefix alone does not make a hash: one character short, the text is compared as
        // clear text and equals itself.
        const QString shortOne = good.left(47);
        QTest::newRow("47 characters is clear text") << shortOne << shortOne << true;
    }
    void check()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, passes);
        QCOMPARE(CPassword::check(typed, stored), passes);
    }

    // What costs a key derivation: the login runs checkNothing where no
    // stored key was checked, so every answer costs one.
    void derivationsCounted()
    {
        const QString stored = CPassword::hash(QStringLiteral("admin"));
        const QList<QPair<const char *, std::function<void()>>> cases = {
            {"hash", [] { CPassword::hash(QStringLiteral("x")); }},
            {"check of a stored form", [&] { CPassword::check(QStringLiteral("wrong"), stored); }},
            {"checkNothing", [] { CPassword::checkNothing(QStringLiteral("wrong")); }},
            {"checkNothing of nothing typed", [] { CPassword::checkNothing(QString()); }},
        };
        for (const auto &c : cases) {
            // Taken as a difference, because the counter already holds earlier derivations, among
            // them the one that made the stored text above.
            const quint64 before = CPassword::derivations();
            c.second();
            QVERIFY2(CPassword::derivations() - before == 1, c.first);
        }
        const QList<QPair<const char *, std::function<void()>>> free = {
            {"clear text", [] { CPassword::check(QStringLiteral("wrong"), QStringLiteral("secret")); }},
            {"nothing typed", [&] { CPassword::check(QString(), stored); }},
        };
        for (const auto &c : free) {
            const quint64 before = CPassword::derivations();
            c.second();
            QVERIFY2(CPassword::derivations() == before, c.first);
        }
    }
};

QTEST_APPLESS_MAIN(TestPassword)
#include "test_password.moc"
