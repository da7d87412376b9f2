#include "database/cconfiguration.h"
#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"
#include "shell/textutil.h"
#include "task/cnewtask.h"
#include "tests/support/recordingui.h"
#include "tests/support/standincalls.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtTest>

#include <functional>
#include <memory>


// "temporary.xml": what the main window writes of the screen on closing and
// puts back after the next login. The pages of the line, the schemes and the
// parameters are thin stand-ins here: the tests look at what the restore
// hands to them.
class TestTemporaryData : public QObject
{
    Q_OBJECT

private:
    TempSettingsDir settingsDir;

    static tSCHEME scheme(int id, const QString &code, const QString &description, int type)
    {
        tSCHEME s;
        s.scheme_id = id;
        s.name = code;
        s.description = description;
        s.t_sc_id = type;
        return s;
    }

    static tTYPE_SCHEME schemeType(int id, const QString &name)
    {
        tTYPE_SCHEME t;
        t.t_sc_id = id;
        t.name = name;
        return t;
    }

    static tSublineTableWidgetData segment(int lsId, int twId, double T, double v, double ang, double lgu, double bg,
                                           double gamma)
    {
        tSublineTableWidgetData row;
        row.l_s_id = lsId;
        row.l_id = 7;
        row.t_w_id = twId;
        row.ulin.T = T;
        row.ulin.Vv = v;
        row.ulin.Ang = ang;
        row.ulin.Lgu = lgu;
        row.ulin.bg = bg;
        row.ulin.gamma = gamma;
        return row;
    }

    static txUdDataTableWidgetData xudRow(double xud)
    {
        txUdDataTableWidgetData row;
        row.xud = xud;
        return row;
    }

    // What the scheme page lists after the line is chosen: the two types
    // and, of the direct-current type, its two pseudo-schemes first.
    static void listSchemes(MainWindow &w)
    {
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        page->listTypeScheme = {schemeType(1, QStringLiteral("Переменный ток")),
                                schemeType(2, QStringLiteral("Постоянный ток"))};
        page->listScheme = {scheme(30, QStringLiteral("cAuto_DC"), QStringLiteral("Автоматический выбор"), 2),
                            scheme(31, QStringLiteral("cCombo_DC"), QStringLiteral("Комбинированная"), 2),
                            scheme(3, QStringLiteral("cF_F10"), QStringLiteral("Фаза-фаза 1ВУ"), 2),
                            scheme(4, QStringLiteral("cF_2F10"), QStringLiteral("Фаза-2фазы 1ВУ"), 2),
                            scheme(5, QStringLiteral("cF_Z10"), QStringLiteral("Фаза-земля 1ВУ"), 2)};
    }

    // A line of two segments with a combined direct-current melting.
    static void fillScreen(MainWindow &w)
    {
        w.newTask->listSubline = {segment(101, 12, -5, 1.5, 45, 2.25, 1, 0.9),
                                  segment(102, 1003, 0.1, 10, 90, 12.3456789, 0.5, 0.917)};
        w.settingsTabPage->listXud = {xudRow(0.41234567), xudRow(0.4)};
        CsettingsTabPage *p = w.settingsTabPage;
        const QList<QPair<const char *, const char *>> texts = {
            {"currentUPGTextBox", "450"}, {"xSys1TextBox", "1,5"},   {"Xras1TextBox", "2.25"},
            {"Rras1TextBox", ""},         {"xSys2TextBox", "3"},     {"Xras2TextBox", "0,125"},
            {"Rras2TextBox", "7"},        {"rSys1TextBox", "0.5"},   {"rSys2TextBox", "0,75"},
            {"rZaz1TextBox", "1"},        {"rZaz2TextBox", "2"},     {"rUdTextBox", "0,01"},
            {"uLin1TextBox", "10,5"},     {"uLin2TextBox", "6"},     {"xReak1TextBox", "0"},
            {"xReak2TextBox", "12"},      {"currentSetFusionTextBox", "120"},
            {"L_TextBox", "250"},         {"S_TextBox", "3,5"}};
        for (const auto &t : texts)
            p->SetTextBox_Text(QLatin1String(t.first), QString::fromUtf8(t.second));
        p->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        w.schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), true);
        listSchemes(w);
        w.schemeSlipTabPage->listScheme[2].checked1 = 1;
        w.schemeSlipTabPage->listScheme[3].checked2 = 1;
        w.raschet.NameScheme = QStringLiteral("cCombo_DC");
        w.raschet.Opora.id = 0;
        w.raschet.Opora.ab = 10.5;
        w.raschet.Opora.bc = 5.39;
        w.raschet.Opora.ca = 8.6;
        w.raschet.Uclass1 = 3;
        w.raschet.Trans1.id = 5;
        w.raschet.Uclass2 = -1;
        w.raschet.Trans2.id = -1;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A file with only the "Data" element given and the scheme elements.
    static QByteArray file(const QString &data, const QString &rest = QString())
    {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>%1<Data>%2</Data>%3</NewDataSet>\n")
            .arg(QString(), data, rest)
            .toUtf8();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
    }

    void writesTheScreenInTheFileOrder()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        fillScreen(w);
        w.saveTemporaryData();

        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<NewDataSet>\n"
            "    <l_segment>\n"
            "        <t_w_id>12</t_w_id>\n"
            "        <l_s_id>101</l_s_id>\n"
            "        <v>1.5</v>\n"
            "        <Ang>45</Ang>\n"
            "        <Lgu>2.25</Lgu>\n"
            "        <bg>1</bg>\n"
            "        <gamma>0.9</gamma>\n"
            "        <Tv>-5</Tv>\n"
            "    </l_segment>\n"
            "    <l_segment>\n"
            "        <t_w_id>1003</t_w_id>\n"
            "        <l_s_id>102</l_s_id>\n"
            "        <v>10</v>\n"
            "        <Ang>90</Ang>\n"
            "        <Lgu>12.3457</Lgu>\n"
            "        <bg>0.5</bg>\n"
            "        <gamma>0.917</gamma>\n"
            "        <Tv>0.1</Tv>\n"
            "    </l_segment>\n"
            "    <Xyd>\n"
            "        <t_w_id>12</t_w_id>\n"
            "        <Xud>0.412346</Xud>\n"
            "    </Xyd>\n"
            "    <Xyd>\n"
            "        <t_w_id>1003</t_w_id>\n"
            "        <Xud>0.4</Xud>\n"
            "    </Xyd>\n"
            "    <Data>\n"
            "        <NameScheme>cCombo_DC</NameScheme>\n"
            "        <SelectedLineId>7</SelectedLineId>\n"
            "        <currentUPGTextBox>450</currentUPGTextBox>\n"
            "        <UPGCheckBox>1</UPGCheckBox>\n"
            "        <xSys1TextBox>1.5</xSys1TextBox>\n"
            "        <Xras1TextBox>2.25</Xras1TextBox>\n"
            "        <Rras1TextBox></Rras1TextBox>\n"
            "        <xSys2TextBox>3</xSys2TextBox>\n"
            "        <Xras2TextBox>0.125</Xras2TextBox>\n"
            "        <Rras2TextBox>7</Rras2TextBox>\n"
            "        <rSys1TextBox>0.5</rSys1TextBox>\n"
            "        <rSys2TextBox>0.75</rSys2TextBox>\n"
            "        <rZaz1TextBox>1</rZaz1TextBox>\n"
            "        <rZaz2TextBox>2</rZaz2TextBox>\n"
            "        <rUdTextBox>0.01</rUdTextBox>\n"
            "        <uLin1TextBox>10.5</uLin1TextBox>\n"
            "        <uLin2TextBox>6</uLin2TextBox>\n"
            "        <xReak1TextBox>0</xReak1TextBox>\n"
            "        <xReak2TextBox>12</xReak2TextBox>\n"
            "        <currentSetFusionTextBox>120</currentSetFusionTextBox>\n"
            "        <TYPE_Opory>0</TYPE_Opory>\n"
            "        <Opora_AB>10.5</Opora_AB>\n"
            "        <Opora_BC>5.39</Opora_BC>\n"
            "        <Opora_CA>8.6</Opora_CA>\n"
            "        <CalcWightLoadCheckBox>1</CalcWightLoadCheckBox>\n"
            "        <L_proleta>250</L_proleta>\n"
            "        <S_provesa>3.5</S_provesa>\n"
            "        <Uclass1>3</Uclass1>\n"
            "        <Trans1_id>5</Trans1_id>\n"
            "        <Uclass2>-1</Uclass2>\n"
            "        <Trans2_id>-1</Trans2_id>\n"
            "    </Data>\n"
            "    <Scheme>\n"
            "        <SchemeId>3</SchemeId>\n"
            "        <TypeSchemeId>2</TypeSchemeId>\n"
            "    </Scheme>\n"
            "    <Scheme>\n"
            "        <SchemeId>4</SchemeId>\n"
            "        <TypeSchemeId>2</TypeSchemeId>\n"
            "    </Scheme>\n"
            "</NewDataSet>\n";
        QCOMPARE(QString::fromUtf8(readFile(dir.file(QStringLiteral("temporary.xml")))), QString::fromUtf8(expected));
        KALIMAR_VERIFY_UI(ui);
    }

    // Closing with saveOnExit 0 keeps the screen; the next start puts it back.
    void closeAndRestoreRoundTrip()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.configuration->saveOnExit = 0;
            QCloseEvent close;
            QCoreApplication::sendEvent(&w, &close);
        }
        QVERIFY(QFile::exists(dir.file(QStringLiteral("temporary.xml"))));

        MainWindow w;
        w.clearAllForm();
        listSchemes(w);
        w.settingsTabPage->listXud = {xudRow(0), xudRow(0), xudRow(0.3)};
        QVERIFY(w.loadTemporaryData());

        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QCOMPARE(w.substationLineForm->currentLineId, 7);
        // Weather and ice wait, as written, for the table of the chosen line.
        QCOMPARE(w.newTask->listEditMain.size(), 2);
        const tEditMain &second = w.newTask->listEditMain.at(1);
        QCOMPARE(second.flag, 0);
        QCOMPARE(second.l_s_id, 102);
        QCOMPARE(second.T, QStringLiteral("0.1"));
        QCOMPARE(second.Vv, QStringLiteral("10"));
        QCOMPARE(second.Ang, QStringLiteral("90"));
        QCOMPARE(second.Lgu, QStringLiteral("12.3457"));
        QCOMPARE(second.bg, QStringLiteral("0.5"));
        QCOMPARE(second.gamma, QStringLiteral("0.917"));
        QCOMPARE(w.newTask->listEditMain.at(0).T, QStringLiteral("-5"));

        // The pair of the combined melting with its own ids and the caption.
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        QCOMPARE(page->typeSchemeIndex, 1);
        QCOMPARE(page->schemeIndex, 1);
        QCOMPARE(page->listScheme.at(2).checked1, 1);
        QCOMPARE(page->listScheme.at(3).checked2, 1);
        QCOMPARE(page->listScheme.at(3).checked1, 0);
        QCOMPARE(page->listScheme.at(4).checked1 + page->listScheme.at(4).checked2, 0);
        QCOMPARE(w.raschet.scheme1.scheme_id, 3);
        QCOMPARE(w.raschet.scheme1.name, QStringLiteral("cF_F10"));
        QCOMPARE(w.raschet.scheme2.scheme_id, 4);
        QCOMPARE(w.raschet.scheme2.description, QStringLiteral("Фаза-2фазы 1ВУ"));
        QCOMPARE(w.settingsTabPage->schemeCaption, QStringLiteral("Комбинированная плавка  Фаза-фаза 1ВУ + Фаза-2фазы 1ВУ"));
        QVERIFY(page->GetChecked(QStringLiteral("UPGCheckBox")));

        // No tower type: the distances of the file and the hand-typed entry.
        QCOMPARE(w.raschet.Opora.id, 0);
        QCOMPARE(w.raschet.Opora.ab, 10.5);
        QCOMPARE(w.raschet.Opora.bc, 5.39);
        QCOMPARE(page->oporaIndex, 0);
        QCOMPARE(w.raschet.Uclass1, 3);
        QCOMPARE(w.raschet.Trans1.id, 5);
        QCOMPARE(w.raschet.Uclass2, -1);
        QCOMPARE(w.raschet.Trans2.id, -1);

        CsettingsTabPage *p = w.settingsTabPage;
        const QList<QPair<const char *, const char *>> fields = {
            {"currentUPGTextBox", "450"}, {"xSys1TextBox", "1.5"},   {"Xras1TextBox", "2.25"},
            {"Rras1TextBox", "0"},        {"xSys2TextBox", "3"},     {"Xras2TextBox", "0.125"},
            {"Rras2TextBox", "7"},        {"rSys1TextBox", "0.5"},   {"rSys2TextBox", "0.75"},
            {"rZaz1TextBox", "1"},        {"rZaz2TextBox", "2"},     {"rUdTextBox", "0.01"},
            {"uLin1TextBox", "10.5"},     {"uLin2TextBox", "6"},     {"xReak1TextBox", "0"},
            {"xReak2TextBox", "12"},      {"currentSetFusionTextBox", "120"},
            {"L_TextBox", "250"},         {"S_TextBox", "3.5"}};
        for (const auto &f : fields)
            QCOMPARE(p->GetTextBox_Text(QLatin1String(f.first)), QString::fromUtf8(f.second));
        QVERIFY(p->GetChecked(QStringLiteral("currentSetCheckBox")));
        QVERIFY(p->GetChecked(QStringLiteral("CalcWightLoadCheckBox")));

        // X_уд by row; the third row had no value in the file and keeps its own.
        QCOMPARE(p->listXud.at(0).xud, 0.412346);
        QCOMPARE(p->listXud.at(1).xud, 0.4);
        QCOMPARE(p->listXud.at(2).xud, 0.3);

        // The file stays until the next close.
        QVERIFY(QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
        KALIMAR_VERIFY_UI(ui);
    }

    void givenCurrentAndEmptyFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("120") << "120" << true << "120";
        QTest::newRow("decimal comma") << "1,5" << true << "1.5";
        QTest::newRow("zero") << "0" << false << "0";
        QTest::newRow("empty") << "" << false << "0";
        QTest::newRow("not a number") << "abc" << false << "0";
        QTest::newRow("infinite") << "1e999" << false << "0";
    }

    void givenCurrentAndEmptyFields()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ticked);
        QFETCH(QString, shown);
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.settingsTabPage->SetTextBox_Text(QStringLiteral("currentSetFusionTextBox"), typed);
            w.settingsTabPage->SetTextBox_Text(QStringLiteral("rUdTextBox"), typed);
            w.saveTemporaryData();
        }
        MainWindow next;
        next.settingsTabPage->SetChecked(QStringLiteral("currentSetCheckBox"), !ticked);
        QVERIFY(next.loadTemporaryData());
        QCOMPARE(next.settingsTabPage->GetChecked(QStringLiteral("currentSetCheckBox")), ticked);
        QCOMPARE(next.settingsTabPage->GetTextBox_Text(QStringLiteral("currentSetFusionTextBox")), shown);
        QCOMPARE(next.settingsTabPage->GetTextBox_Text(QStringLiteral("rUdTextBox")), shown);
        KALIMAR_VERIFY_UI(ui);
    }

    // The automatic choice keeps the ticked schemes and selects its own entry.
    void automaticChoiceRoundTrip()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.raschet.NameScheme = QStringLiteral("cAuto_DC");
            for (tSCHEME &s : w.schemeSlipTabPage->listScheme)
                s.checked1 = s.checked2 = 0;
            w.schemeSlipTabPage->listScheme[2].checked1 = 1;
            w.schemeSlipTabPage->listScheme[4].checked1 = 1;
            w.schemeSlipTabPage->listScheme[3].checked2 = 1; // not part of the automatic choice
            w.saveTemporaryData();
        }
        const QByteArray text = readFile(dir.file(QStringLiteral("temporary.xml")));
        QCOMPARE(text.count("<Scheme>"), 2);
        QVERIFY(text.contains("<Scheme>\n        <SchemeId>3</SchemeId>\n        <TypeSchemeId>2</TypeSchemeId>\n"
                              "    </Scheme>\n    <Scheme>\n        <SchemeId>5</SchemeId>"));

        MainWindow w;
        listSchemes(w);
        QVERIFY(w.loadTemporaryData());
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        QCOMPARE(page->typeSchemeIndex, 1);
        QCOMPARE(page->schemeIndex, 0);
        QList<int> ticked;
        for (const tSCHEME &s : page->listScheme)
            if (s.checked1)
                ticked << s.scheme_id;
        QCOMPARE(ticked, QList<int>({3, 5}));
        QCOMPARE(w.raschet.scheme1.scheme_id, -1);
        QCOMPARE(w.settingsTabPage->schemeCaption, QString());
        KALIMAR_VERIFY_UI(ui);
    }

    // One scheme: its id as the parameter page keeps it, selected again by id.
    void singleSchemeRoundTrip()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.raschet.NameScheme = QStringLiteral("cF_Z10");
            w.settingsTabPage->schemeId = 5;
            w.saveTemporaryData();
        }
        const QByteArray text = readFile(dir.file(QStringLiteral("temporary.xml")));
        QVERIFY(text.endsWith("    <Scheme>\n        <SchemeId>5</SchemeId>\n    </Scheme>\n</NewDataSet>\n"));

        MainWindow w;
        listSchemes(w);
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cF_Z10"));
        QCOMPARE(w.schemeSlipTabPage->schemeIndex, 4);
        QCOMPARE(w.schemeSlipTabPage->typeSchemeIndex, 1);
        for (const tSCHEME &s : w.schemeSlipTabPage->listScheme)
            QCOMPARE(s.checked1 + s.checked2, 0);
        KALIMAR_VERIFY_UI(ui);
    }

    // The alternating-current pair stays on the type's first entry.
    void combinedAlternatingCurrentSelectsFirstEntry()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        writeFile(dir.file(QStringLiteral("temporary.xml")),
                  file(QStringLiteral("<NameScheme>cCombo_AC</NameScheme>"),
                       QStringLiteral("<Scheme><SchemeId>40</SchemeId><TypeSchemeId>1</TypeSchemeId></Scheme>"
                                      "<Scheme><SchemeId>41</SchemeId><TypeSchemeId>1</TypeSchemeId></Scheme>")));
        MainWindow w;
        listSchemes(w);
        w.schemeSlipTabPage->listScheme = {scheme(42, QStringLiteral("cCombo_AC"), QStringLiteral("Комбинированная"), 1),
                                           scheme(40, QStringLiteral("c3FKz"), QStringLiteral("Трехфазное КЗ"), 1),
                                           scheme(41, QStringLiteral("c2FKz"), QStringLiteral("Двухфазное КЗ"), 1)};
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.schemeSlipTabPage->typeSchemeIndex, 0);
        QCOMPARE(w.schemeSlipTabPage->schemeIndex, 0);
        QCOMPARE(w.settingsTabPage->schemeCaption, QStringLiteral("Комбинированная плавка  Трехфазное КЗ + Двухфазное КЗ"));
        QCOMPARE(w.raschet.scheme1.scheme_id, 40);
        QCOMPARE(w.raschet.scheme2.scheme_id, 41);
        KALIMAR_VERIFY_UI(ui);
    }

    // The line, the tower and the transformers are looked up in the database.
    void lineTowerAndTransformersFromTheDatabase()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral(
            "DELETE FROM opory;"
            "INSERT INTO opory (id, name, us_id, cep, ab, bc, ca, a0, b0, c0, hab, hac) VALUES "
            "(901, 'П110-1', 4, 1, 4.2, 4.3, 8.5, 1.1, 1.2, 1.3, 19.5, 22.5),"
            "(900, 'П220-2', 5, 2, 6.5, 6.6, 13.1, 2.1, 2.2, 2.3, 25, 27.5);"
            "DELETE FROM transformator WHERE id IN (950, 951);"
            "INSERT INTO transformator (id, name, snom, uvn, usvn, usn, ussn, unn, usnn, krpn_minus, krpn_plus, drpn, "
            "ukz_vn, ukz_sn, ukz_nn, pkz, pxx, ixx) VALUES "
            "(950, 'ТДТН-40000/110', 40, 115, 0, 38.5, 0, 11, 0, 9, 9, 1.78, 10.5, 17.5, 6.5, 200, 39, 0.6)")));
        TempWorkDir dir;
        CRecordingUi ui;
        const QString data = QStringLiteral(
            "<NameScheme>cF_F10</NameScheme><SelectedLineId>%1</SelectedLineId>"
            "<TYPE_Opory>%2</TYPE_Opory><Opora_AB>7</Opora_AB><Opora_BC>7.5</Opora_BC><Opora_CA>14</Opora_CA>"
            "<Uclass1>4</Uclass1><Trans1_id>950</Trans1_id><Uclass2>4</Uclass2><Trans2_id>951</Trans2_id>");

        {
            writeFile(dir.file(QStringLiteral("temporary.xml")), file(data.arg(4).arg(900)));
            MainWindow w;
            w.configuration->loadOpory();
            QVERIFY(w.loadTemporaryData());
            QCOMPARE(w.substationLineForm->currentSubstationId, 3);
            QCOMPARE(w.substationLineForm->currentLineId, 4);
            const tTYPE_Opory &o = w.raschet.Opora;
            QCOMPARE(o.id, 900);
            QCOMPARE(o.name, QStringLiteral("П220-2"));
            QCOMPARE(o.us_id, 5);
            QCOMPARE(o.cep, 2.0);
            QCOMPARE(QList<double>({o.ab, o.bc, o.ca, o.a0, o.b0, o.c0, o.hab, o.hac}),
                     QList<double>({6.5, 6.6, 13.1, 2.1, 2.2, 2.3, 25, 27.5}));
            // Second in the tower list (ordered by voltage class), after the
            // hand-typed entry.
            QCOMPARE(w.schemeSlipTabPage->oporaIndex, 2);
            QCOMPARE(w.raschet.Trans1.id, 950);
            QCOMPARE(w.raschet.Trans1.name, QStringLiteral("ТДТН-40000/110"));
            QCOMPARE(w.raschet.Trans1.snom, 40.0);
            QCOMPARE(w.raschet.Trans1.krpn_plus, 9);
            QCOMPARE(w.raschet.Trans1.ixx, 0.6);
            // A transformer that has gone keeps its id and nothing else.
            QCOMPARE(w.raschet.Trans2.id, 951);
            QCOMPARE(w.raschet.Trans2.name, QString());
            QCOMPARE(w.raschet.Trans2.snom, 0.0);
            QCOMPARE(w.raschet.Uclass2, 4);
        }
        {
            // The tower exists but the chooser does not list it: the
            // selection stays.
            MainWindow w;
            QVERIFY(w.loadTemporaryData());
            QCOMPARE(w.raschet.Opora.id, 900);
            QCOMPARE(w.schemeSlipTabPage->oporaIndex, -1);
        }
        {
            // A line and a tower that have gone.
            writeFile(dir.file(QStringLiteral("temporary.xml")), file(data.arg(999).arg(77)));
            MainWindow w;
            w.configuration->loadOpory();
            QVERIFY(w.loadTemporaryData());
            QCOMPARE(w.substationLineForm->currentSubstationId, 0);
            QCOMPARE(w.substationLineForm->currentLineId, 999);
            QCOMPARE(w.raschet.Opora.id, 0);
            QCOMPARE(w.raschet.Opora.ab, 7.0);
            QCOMPARE(w.raschet.Opora.bc, 7.5);
            QCOMPARE(w.raschet.Opora.ca, 14.0);
            QCOMPARE(w.schemeSlipTabPage->oporaIndex, 0);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // The restore's steps in their order: page 1 takes over the line after the
    // line, the weather, the scheme code, the transformers and the boxes are
    // set; the combined pair and its caption come before page 3 reloads; the
    // tower, then the fields, then the X_уд rows, and the totals last.
    void restoreCallsThePagesInOrder()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.saveTemporaryData();
        }
        MainWindow w;
        listSchemes(w);
        w.settingsTabPage->listXud = {xudRow(0), xudRow(0)};
        CsettingsTabPage *p = w.settingsTabPage;
        StandInCalls record([&w, p](const QString &call) {
            if (call == QLatin1String("CNewTask::updateChange"))
                return QStringLiteral("|line=%1|records=%2|scheme=%3|upg=%4|given=%5 %6|trans=%7 %8")
                    .arg(w.substationLineForm->currentLineId)
                    .arg(w.newTask->listEditMain.size())
                    .arg(w.raschet.NameScheme)
                    .arg(int(w.schemeSlipTabPage->GetChecked(QStringLiteral("UPGCheckBox"))))
                    .arg(int(p->GetChecked(QStringLiteral("currentSetCheckBox"))))
                    .arg(p->GetTextBox_Text(QStringLiteral("currentSetFusionTextBox")))
                    .arg(w.raschet.Trans1.id)
                    .arg(w.raschet.Uclass1);
            if (call == QLatin1String("CsettingsTabPage::updateChange"))
                return QStringLiteral("|caption=%1|pair=%2 %3|xSys1=%4")
                    .arg(p->schemeCaption)
                    .arg(w.raschet.scheme1.scheme_id)
                    .arg(w.raschet.scheme2.scheme_id)
                    .arg(p->GetTextBox_Text(QStringLiteral("xSys1TextBox")));
            if (call.startsWith(QLatin1String("CsettingsTabPage::Set_xud")))
                return QStringLiteral("|Xud=%1|xSys1=%2|S=%3|load=%4")
                    .arg(Text::num(w.raschet.Xud), p->GetTextBox_Text(QStringLiteral("xSys1TextBox")),
                         p->GetTextBox_Text(QStringLiteral("S_TextBox")))
                    .arg(int(p->GetChecked(QStringLiteral("CalcWightLoadCheckBox"))));
            if (call == QLatin1String("CNewTask::setFullLenghtLineAndKalimar"))
                return QStringLiteral("|xud=%1 %2").arg(Text::num(p->listXud.at(0).xud), Text::num(p->listXud.at(1).xud));
            return QString();
        });
        QVERIFY(w.loadTemporaryData());

        const QString caption = QStringLiteral("Комбинированная плавка  Фаза-фаза 1ВУ + ");
        QCOMPARE(record.calls,
                 QStringList({QStringLiteral("CNewTask::updateChange|line=7|records=2|scheme=cCombo_DC|upg=1|given=1 "
                                             "120|trans=5 3"),
                              QStringLiteral("CschemeSlipTabPage::SetTypeSchemeComboBox_Index(1)"),
                              QStringLiteral("CschemeSlipTabPage::SetSchemeComboBox_Index(1)"),
                              QStringLiteral("CsettingsTabPage::updateChange|caption=") + caption
                                  + QStringLiteral("|pair=3 -1|xSys1="),
                              QStringLiteral("CsettingsTabPage::SetSwitchTextBox(cCombo_DC, 0)"),
                              QStringLiteral("CsettingsTabPage::updateChange|caption=") + caption
                                  + QStringLiteral("Фаза-2фазы 1ВУ|pair=3 4|xSys1="),
                              QStringLiteral("CsettingsTabPage::SetSwitchTextBox(cCombo_DC, 0)"),
                              QStringLiteral("CschemeSlipTabPage::SetOporaComboBox_Index(0)"),
                              QStringLiteral("CsettingsTabPage::Set_xud(0)|Xud=0.412346|xSys1=1.5|S=3.5|load=1"),
                              QStringLiteral("CsettingsTabPage::Set_xud(1)|Xud=0.4|xSys1=1.5|S=3.5|load=1"),
                              QStringLiteral("CNewTask::setFullLenghtLineAndKalimar|xud=0.412346 0.4")}));
        KALIMAR_VERIFY_UI(ui);
    }

    // The automatic choice and a single scheme take their own road through
    // page 2 and leave page 3 to the scheme chooser.
    void restoreCallsByScheme_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("automatic choice")
            << "cAuto_DC"
            << QStringList({"CNewTask::updateChange", "CschemeSlipTabPage::SetTypeSchemeComboBox_Index(1)",
                            "CschemeSlipTabPage::SetSchemeComboBox_Index(0)",
                            "CschemeSlipTabPage::SetOporaComboBox_Index(0)", "CsettingsTabPage::Set_xud(0)",
                            "CsettingsTabPage::Set_xud(1)", "CNewTask::setFullLenghtLineAndKalimar"});
        QTest::newRow("single scheme")
            << "cF_Z10"
            << QStringList({"CNewTask::updateChange", "CschemeSlipTabPage::SetScheme(5)",
                            "CschemeSlipTabPage::SetOporaComboBox_Index(0)", "CsettingsTabPage::Set_xud(0)",
                            "CsettingsTabPage::Set_xud(1)", "CNewTask::setFullLenghtLineAndKalimar"});
    }

    void restoreCallsByScheme()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, calls);
        TempWorkDir dir;
        CRecordingUi ui;
        {
            MainWindow w;
            fillScreen(w);
            w.raschet.NameScheme = code;
            w.settingsTabPage->schemeId = 5;
            w.saveTemporaryData();
        }
        MainWindow w;
        listSchemes(w);
        StandInCalls record([](const QString &) { return QString(); });
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(record.names(), calls);
        KALIMAR_VERIFY_UI(ui);
    }

    // Every element missing: texts empty, numbers 0, the fields "0".
    void missingElementsReadAsZero()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        writeFile(dir.file(QStringLiteral("temporary.xml")), "<?xml version=\"1.0\"?>\n<NewDataSet/>\n");
        MainWindow w;
        w.raschet.NameScheme = QStringLiteral("cF_F10");
        w.substationLineForm->currentLineId = 9;
        w.settingsTabPage->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QString());
        QCOMPARE(w.substationLineForm->currentLineId, 0);
        QCOMPARE(w.raschet.Uclass1, 0);
        QCOMPARE(w.raschet.Trans1.id, 0);
        QCOMPARE(w.raschet.Opora.ab, 0.0);
        QVERIFY(w.newTask->listEditMain.isEmpty());
        for (const char *name : {"xSys1TextBox", "currentUPGTextBox", "L_TextBox", "S_TextBox", "currentSetFusionTextBox"})
            QCOMPARE(w.settingsTabPage->GetTextBox_Text(QLatin1String(name)), QStringLiteral("0"));
        QVERIFY(!w.settingsTabPage->GetChecked(QStringLiteral("CalcWightLoadCheckBox")));
        QVERIFY(!w.settingsTabPage->GetChecked(QStringLiteral("currentSetCheckBox")));
        KALIMAR_VERIFY_UI(ui);
    }

    void malformedFileRestoresNothingAndStays()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        const QByteArray broken = "<?xml version=\"1.0\"?>\n<NewDataSet><Data><NameScheme>cF_F10</NameScheme>";
        writeFile(dir.file(QStringLiteral("temporary.xml")), broken);
        MainWindow w;
        w.raschet.NameScheme = QStringLiteral("cAuto_DC");
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(w.substationLineForm->currentLineId, 0);
        QCOMPARE(w.settingsTabPage->GetTextBox_Text(QStringLiteral("xSys1TextBox")), QString());
        QCOMPARE(readFile(dir.file(QStringLiteral("temporary.xml"))), broken);
        KALIMAR_VERIFY_UI(ui);
    }

    void missingFileAndClearing()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        QVERIFY(!w.loadTemporaryData());
        // Clearing when there is nothing to clear leaves nothing behind.
        w.clearTemporaryData();
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
        writeFile(dir.file(QStringLiteral("temporary.xml")), file(QString()));
        w.clearTemporaryData();
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
        QVERIFY(!w.loadTemporaryData());
        KALIMAR_VERIFY_UI(ui);
    }

    // A file that cannot be written is skipped without a word.
    void unwritableFileIsSkipped()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("temporary.xml")));
        MainWindow w;
        fillScreen(w);
        w.saveTemporaryData();
        QVERIFY(QFileInfo(dir.file(QStringLiteral("temporary.xml"))).isDir());
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestTemporaryData)
#include "test_temporarydata.moc"
