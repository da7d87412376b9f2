#include "catalogues/caddtypetros_adddata.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "tests/support/recordingui.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using TestDb::run;

// The in-memory lists of the reference tables on a database built by the
// schema builder with its seed rows.
class TestReferenceCache : public QObject
{
    Q_OBJECT

private:
    static std::unique_ptr<TestDb::Scope> built()
    {
        return std::make_unique<TestDb::Scope>(TestDb::Built);
    }

    template <typename Row, typename Key>
    static QStringList keys(const QList<Row> &list, Key key)
    {
        QStringList out;
        for (const Row &r : list)
            out << key(r);
        return out;
    }

    // A phase-wire mark 900, a cable mark 901 and a shipped cable type 900 of
    // 48 mm² with its data, whatever the catalogue seed holds.
    static void addOwnEquipment()
    {
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES "
                           "(900, 'М-провод', '-', 1), (901, 'М-трос', '-', 4)"));
        run(QStringLiteral("INSERT INTO TYPEWIRES (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) VALUES "
                           "(900, 'ТК-проба', 901, 0, 50, 0, 400, 0.9, 2.9, 3)"));
        run(QStringLiteral("INSERT INTO TROSWIRE (id, t_w_id, I, X, R, R1, R2) VALUES (900, 900, '20', '0.5', '2.9', 0, 0)"));
    }

    static void loadAll(CConfiguration &c)
    {
        c.loadSTATION();
        c.loadSUBSTATION();
        c.loadLINE();
        c.loadLINESEGMENT();
        c.loadVOLTAGE();
        c.loadTYPEWIRE();
        c.loadTROSWIRE();
        c.loadMARKWIRES();
        c.loadClasswire();
        c.loadBeta_table();
        c.loadWINDSPEED();
        c.loadOpory();
        c.loadTransformator();
        c.loadSCHEME();
        c.loadUsers();
        c.loadUsersRole();
        c.loadRanges();
    }

    static int totalRows(const CConfiguration &c)
    {
        return c.stationList.size() + c.substationList.size() + c.lineList.size() + c.lineSegmentList.size()
               + c.voltageList.size() + c.typewireList.size() + c.troswireTypeList.size() + c.troswireList.size()
               + c.markwireList.size() + c.classwireList.size() + c.betaList.size() + c.windspeedList.size()
               + c.oporyList.size() + c.transformatorList.size() + c.typeSchemeList.size() + c.schemeList.size()
               + c.usersList.size() + c.rolesList.size() + c.rangesList.size();
    }

private slots:
    void init() { User = tUser(); }

    void seededLists()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        CRecordingUi ui;
        CConfiguration c;
        loadAll(c);
        KALIMAR_VERIFY_UI(ui);

        QCOMPARE(keys(c.voltageList, [](const tVOLTAGE &v) { return QString::number(v.value); }).join(QLatin1Char(' ')),
                 QStringLiteral("0.4 6 10 35 110 150 220 330 500 750 1150"));
        QCOMPARE(c.voltageList.first().vlt_id, 9);
        QCOMPARE(c.voltageList.first().description, QStringLiteral("-"));
        QCOMPARE(c.stationList.size(), 1);
        QCOMPARE(keys(c.substationList, [](const tSUBSTATION &s) { return s.name; }),
                 (QStringList{QStringLiteral("Восточная"), QStringLiteral("Западная")}));
        QCOMPARE(c.substationList.first().bs_id, 1);
        QCOMPARE(c.lineList.size(), 4);
        QCOMPARE(c.lineList.first().name, QStringLiteral("Восточная-Западная 220 кВ"));
        QCOMPARE(c.lineList.first().sbs_id_2, 0);
        QCOMPARE(c.lineList.first().vlt_id, 5);
        QCOMPARE(c.lineSegmentList.size(), 8);
        QCOMPARE(c.windspeedList.size(), 13);
        QCOMPARE(c.windspeedList.first().name, QStringLiteral("Штиль"));
        QCOMPARE(c.windspeedList.last().name, QStringLiteral("Ураган"));
        QCOMPARE(c.windspeedList.last().avg, 61.0);
        QCOMPARE(keys(c.typeSchemeList, [](const tTYPE_SCHEME &t) { return QString::number(t.t_sc_id); }).join(QLatin1Char(' ')),
                 QStringLiteral("1 2 3"));
        QCOMPARE(c.schemeList.size(), 33);
        QCOMPARE(c.schemeList.first().numPosition, 1);
        for (int i = 1; i < c.schemeList.size(); ++i)
            QVERIFY(c.schemeList[i - 1].numPosition <= c.schemeList[i].numPosition);
        for (const tSCHEME &s : c.schemeList)
            QVERIFY(s.checked1 == 0 && s.checked2 == 0);
        QCOMPARE(c.usersList.size(), 1);
        QCOMPARE(c.usersList.first().UserName, QStringLiteral("admin"));
        QCOMPARE(c.usersList.first().RoleName, QStringLiteral("Администратор"));
        QCOMPARE(c.rolesList.size(), 5);
        QCOMPARE(c.rolesList[2].Name, QStringLiteral("Диспетчер ЦУС"));
        QCOMPARE(c.rolesList[2].IsSysCreate, 0);
        QCOMPARE(c.rolesList[2].IsSysRead, 1);
        QCOMPARE(c.rolesList[2].UserRole, 0);
        QCOMPARE(c.rangesList.size(), 36);

        // A second call replaces, never appends.
        loadAll(c);
        QCOMPARE(c.schemeList.size(), 33);
        QCOMPARE(c.rangesList.size(), 36);
    }

    void seededEquipment()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        CRecordingUi ui;
        CConfiguration c;
        loadAll(c);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(c.typewireList.size(), 81);
        QCOMPARE(c.troswireTypeList.size(), 14);
        QCOMPARE(c.markwireList.size(), 10);
        QCOMPARE(c.classwireList.size(), 5);
        QCOMPARE(c.betaList.size(), 4);
        QCOMPARE(c.transformatorList.size(), 351);
        QCOMPARE(c.oporyList.size(), 103);
        for (int i = 1; i < c.oporyList.size(); ++i)
            QVERIFY(c.oporyList[i - 1].us_id <= c.oporyList[i].us_id);

        // Phase wires only: the ground-wire cables leave the shared list until
        // the full loader runs again.
        c.loadTYPEWIRE_Only();
        QCOMPARE(c.typewireList.size(), 67);
        for (const tTYPEWIRE &t : c.typewireList)
            for (const tTYPEWIRE &cable : c.troswireTypeList)
                QVERIFY(t.t_w_id != cable.t_w_id);
        c.loadTYPEWIRE();
        QCOMPARE(c.typewireList.size(), 81);
        for (const tTYPEWIRE &cable : c.troswireTypeList)
            QVERIFY(c.loadTROSWIRE_Info(cable.t_w_id) > 0); // every shipped cable has its data
        KALIMAR_VERIFY_UI(ui);
    }

    // A row is read field by field in the order of its structure.
    void rowsFieldByField()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("INSERT INTO transformator (id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, "
                           "krpn_plus, drpn, ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES "
                           "(900, 'Проба', 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8, 9, 10.5, 11.5, NULL, 13.5, 14.5, 15.5, 16.5)"));
        run(QStringLiteral("INSERT INTO opory (id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
                           "(900, 'Проба', 0, 2, 1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8)"));
        run(QStringLiteral("INSERT INTO TYPEWIRES_USER (name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b, dst, maxTempInLongTime) "
                           "VALUES ('Проба', 3, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 2, NULL, NULL)"));
        CConfiguration c;
        c.loadTransformator();
        const tTYPE_Transformator t = c.transformatorList.last();
        QCOMPARE(t.id, 900);
        QCOMPARE(t.name, QStringLiteral("Проба"));
        const QList<double> got{t.snom, t.uvn, t.usvn, t.usn, t.ussn, t.unn, t.usnn, double(t.krpn_minus),
                                double(t.krpn_plus), t.drpn, t.ukz_vn, t.ukz_sn, t.ukz_nn, t.pkz, t.pxx, t.ixx};
        QCOMPARE(got, (QList<double>{1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8, 9, 10.5, 11.5, 0, 13.5, 14.5, 15.5, 16.5}));

        c.loadOpory();
        const tTYPE_Opory o = c.oporyList.first(); // voltage class 0 comes first
        QCOMPARE(o.id, 900);
        QCOMPARE((QList<double>{o.cep, o.ab, o.bc, o.ca, o.a0, o.b0, o.c0, o.hab, o.hac}),
                 (QList<double>{2, 1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8}));

        c.loadTYPEWIRE();
        const tTYPEWIRE w = c.typewireList.last();
        QCOMPARE(w.name, QStringLiteral("Проба"));
        QVERIFY(w.t_w_id > 1000);
        QCOMPARE((QList<double>{double(w.mk_w_id), w.SAl, w.Sst, w.mAl, w.mst, w.dpr, w.r20, w.b, w.dst, w.maxTempInLongTime}),
                 (QList<double>{3, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 2, 0, 0}));
    }

    // The other rows, each from a row whose values all differ, so that two
    // swapped columns show; every role right on its own.
    void everyFieldFromItsColumn()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        const QString network = TestDb::scalar(QStringLiteral("INSERT INTO STATION (name) VALUES ('Сеть-проба') RETURNING id"));
        QVERIFY(!network.isEmpty());
        run(QStringLiteral("INSERT INTO SUBSTATION (sbs_id, name, bs_id) VALUES (900, 'ПС-проба', $1)"), {network});
        run(QStringLiteral("INSERT INTO VOLTAGE (vlt_id, name, description) VALUES (900, '27.5', 'Класс-проба')"));
        run(QStringLiteral("INSERT INTO classwires (id, name) VALUES (900, 'Класс-проба')"));
        run(QStringLiteral("INSERT INTO MARKWIRES (mk_w_id, name, description, c_w_id) VALUES (900, 'М-проба', 'Марка-проба', 2)"));
        run(QStringLiteral("INSERT INTO beta_table (id, name, val) VALUES (900, '1;3', '0,00417')"));
        run(QStringLiteral("INSERT INTO WINDSPEED (w_s_id, name, ball, min, max, avg) VALUES (900, 'Ветер-проба', 17, 101.5, 102.5, 1000)"));
        run(QStringLiteral("INSERT INTO SCHEME (scheme_id, name, description, img, t_sc_id, numPosition) "
                           "VALUES (900, 'cПроба', 'Схема-проба', '/Image/Schemes/cПроба.png', 3, 1000)"));
        run(QStringLiteral("INSERT INTO RANGES (id, sname, parametr, defaultZnach, minZnach, maxZnach) "
                           "VALUES (900, 'Проба', 'Параметр-проба', 2.5, 1.5, 3.5)"));
        run(QStringLiteral("INSERT INTO Users (UserName, FirstName, LastName, SecondName, Position, Password, UserRole, UserLan) "
                           "VALUES ('u-проба', 'Имя', 'Фамилия', 'Отчество', 'Должность', 'Пароль', 2, $1)"),
            {network});
        const QStringList rights{QStringLiteral("IsSysCreate"), QStringLiteral("IsSysEdit"), QStringLiteral("IsSysRead"),
                                 QStringLiteral("IsSysPrint"), QStringLiteral("IsSysDelete"), QStringLiteral("IsCalcCreate"),
                                 QStringLiteral("IsCalcEdit"), QStringLiteral("IsCalcRead"), QStringLiteral("IsCalcPrint"),
                                 QStringLiteral("IsCalcDelete"), QStringLiteral("IsAdmin")};
        for (const QString &right : rights)
            run(QStringLiteral("INSERT INTO UsersRole (Name, %1) VALUES ($1, true)").arg(right), {right});

        CConfiguration c;
        c.loadSUBSTATION();
        c.loadVOLTAGE();
        c.loadClasswire();
        c.loadMARKWIRES();
        c.loadBeta_table();
        c.loadWINDSPEED();
        c.loadSCHEME();
        c.loadRanges();
        c.loadUsers();
        c.loadUsersRole();

        const auto sub = std::find_if(c.substationList.cbegin(), c.substationList.cend(),
                                      [](const tSUBSTATION &s) { return s.sbs_id == 900; });
        QVERIFY(sub != c.substationList.cend());
        QCOMPARE(sub->name, QStringLiteral("ПС-проба"));
        QCOMPARE(sub->bs_id, network.toInt());

        const auto vlt = std::find_if(c.voltageList.cbegin(), c.voltageList.cend(),
                                      [](const tVOLTAGE &v) { return v.vlt_id == 900; });
        QVERIFY(vlt != c.voltageList.cend());
        QCOMPARE(vlt->value, 27.5);
        QCOMPARE(vlt->description, QStringLiteral("Класс-проба"));

        QCOMPARE(c.classwireList.last().id, 900);
        QCOMPARE(c.classwireList.last().name, QStringLiteral("Класс-проба"));

        const tMARKWIRE m = c.markwireList.last();
        QCOMPARE(m.mk_w_id, 900);
        QCOMPARE(m.name, QStringLiteral("М-проба"));
        QCOMPARE(m.description, QStringLiteral("Марка-проба"));
        QCOMPARE(m.c_w_id, 2);

        const tBeta_table b = c.betaList.last();
        QCOMPARE(b.id, 900);
        QCOMPARE(b.name, QStringLiteral("1;3"));
        QCOMPARE(b.val, QStringLiteral("0,00417")); // kept as text, comma and all

        const tWINDSPEED w = c.windspeedList.last();
        QCOMPARE(w.w_s_id, 900);
        QCOMPARE(w.name, QStringLiteral("Ветер-проба"));
        QCOMPARE(w.ball, 17);
        QCOMPARE((QList<double>{w.min, w.max, w.avg}), (QList<double>{101.5, 102.5, 1000}));

        const tSCHEME s = c.schemeList.last();
        QCOMPARE(s.scheme_id, 900);
        QCOMPARE(s.name, QStringLiteral("cПроба"));
        QCOMPARE(s.description, QStringLiteral("Схема-проба"));
        QCOMPARE(s.img, QStringLiteral("/Image/Schemes/cПроба.png"));
        QCOMPARE(s.t_sc_id, 3);
        QCOMPARE(s.numPosition, 1000);
        QCOMPARE(c.typeSchemeList.last().name, QStringLiteral("Трос"));

        const tRange r = c.rangesList.last();
        QCOMPARE(r.id, 900);
        QCOMPARE((QList<double>{r.defaultZnach, r.maxZnach, r.minZnach}), (QList<double>{2.5, 3.5, 1.5}));
        QCOMPARE(r.sname, QStringLiteral("Проба"));
        QCOMPARE(r.parametr, QStringLiteral("Параметр-проба"));

        const tUsers u = c.usersList.last();
        QCOMPARE((QStringList{u.UserName, u.FirstName, u.LastName, u.SecondName, u.Position, u.Password, u.RoleName}),
                 (QStringList{QStringLiteral("u-проба"), QStringLiteral("Имя"), QStringLiteral("Фамилия"),
                              QStringLiteral("Отчество"), QStringLiteral("Должность"), QStringLiteral("Пароль"),
                              QStringLiteral("Технолог ЦУС")}));
        QCOMPARE(u.UserRole, 2);
        QCOMPARE(u.UserLan, network.toInt());
        QCOMPARE(QString::number(u.Id), TestDb::scalar(QStringLiteral("SELECT Id FROM Users WHERE UserName = 'u-проба'")));

        QVERIFY(c.rolesList.size() >= rights.size());
        const QList<tUser> probes = c.rolesList.mid(c.rolesList.size() - rights.size());
        for (int k = 0; k < rights.size(); ++k) {
            const tUser &role = probes[k];
            QCOMPARE(role.Name, rights[k]);
            const QList<int> got{role.IsSysCreate, role.IsSysEdit, role.IsSysRead, role.IsSysPrint, role.IsSysDelete,
                                 role.IsCalcCreate, role.IsCalcEdit, role.IsCalcRead, role.IsCalcPrint, role.IsCalcDelete,
                                 role.IsAdmin};
            QList<int> expected;
            for (int i = 0; i < rights.size(); ++i)
                expected << (i == k ? 1 : 0);
            QCOMPARE(got, expected);
            QCOMPARE(role.UserRole, 0);
            QCOMPARE(role.UserLan, 0);
        }
    }

    void voltageOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("order");
        QTest::newRow("numeric, not textual") << QStringList{QStringLiteral("0.4"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("110")}
                                              << QStringLiteral("0.4 6 10 110");
        QTest::newRow("not a number sorts first as 0") << QStringList{QStringLiteral("35"), QStringLiteral("кВ"), QStringLiteral("6")}
                                                       << QStringLiteral("0 6 35");
        QTest::newRow("descending input") << QStringList{QStringLiteral("1150"), QStringLiteral("750"), QStringLiteral("500"), QStringLiteral("0.4")}
                                          << QStringLiteral("0.4 500 750 1150");
    }

    void voltageOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, order);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("DELETE FROM VOLTAGE"));
        for (const QString &n : names)
            run(QStringLiteral("INSERT INTO VOLTAGE (name, description) VALUES ($1, '-')"), {n});
        CConfiguration c;
        c.loadVOLTAGE();
        QCOMPARE(keys(c.voltageList, [](const tVOLTAGE &v) { return QString::number(v.value); }).join(QLatin1Char(' ')), order);
    }

    void networksOfABoundUser_data()
    {
        QTest::addColumn<QString>("boundTo"); // empty: not bound
        QTest::addColumn<QStringList>("networks");
        QTest::newRow("all networks, by name") << QString()
                                               << QStringList{QStringLiteral("Б-сеть"), QStringLiteral("В-сеть"), QStringLiteral("Г-сеть")};
        QTest::newRow("bound to one network") << QStringLiteral("В-сеть") << QStringList{QStringLiteral("В-сеть")};
        QTest::newRow("bound to a network that is gone") << QStringLiteral("нет") << QStringList();
    }

    void networksOfABoundUser()
    {
        QFETCH(QString, boundTo);
        QFETCH(QStringList, networks);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("UPDATE STATION SET name = 'Б-сеть'"));
        run(QStringLiteral("INSERT INTO STATION (name) VALUES ('Г-сеть'), ('В-сеть')"));
        if (!boundTo.isEmpty()) {
            const QString id = TestDb::scalar(QStringLiteral("SELECT id FROM STATION WHERE name = $1"), {boundTo});
            User.UserLan = id.isEmpty() ? 9999 : id.toInt();
        }
        CConfiguration c;
        c.loadSTATION();
        QCOMPARE(keys(c.stationList, [](const tSTATION &s) { return s.name; }), networks);
        for (const tSTATION &st : c.stationList)
            QCOMPARE(QString::number(st.id), TestDb::scalar(QStringLiteral("SELECT id FROM STATION WHERE name = $1"), {st.name}));
    }

    void userTypesShareTheIdSpace()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        addOwnEquipment();
        run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                           "OVERRIDING SYSTEM VALUE VALUES (7, '0-провод', 900, 1, 1, 1, 1, 1, 1, 1), "
                           "(8, '0-трос', 901, 1, 1, 1, 1, 1, 1, 1), (9, '0-без марки', 999, 1, 1, 1, 1, 1, 1, 1)"));
        const int shipped = TestDb::scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES")).toInt();
        const int cables = TestDb::scalar(QStringLiteral("SELECT count(*) FROM TYPEWIRES t JOIN MARKWIRES m "
                                                         "ON m.mk_w_id = t.mk_w_id WHERE m.c_w_id = 4")).toInt();
        CConfiguration c;
        c.loadTYPEWIRE();
        QCOMPARE(c.typewireList.size(), shipped + 3);
        // Shipped types first, then the user's, each part by name, even
        // though the user's names sort first.
        QCOMPARE(keys(c.typewireList.mid(shipped), [](const tTYPEWIRE &t) { return QString::number(t.t_w_id); }),
                 (QStringList{QStringLiteral("1009"), QStringLiteral("1007"), QStringLiteral("1008")}));
        for (int i = 0; i < shipped; ++i)
            QVERIFY(c.typewireList[i].t_w_id < 1000);

        // A type whose mark is gone is in the full list only.
        c.loadTYPEWIRE_Only();
        QCOMPARE(c.typewireList.size(), shipped - cables + 1);
        QCOMPARE(c.typewireList.last().t_w_id, 1007);
        c.loadTROSWIRE();
        QCOMPARE(c.troswireTypeList.size(), cables + 1);
        QCOMPARE(c.troswireTypeList.last().t_w_id, 1008);
        QVERIFY(keys(c.troswireTypeList, [](const tTYPEWIRE &t) { return QString::number(t.t_w_id); })
                    .contains(QStringLiteral("900")));
    }

    // Lines need their substation and voltage class; segments need only the
    // substation of their line.
    void linesAndSegmentsOfIncompleteRows()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("INSERT INTO VOLTAGE (vlt_id, name, description) VALUES (90, '20', '-')"));
        run(QStringLiteral("INSERT INTO LINE (l_id, name, sbs_id, sbs_id_2, vlt_id) VALUES (90, 'А-проба', 2, 3, 90)"));
        run(QStringLiteral("INSERT INTO LINESEGMENT (l_s_id, name, l_id, length, p_count, t_w_id) VALUES "
                           "(90, 'А-короткий', 90, 0.3, 3, 1007), (91, 'А-длинный', 90, 150, 1, 1)"));
        CConfiguration c;
        c.loadLINE();
        QCOMPARE(c.lineList.size(), 5);
        QCOMPARE(c.lineList.first().l_id, 90);
        QCOMPARE(c.lineList.first().sbs_id_2, 0); // never read into the list
        c.loadLINESEGMENT();
        QCOMPARE(c.lineSegmentList.size(), 10);
        QCOMPARE(c.lineSegmentList[0].name, QStringLiteral("А-длинный"));
        QCOMPARE(c.lineSegmentList[0].length, 150.0);
        QCOMPARE(c.lineSegmentList[1].length, 0.3);
        QCOMPARE(c.lineSegmentList[1].p_count, 3u);
        QCOMPARE(c.lineSegmentList[1].t_w_id, 1007);

        run(QStringLiteral("DELETE FROM VOLTAGE WHERE vlt_id = 90"));
        c.loadLINE();
        QCOMPARE(c.lineList.size(), 4);
        c.loadLINESEGMENT();
        QCOMPARE(c.lineSegmentList.size(), 10);

        run(QStringLiteral("ALTER TABLE LINE DROP CONSTRAINT fk_line_substation"));
        run(QStringLiteral("DELETE FROM SUBSTATION WHERE sbs_id = 2"));
        c.loadLINESEGMENT();
        QCOMPARE(c.lineSegmentList.size(), 7); // the segments of both lines of substation 2 are gone
        QCOMPARE(c.lineSegmentList[0].name, QStringLiteral("Восточная-Завод"));
    }

    void usersWithoutRoleAreLeftOut()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("INSERT INTO Users (UserName, FirstName, Password, UserRole, UserLan) VALUES "
                           "('tech', 'Иван', 'x', 2, 1), ('gone', 'Пётр', 'x', 5, 0)"));
        run(QStringLiteral("DELETE FROM UsersRole WHERE Id = 5"));
        CConfiguration c;
        c.loadUsers();
        QCOMPARE(keys(c.usersList, [](const tUsers &u) { return u.UserName; }),
                 (QStringList{QStringLiteral("admin"), QStringLiteral("tech")}));
        QCOMPARE(c.usersList[1].FirstName, QStringLiteral("Иван"));
        QCOMPARE(c.usersList[1].UserRole, 2);
        QCOMPARE(c.usersList[1].UserLan, 1);
        QCOMPARE(c.usersList[1].RoleName, QStringLiteral("Технолог ЦУС"));
        c.loadUsersRole();
        QCOMPARE(c.rolesList.size(), 4);
    }

    void cableData_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("storedId");
        QTest::newRow("user cable 1012") << 1012 << 2 << 12;
        QTest::newRow("shipped cable 12") << 12 << 1 << 12;
    }

    void cableData()
    {
        QFETCH(int, id);
        QFETCH(int, rows);
        QFETCH(int, storedId);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        run(QStringLiteral("DELETE FROM TROSWIRE WHERE t_w_id = 12"));
        run(QStringLiteral("INSERT INTO TROSWIRE (id, t_w_id, I, X, R, R1, R2) VALUES (900, 12, '20;40', '0.1;0.2', '1;2', 0, 0)"));
        run(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) VALUES (12, '20;40', '0.5;0.6', '3;4'), "
                           "(12, '60', '0.7', '5'), (13, '1', '1', '1')"));
        CRecordingUi ui;
        CConfiguration c;
        QCOMPARE(c.loadTROSWIRE_Info(id), rows);
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(c.troswireList.size(), rows);
        for (const tTROSWIRE &t : c.troswireList)
            QCOMPARE(t.t_w_id, storedId);
        QCOMPARE(c.troswireList.first().I, QStringLiteral("20;40"));
        QCOMPARE(c.troswireList.first().X, id >= 1000 ? QStringLiteral("0.5;0.6") : QStringLiteral("0.1;0.2"));
        QCOMPARE(c.troswireList.first().R, id >= 1000 ? QStringLiteral("3;4") : QStringLiteral("1;2"));
    }

    // No rows and no such type: nothing to ask for.
    void cableWithoutTypeAsksNothing()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        addOwnEquipment();
        CRecordingUi ui;
        CConfiguration c;
        QCOMPARE(c.loadTROSWIRE_Info(900), 1); // not empty before
        QCOMPARE(c.loadTROSWIRE_Info(999), 0);
        QCOMPARE(c.loadTROSWIRE_Info(1999), 0);
        QVERIFY(c.troswireList.isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // A cable taken over without its data: the dialog asks for the reactance
    // at 200 A, refuses an empty field, stores the table, and the next load
    // finds it.
    void cableWithoutDataAsksForIt_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<double>("section");
        QTest::addColumn<bool>("stored");
        QTest::newRow("shipped cable") << false << 50.0 << true;
        QTest::newRow("user cable") << true << 50.0 << true;
        QTest::newRow("section without a table") << true << 40.0 << false;
    }

    void cableWithoutDataAsksForIt()
    {
        QFETCH(bool, user);
        QFETCH(double, section);
        QFETCH(bool, stored);
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        int id;
        if (user) {
            run(QStringLiteral("INSERT INTO TYPEWIRES_USER (t_w_id, name, mk_w_id, SAl, Sst, mAl, mst, dpr, r20, b) "
                               "OVERRIDING SYSTEM VALUE VALUES (5, 'ТК-старый', 901, 0, $1, 0, 400, 0.9, 2.9, 3)"),
                {QString::number(section)});
            id = 1005;
        } else {
            addOwnEquipment();
            id = 900;
            run(QStringLiteral("UPDATE TYPEWIRES SET name = 'ТК-старый', Sst = $1 WHERE t_w_id = 900"),
                {QString::number(section)});
            run(QStringLiteral("DELETE FROM TROSWIRE WHERE t_w_id = 900"));
        }
        CRecordingUi ui;
        QString shownName;
        ui.answerExec([&](QDialog *d) {
            shownName = d->findChild<QLabel *>(QStringLiteral("Name"))->text();
            auto *ok = d->findChild<QPushButton *>(QStringLiteral("OkButton"));
            ok->click(); // empty field: refused, the dialog stays
            if (d->result() != 0)
                return -1;
            auto *X200 = d->findChild<QLineEdit *>(QStringLiteral("X200"));
            X200->setText(QStringLiteral(",")); // a lone separator is no number: refused too
            ok->click();
            if (d->result() != 0)
                return -1;
            X200->setText(QStringLiteral("0,5"));
            ok->click();
            return d->result();
        });
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Внутреннее индуктивное сопротивление при токе 200 А, Ом/км\" должно быть "
                                    "число"));
        if (!stored) // the curves do not reach a 40 mm² cable: told why, nothing stored
            ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"),
                         QStringLiteral("Ошибка расчёта пропорционального значения X.35"));
        CConfiguration c;
        QCOMPARE(c.loadTROSWIRE_Info(id), 0);
        QVERIFY(c.troswireList.isEmpty()); // the new rows are seen at the next load
        KALIMAR_VERIFY_UI(ui);
        QCOMPARE(ui.calls.first().kind, QStringLiteral("exec"));
        QCOMPARE(ui.calls.first().text, QStringLiteral("Добавить тип троса"));
        QCOMPARE(shownName, QStringLiteral("ТК-старый"));

        if (!stored) { // nothing to store: asked again next time
            ui.answerExec([](QDialog *d) {
                d->reject();
                return d->result();
            });
            QCOMPARE(c.loadTROSWIRE_Info(id), 0);
            KALIMAR_VERIFY_UI(ui);
            return;
        }
        QCOMPARE(c.loadTROSWIRE_Info(id), 1);
        KALIMAR_VERIFY_UI(ui);
        const tTROSWIRE t = c.troswireList.first();
        QCOMPARE(t.t_w_id, user ? 5 : id);
        QCOMPARE(t.I, QStringLiteral("20;40;60;80;100;120;140;160;180;200"));
        QCOMPARE(t.X.split(QLatin1Char(';')).size(), 10);
        QCOMPARE(t.R.split(QLatin1Char(';')).size(), 10);
        QVERIFY(t.X.endsWith(QStringLiteral(";0.5"))); // the typed reactance at 200 A
        QVERIFY(t.R.startsWith(QStringLiteral("2.9;"))); // r20 at the first point
    }

    // Whatever the database does, a loader leaves an empty list and nothing
    // else happens.
    void failuresLeaveEmptyLists()
    {
        auto db = built();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        CRecordingUi ui;
        CConfiguration c;
        addOwnEquipment();
        loadAll(c);
        const int cable = 900;
        QCOMPARE(c.loadTROSWIRE_Info(cable), 1);
        QVERIFY(totalRows(c) > 100);

        DataBase.Close(); // the connection is lost
        loadAll(c);
        QCOMPARE(c.loadTROSWIRE_Info(cable), -1);
        QCOMPARE(c.loadTROSWIRE_Info(1001), -1);
        QCOMPARE(totalRows(c), 0);
        KALIMAR_VERIFY_UI(ui);

        // A query the server refuses.
        QString err;
        QCOMPARE(DataBase.Open(TestDb::host(), db->name(), TestDb::user(), QString(), TestDb::port(), err), 0);
        run(QStringLiteral("DROP TABLE opory"));
        c.loadOpory();
        QVERIFY(c.oporyList.isEmpty());

        // Cable data that cannot be read is no missing data: nothing is asked.
        run(QStringLiteral("ALTER TABLE TROSWIRE RENAME TO troswire_away"));
        QCOMPARE(c.loadTROSWIRE_Info(cable), -1);
        QVERIFY(ui.calls.isEmpty());
        run(QStringLiteral("ALTER TABLE troswire_away RENAME TO TROSWIRE"));

        // The data of a cable is missing and cannot be stored: the refused
        // insert is reported with the server's message and the dialog stays
        // open.
        run(QStringLiteral("DELETE FROM TROSWIRE WHERE t_w_id = $1"), {QString::number(cable)});
        run(QStringLiteral("ALTER TABLE TROSWIRE ADD CONSTRAINT refused CHECK (false) NOT VALID"));
        ui.setLenient(QMessageBox::Ok);
        ui.answerExec([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0.5"));
            d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
            const int stillOpen = d->result() == 0 ? 1 : 0;
            d->reject();
            return stillOpen;
        });
        run(QStringLiteral("UPDATE TYPEWIRES SET Sst = 50 WHERE t_w_id = $1"), {QString::number(cable)});
        QCOMPARE(c.loadTROSWIRE_Info(cable), 0);
        QCOMPARE(ui.calls.size(), 2);
        QCOMPARE(ui.calls[1].kind, QStringLiteral("critical"));
        QCOMPARE(ui.calls[1].title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.calls[1].text.contains(QStringLiteral("troswire")), qPrintable(ui.calls[1].text));
        QVERIFY(ui.clean());
    }
};

QTEST_MAIN(TestReferenceCache)
#include "test_referencecache.moc"
