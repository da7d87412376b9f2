/*
 * Runs the real main window through writing its screen to "temporary.xml" and putting it back.
 * fillScreen() sets known values on the pages, saveTemporaryData() writes them, and a second
 * window calls loadTemporaryData(), so nothing but the file and the database can carry a value
 * across. The objects are made in a fixed order: the database scope where lines, schemes or
 * transformers are looked up, then the temporary work directory that receives the file, then the
 * recording UI, then the window. Tests of the reading side alone write the file by hand.
 */
#include "common/textutil.h"
#include "common/workfile.h"
#include "database/cconfiguration.h"
#include "network/csubstationlineform.h"
#include "shell/mainwindow.h"
#include "task/cnewtask.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cschemesliptabpage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>


// "temporary.xml": what the main window writes of the screen on closing and
// puts back after the next login, on the real pages and the built database's
// line "Восточная-Западная 220 кВ" with its schemes.
class TestTemporaryData : public QObject
{
    Q_OBJECT

private:
    // Made together with the test object, before any window exists, and kept for all tests;
    // initTestCase() checks that it could be set up.
    TempSettingsDir settingsDir;

    // type is the id of a scheme type as schemeType() takes it; a combined or automatic choice
    // writes it to the file as TypeSchemeId.
    static tSCHEME scheme(int id, const QString &code, const QString &description, int type)
    {
        tSCHEME s;
        s.scheme_id = id;
        s.name = code;
        s.description = description;
        s.t_sc_id = type;
        return s;
    }

    static tTypeschemeComboBoxData schemeType(int id, const QString &name)
    {
        tTypeschemeComboBoxData t;
        t.id = id;
        t.name = name;
        return t;
    }

    // Searches the scheme page and its children by object name. The name must be that of an
    // existing box, since the callers use the pointer directly.
    static QComboBox *box(MainWindow &w, const char *name)
    {
        return w.schemeSlipTabPage->findChild<QComboBox *>(QLatin1String(name));
    }

    // The line id is fixed at 4. fillScreen() names no selected line anywhere else, so the
    // SelectedLineId 4 in the file comes from these rows.
    static tSublineTableWidgetData segment(int lsId, int twId, double T, double v, double ang, double lgu, double bg,
                                           double gamma)
    {
        tSublineTableWidgetData row;
        row.l_s_id = lsId;
        row.l_id = 4;
        row.t_w_id = twId;
        row.ulin.T = T;
        row.ulin.Vv = v;
        row.ulin.Ang = ang;
        row.ulin.Lgu = lgu;
        row.ulin.bg = bg;
        row.ulin.gamma = gamma;
        return row;
    }

    // Only the value is set. The row belongs to the segment at the same position in listSubline,
    // from which the file takes the t_w_id of its Xyd element.
    static txUdDataTableWidgetData xudRow(double xud)
    {
        txUdDataTableWidgetData row;
        row.xud = xud;
        return row;
    }

    // Some of what the scheme page lists of the direct-current type (the
    // built database's rows), its two pseudo-schemes first.
    static void listSchemes(MainWindow &w)
    {
        // The positions matter: tests tick entries by index, 2 for cF_F10, 3 for cF_2F10 and 4 for
        // cF_Z10. The ids are those of the built database, so that a restore can find the schemes
        // again there.
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        page->listTypeScheme = {schemeType(1, QStringLiteral("Постоянный ток")),
                                schemeType(2, QStringLiteral("Переменный ток"))};
        page->listScheme = {
            scheme(38, QStringLiteral("cAuto_DC"), QStringLiteral("Автоматический выбор схемы плавки"), 1),
            scheme(39, QStringLiteral("cCombo_DC"), QStringLiteral("Комбинированная плавка"), 1),
            scheme(1, QStringLiteral("cF_F10"), QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"), 1),
            scheme(22, QStringLiteral("cF_2F10"), QStringLiteral("Фаза-2фазы 1ВУ со стороны 1ПС"), 1),
            scheme(18, QStringLiteral("cF_Z10"), QStringLiteral("Фаза-земля 1ВУ со стороны 1ПС"), 1)};
    }

    // The schemes the page lists now with their flags, as "code:checked1checked2".
    static QStringList flags(MainWindow &w)
    {
        // Schemes without a tick are left out: a list with only the first flag on cF_F10 gives
        // "cF_F10:10", and no ticks give an empty list.
        QStringList out;
        for (const tSCHEME &s : w.schemeSlipTabPage->listScheme)
            if (s.checked1 || s.checked2)
                out << QStringLiteral("%1:%2%3").arg(s.name).arg(s.checked1).arg(s.checked2);
        return out;
    }

    // A line of two segments with a combined direct-current melting; a few
    // values of more than six digits, which the file keeps whole.
    static void fillScreen(MainWindow &w)
    {
        // Only two of the line's three segments get a row, so a restore has to show what happens
        // to the one the file does not know. 12.3456789 and 0.41234567 would lose digits if they
        // were written with six.
        w.newTask->listSubline = {segment(7, 12, -5, 1.5, 45, 2.25, 1, 0.9),
                                  segment(8, 1003, 0.1, 10, 90, 12.3456789, 0.5, 0.917)};
        w.settingsTabPage->listXud = {xudRow(0.41234567), xudRow(0.4)};
        CsettingsTabPage *p = w.settingsTabPage;
        // Decimal commas and points are mixed and one field is empty: the file must hold "1,5" as
        // 1.5, and the empty field as an empty element.
        const QList<QPair<const char *, const char *>> texts = {
            {"currentUPGTextBox", "450"}, {"xSys1TextBox", "1,5"},   {"Xras1TextBox", "2.25"},
            {"Rras1TextBox", ""},         {"xSys2TextBox", "3"},     {"Xras2TextBox", "0,125"},
            {"Rras2TextBox", "7"},        {"rSys1TextBox", "0.5"},   {"rSys2TextBox", "0,75"},
            {"rZaz1TextBox", "1.23456789"}, {"rZaz2TextBox", "2"},   {"rUdTextBox", "0,01"},
            {"uLin1TextBox", "10,5"},     {"uLin2TextBox", "6"},     {"xReak1TextBox", "0"},
            {"xReak2TextBox", "12"},      {"currentSetFusionTextBox", "120"},
            {"L_TextBox", "250"},         {"S_TextBox", "3,5"}};
        for (const auto &t : texts)
            p->SetTextBox_Text(QLatin1String(t.first), QString::fromUtf8(t.second));
        p->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        w.schemeSlipTabPage->SetChecked(QStringLiteral("UPGCheckBox"), true);
        // Has to come before the ticks, because it replaces the whole list and the ticks with it.
        listSchemes(w);
        // The first flag marks the first scheme of a combined melting, the second flag its
        // partner.
        w.schemeSlipTabPage->listScheme[2].checked1 = 1;
        w.schemeSlipTabPage->listScheme[3].checked2 = 1;
        w.raschet.NameScheme = QStringLiteral("cCombo_DC");
        // Id 0 means no tower type from the list, so the three distances are the user's own and
        // must survive to their last digit.
        w.raschet.Opora.id = 0;
        w.raschet.Opora.ab = 10.5;
        w.raschet.Opora.bc = 5.391234567;
        w.raschet.Opora.ca = 8.6;
        w.raschet.Uclass1 = 3;
        w.raschet.Trans1.id = 5;
        w.raschet.Uclass2 = -1;
        w.raschet.Trans2.id = -1;
    }

    // Page 1's rows, columns 1 to 11 without the wire-type box, and its
    // totals line.
    static QStringList pageOne(MainWindow &w)
    {
        auto *table = w.newTask->findChild<QTableWidget *>(QStringLiteral("sublineTableWidget"));
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            // Column 3 holds a box and not a text. A cell without an item gives an empty text, so
            // a missing cell shows up as a difference in the comparison.
            for (int c = 1; c <= 11; ++c)
                if (c != 3)
                    cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
            out << cells.join(QLatin1Char('|'));
        }
        auto *totals = w.newTask->findChild<QLabel *>(QStringLiteral("label2"));
        // isHidden() asks whether the label itself was hidden; isVisible() would be false in any
        // case, as the window is not shown.
        out << (totals->isHidden() ? QStringLiteral("<hidden>") : totals->text());
        return out;
    }

    // fillScreen's screen, changed by `change`, written to the work file by
    // a window that then goes.
    static void saveFilled(const std::function<void(MainWindow &)> &change = {})
    {
        MainWindow w;
        fillScreen(w);
        // Runs after fillScreen() and so overrides its values. The test is needed since calling an
        // empty std::function throws.
        if (change)
            change(w);
        w.saveTemporaryData();
    }

    // Page 1 as restored from fillScreen's file on line 4: the file's weather
    // by segment, the range defaults on the third segment.
    static QStringList restoredPageOne()
    {
        // Ice percentages are iced length over segment length: 2.25/11.67 = 19.2802 % and
        // 12.3456789/20 = 61.7284 %. The totals add up the rows: 11.67 + 20 + 10 = 41.67 km and
        // 2.25 + 12.3456789 = 14.5957 km. Texts on the page show six significant digits, although
        // the file holds more.
        return {QStringLiteral("Восточная-Завод|11.67|1|-5|1.5|45|2.25|19.2802|1|0.9"),
                QStringLiteral("Завод-Песчанка|20|1|0.1|10|90|12.3457|61.7284|0.5|0.917"),
                QStringLiteral("Песчанка-Западная|10|1|-5|5|45|0|0|1.5|0.9"),
                QStringLiteral("Протяженность линии: 41.67 км.\nПротяженность гололеда: 14.5957 км.")};
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // A missing file reads as a text no test expects, so a comparison fails visibly instead of
        // matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        // Truncate drops an earlier, longer content; one test writes the same file three times.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A file with only the "Data" element given and the scheme elements.
    static QByteArray file(const QString &data, const QString &rest = QString())
    {
        // The texts are put in by one call, in one pass, so a percent sign followed by a digit
        // inside data or rest would stay as it is.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NewDataSet>%1<Data>%2</Data>%3</NewDataSet>\n")
            .arg(QString(), data, rest)
            .toUtf8();
    }

private slots:
    void initTestCase()
    {
        // Runs before the first test; when it fails, QtTest runs none of them.
        QVERIFY(settingsDir.isValid());
    }

    void writesTheScreenInTheFileOrder()
    {
        // No database scope is opened: writing takes everything from the window's own data.
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        fillScreen(w);
        w.saveTemporaryData();

        // The whole file is compared, so the order of the elements and the indentation count as
        // part of the format. Numbers keep all their digits, as in 5.391234567, and the two ticked
        // schemes follow after Data.
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<NewDataSet>\n"
            "    <l_segment>\n"
            "        <t_w_id>12</t_w_id>\n"
            "        <l_s_id>7</l_s_id>\n"
            "        <v>1.5</v>\n"
            "        <Ang>45</Ang>\n"
            "        <Lgu>2.25</Lgu>\n"
            "        <bg>1</bg>\n"
            "        <gamma>0.9</gamma>\n"
            "        <Tv>-5</Tv>\n"
            "    </l_segment>\n"
            "    <l_segment>\n"
            "        <t_w_id>1003</t_w_id>\n"
            "        <l_s_id>8</l_s_id>\n"
            "        <v>10</v>\n"
            "        <Ang>90</Ang>\n"
            "        <Lgu>12.3456789</Lgu>\n"
            "        <bg>0.5</bg>\n"
            "        <gamma>0.917</gamma>\n"
            "        <Tv>0.1</Tv>\n"
            "    </l_segment>\n"
            "    <Xyd>\n"
            "        <t_w_id>12</t_w_id>\n"
            "        <Xud>0.41234567</Xud>\n"
            "    </Xyd>\n"
            "    <Xyd>\n"
            "        <t_w_id>1003</t_w_id>\n"
            "        <Xud>0.4</Xud>\n"
            "    </Xyd>\n"
            "    <Data>\n"
            "        <NameScheme>cCombo_DC</NameScheme>\n"
            "        <SelectedLineId>4</SelectedLineId>\n"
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
            "        <rZaz1TextBox>1.23456789</rZaz1TextBox>\n"
            "        <rZaz2TextBox>2</rZaz2TextBox>\n"
            "        <rUdTextBox>0.01</rUdTextBox>\n"
            "        <uLin1TextBox>10.5</uLin1TextBox>\n"
            "        <uLin2TextBox>6</uLin2TextBox>\n"
            "        <xReak1TextBox>0</xReak1TextBox>\n"
            "        <xReak2TextBox>12</xReak2TextBox>\n"
            "        <currentSetFusionTextBox>120</currentSetFusionTextBox>\n"
            "        <TYPE_Opory>0</TYPE_Opory>\n"
            "        <Opora_AB>10.5</Opora_AB>\n"
            "        <Opora_BC>5.391234567</Opora_BC>\n"
            "        <Opora_CA>8.6</Opora_CA>\n"
            "        <CalcWightLoadCheckBox>1</CalcWightLoadCheckBox>\n"
            "        <L_proleta>250</L_proleta>\n"
            "        <S_provesa>3.5</S_provesa>\n"
            "        <Uclass1>3</Uclass1>\n"
            "        <Trans1_id>5</Trans1_id>\n"
            "        <Uclass2>-1</Uclass2>\n"
            "        <Trans2_id>-1</Trans2_id>\n"
            "        <Opora_row></Opora_row>\n"
            "        <Trans1_row></Trans1_row>\n"
            "        <Trans2_row></Trans2_row>\n"
            "        <System1/>\n"
            "        <System2/>\n"
            "    </Data>\n"
            "    <Scheme>\n"
            "        <SchemeId>1</SchemeId>\n"
            "        <TypeSchemeId>1</TypeSchemeId>\n"
            "    </Scheme>\n"
            "    <Scheme>\n"
            "        <SchemeId>22</SchemeId>\n"
            "        <TypeSchemeId>1</TypeSchemeId>\n"
            "    </Scheme>\n"
            "</NewDataSet>\n";
        QCOMPARE(QString::fromUtf8(readFile(dir.file(QStringLiteral("temporary.xml")))), QString::fromUtf8(expected));
        KALIMAR_VERIFY_UI(ui);
    }

    // Closing with saveOnExit 0 keeps the screen; the next start puts it back.
    void closeAndRestoreRoundTrip()
    {
        // The line, its segments and the schemes are looked up on restoring, so the database has
        // to be open before the second window loads.
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        {
            // The block ends the first window before the second one is made, which leaves the file
            // as the only way across.
            MainWindow w;
            fillScreen(w);
            w.configuration->saveOnExit = 0;
            // Sent straight to the window, which was not shown: sendEvent() delivers at once, so
            // the file is there when the call returns.
            QCloseEvent close;
            QCoreApplication::sendEvent(&w, &close);
        }
        QVERIFY(QFile::exists(dir.file(QStringLiteral("temporary.xml"))));

        MainWindow w;
        // Loaded first, because a segment without weather in the file takes the range defaults,
        // −5, 5, 45 and so on in the third row.
        w.configuration->loadRanges();
        w.clearAllForm();
        QVERIFY(w.loadTemporaryData());

        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QCOMPARE(w.substationLineForm->currentLineId, 4);
        // Weather and ice reach the rows of the chosen line by segment.
        QCOMPARE(w.newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QStringLiteral("Восточная-Западная 220 кВ"));
        // The file holds only the line's id; its name and its substation come from the database.
        QCOMPARE(w.newTask->GetComboBoxText(QStringLiteral("oneSubstationComboBox")), QStringLiteral("Восточная"));
        QCOMPARE(w.newTask->chosenLineId, 4);
        QCOMPARE(pageOne(w), restoredPageOne());
        // Page 1 has used up the records that the restore handed over.
        QVERIFY(w.newTask->listEditMain.isEmpty());

        // The pair of the combined melting with its own ids and the caption;
        // with the rectifier box only the direct-current type is offered.
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        QCOMPARE(box(w, "typeschemeComboBox")->currentIndex(), 0);
        QCOMPARE(page->GetComboBoxText(QStringLiteral("typeschemeComboBox")), QStringLiteral("Постоянный ток"));
        QCOMPARE(box(w, "schemeComboBox")->currentIndex(), 1);
        QCOMPARE(page->GetComboBoxText(QStringLiteral("schemeComboBox")), QStringLiteral("Комбинированная плавка"));
        QCOMPARE(flags(w), QStringList({"cF_F10:10", "cF_2F10:01"}));
        // The file gives the pair by id only. Names and descriptions are taken from the page's
        // reloaded scheme list, and the caption is put together from them.
        QCOMPARE(w.raschet.scheme1.scheme_id, 1);
        QCOMPARE(w.raschet.scheme1.name, QStringLiteral("cF_F10"));
        QCOMPARE(w.raschet.scheme2.scheme_id, 22);
        QCOMPARE(w.raschet.scheme2.description, QStringLiteral("Фаза-2фазы 1ВУ со стороны 1ПС"));
        const QString caption =
            QStringLiteral("Комбинированная плавка  Фаза-фаза 1ВУ со стороны 1ПС + Фаза-2фазы 1ВУ со стороны 1ПС");
        QCOMPARE(w.settingsTabPage->schemeCaption, caption);
        QCOMPARE(w.settingsTabPage->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: ") + caption);
        QVERIFY(page->GetChecked(QStringLiteral("UPGCheckBox")));

        // No tower type: the distances of the file; a direct-current scheme
        // has no tower row.
        QCOMPARE(w.raschet.Opora.id, 0);
        QCOMPARE(w.raschet.Opora.ab, 10.5);
        QCOMPARE(w.raschet.Opora.bc, 5.391234567);
        QCOMPARE(box(w, "OporaComboBox")->count(), 0);
        // isVisibleTo() tells whether the box would be seen if the page were; plain visibility is
        // false in a window that is not shown.
        QVERIFY(!box(w, "OporaComboBox")->isVisibleTo(page));
        QCOMPARE(w.raschet.Uclass1, 3);
        QCOMPARE(w.raschet.Trans1.id, 5);
        QCOMPARE(w.raschet.Uclass2, -1);
        QCOMPARE(w.raschet.Trans2.id, -1);

        CsettingsTabPage *p = w.settingsTabPage;
        // The same fields as in fillScreen(), with two differences: commas have become points, and
        // the empty Rras1TextBox comes back as "0".
        const QList<QPair<const char *, const char *>> fields = {
            {"currentUPGTextBox", "450"}, {"xSys1TextBox", "1.5"},   {"Xras1TextBox", "2.25"},
            {"Rras1TextBox", "0"},        {"xSys2TextBox", "3"},     {"Xras2TextBox", "0.125"},
            {"Rras2TextBox", "7"},        {"rSys1TextBox", "0.5"},   {"rSys2TextBox", "0.75"},
            {"rZaz1TextBox", "1.23456789"}, {"rZaz2TextBox", "2"},   {"rUdTextBox", "0.01"},
            {"uLin1TextBox", "10.5"},     {"uLin2TextBox", "6"},     {"xReak1TextBox", "0"},
            {"xReak2TextBox", "12"},      {"currentSetFusionTextBox", "120"},
            {"L_TextBox", "250"},         {"S_TextBox", "3.5"}};
        for (const auto &f : fields)
            QCOMPARE(p->GetTextBox_Text(QLatin1String(f.first)), QString::fromUtf8(f.second));
        // This tick is not in the file. It follows from the stored current, 120, being other than
        // 0.
        QVERIFY(p->GetChecked(QStringLiteral("currentSetCheckBox")));
        QVERIFY(p->GetChecked(QStringLiteral("CalcWightLoadCheckBox")));

        // X_уд by row; the third row had no value in the file and keeps its
        // own (none for a direct-current pair).
        QCOMPARE(p->listXud.size(), 3);
        QCOMPARE(p->listXud.at(0).xud, 0.41234567);
        QCOMPARE(p->listXud.at(1).xud, 0.4);
        QCOMPARE(p->listXud.at(2).xud, 0.0);
        QTableWidget *rows = w.settingsTabPage->findChild<QTableWidget *>(QStringLiteral("xUdDataTableWidget"));
        // The table rounds to five decimals for display, 0.41234567 to 0.41235, while listXud
        // keeps the full value.
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("0.41235"));
        QCOMPARE(rows->item(2, 4)->text(), QStringLiteral("0.00000"));

        // The file stays until the next close.
        QVERIFY(QFile::exists(dir.file(QStringLiteral("temporary.xml"))));
        KALIMAR_VERIFY_UI(ui);
    }

    void givenCurrentAndEmptyFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ticked");
        // Ticked when the text reads as a finite number other than 0; 1e999 overflows a double and
        // counts as no number.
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
        // The same text goes into an ordinary field as well, to show that it is normalised alike
        // where no tick depends on it.
        saveFilled([&typed](MainWindow &w) {
            w.settingsTabPage->SetTextBox_Text(QStringLiteral("currentSetFusionTextBox"), typed);
            w.settingsTabPage->SetTextBox_Text(QStringLiteral("rUdTextBox"), typed);
        });
        MainWindow next;
        // Set to the opposite first, so that the check cannot pass on a box the restore did not
        // touch.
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
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        saveFilled([](MainWindow &w) {
            w.raschet.NameScheme = QStringLiteral("cAuto_DC");
            // fillScreen() has already ticked a combined pair, which must go before the ticks of
            // this test are set.
            for (tSCHEME &s : w.schemeSlipTabPage->listScheme)
                s.checked1 = s.checked2 = 0;
            w.schemeSlipTabPage->listScheme[2].checked1 = 1;
            w.schemeSlipTabPage->listScheme[4].checked1 = 1;
            w.schemeSlipTabPage->listScheme[3].checked2 = 1; // not part of the automatic choice
        });
        const QByteArray text = readFile(dir.file(QStringLiteral("temporary.xml")));
        // Of the three ticks only the two first flags are written; scheme 22 with its second flag
        // is left out of the file.
        QCOMPARE(text.count("<Scheme>"), 2);
        QVERIFY(text.contains("<Scheme>\n        <SchemeId>1</SchemeId>\n        <TypeSchemeId>1</TypeSchemeId>\n"
                              "    </Scheme>\n    <Scheme>\n        <SchemeId>18</SchemeId>"));

        MainWindow w;
        QVERIFY(w.loadTemporaryData());
        CschemeSlipTabPage *page = w.schemeSlipTabPage;
        QCOMPARE(page->GetComboBoxText(QStringLiteral("typeschemeComboBox")), QStringLiteral("Постоянный ток"));
        QCOMPARE(box(w, "schemeComboBox")->currentIndex(), 0);
        QList<int> ticked;
        for (const tSCHEME &s : page->listScheme)
            if (s.checked1)
                ticked << s.scheme_id;
        QCOMPARE(ticked, QList<int>({1, 18}));
        QCOMPARE(flags(w), QStringList({"cF_F10:10", "cF_Z10:10"}));
        // No pair is chosen, which the id −1 stands for.
        QCOMPARE(w.raschet.scheme1.scheme_id, -1);
        // The automatic choice is a scheme of the list: its own caption.
        QCOMPARE(w.settingsTabPage->schemeCaption, QStringLiteral("Автоматический выбор схемы плавки"));
        KALIMAR_VERIFY_UI(ui);
    }

    // One scheme: its id as the parameter page keeps it, selected again by id.
    void singleSchemeRoundTrip()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        saveFilled([](MainWindow &w) {
            w.raschet.NameScheme = QStringLiteral("cF_Z10");
            // A single scheme is written from the parameter page's id and not from the ticks:
            // fillScreen() left two ticks, yet the file gets one Scheme element, and that without
            // a type.
            w.settingsTabPage->schemeId = 18;
        });
        const QByteArray text = readFile(dir.file(QStringLiteral("temporary.xml")));
        QVERIFY(text.endsWith("    <Scheme>\n        <SchemeId>18</SchemeId>\n    </Scheme>\n</NewDataSet>\n"));

        MainWindow w;
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cF_Z10"));
        // The position counts in the built database's full list, not among the five entries of
        // listSchemes().
        QCOMPARE(box(w, "schemeComboBox")->currentIndex(), 14);
        QCOMPARE(w.schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox")),
                 QStringLiteral("Фаза-земля 1ВУ со стороны 1ПС"));
        QCOMPARE(w.schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox")),
                 QStringLiteral("Постоянный ток"));
        QCOMPARE(w.settingsTabPage->schemeId, 18);
        QCOMPARE(flags(w), QStringList());
        KALIMAR_VERIFY_UI(ui);
    }

    // The stored rows the work was computed from go into the file whatever
    // their texts hold (quotes, markup, a carriage return, a character XML
    // cannot carry), and the file parses. Restored, a row that has not
    // changed since is the database's, to its last character; one that has
    // changed is held as it was, its text and its values, so that the next
    // press finds the difference.
    void keptRowsParseAndComeBackWhole()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The characters need different treatment in XML: markup and quotes are escaped, a parser
        // turns a plain carriage return and line feed into a line feed, and character 1 is not
        // allowed at all. The Cyrillic letter after \x01 also ends the hexadecimal escape.
        const QString awkward = QStringLiteral("ТДН <&\"'> \r\nвторая\x01строка");
        TestDb::run(QStringLiteral("UPDATE transformator SET name = $1 WHERE id = 74"), {awkward});
        TempWorkDir dir;
        CRecordingUi ui;
        QString row1, row2;
        {
            MainWindow w;
            fillScreen(w);
            w.configuration->loadTransformator();
            // The second argument receives the stored row as one text, in the server's form that
            // begins with the id, such as "(76,".
            w.raschet.Trans1 = w.configuration->transformatorById(74, &w.raschet.Trans1Row);
            w.raschet.Trans2 = w.configuration->transformatorById(76, &w.raschet.Trans2Row);
            row1 = w.raschet.Trans1Row;
            row2 = w.raschet.Trans2Row;
            // Makes sure that the awkward characters really are in the row text; otherwise the
            // rest would prove nothing.
            QVERIFY2(row1.contains(QStringLiteral("\r\n")) && row1.contains(QChar(1)), qPrintable(row1));
            QVERIFY(!row2.isEmpty());
            w.saveTemporaryData();
        }
        QDomDocument doc;
        QCOMPARE(WorkFile::loadXml(QStringLiteral("temporary.xml"), doc), WorkFile::Loaded);
        // The file cannot carry character 1, so it holds the cleaned form of the row. The
        // comparison with row1 further down can therefore only succeed if the text comes from the
        // database.
        QCOMPARE(doc.documentElement().firstChildElement(QStringLiteral("Data")).firstChildElement(QStringLiteral("Trans1_row")).text(),
                 Text::xmlSafe(row1));
        // Changed after saving and before loading, and only in row 76: transformer 74 stays as
        // stored, 76 now differs from its kept text.
        TestDb::run(QStringLiteral("UPDATE transformator SET snom = 25 WHERE id = 76"));

        MainWindow w;
        w.configuration->loadRanges();
        w.clearAllForm();
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QCOMPARE(w.raschet.Trans1Row, row1);
        QCOMPARE(w.raschet.Trans1.name, awkward);
        // The old text and the values read from it are kept: snom is 16 as at the time of saving,
        // not the 25 now in the table.
        QCOMPARE(w.raschet.Trans2Row, row2);
        QCOMPARE(w.raschet.Trans2.id, 76);
        QCOMPARE(w.raschet.Trans2.name, QStringLiteral("ТДН-16000/110"));
        QCOMPARE(w.raschet.Trans2.snom, 16.0);
        KALIMAR_VERIFY_UI(ui);
    }

    // A kept text the server reads as no row of its table (edited by hand,
    // written by a program whose table has other columns) holds nothing:
    // that transformer is restored as stored now, and the text is a value
    // only, never a part of a statement.
    void keptRowsThatAreNoRowsAreLeftAside_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("no row") << "ТДН-16000/110";
        // The quote would end a text literal if the kept text were pasted into a statement; the
        // row count at the end of the test shows that the table is still there.
        QTest::newRow("a statement") << "(76,0,x)'::transformator; DROP TABLE transformator; --";
        // One more field than the table has columns, though the text is otherwise shaped like a
        // row.
        QTest::newRow("a column more") << "(76,0,\"ТДН-16000/110\",25,115,110,0,0,6.6,6,9,9,1.78,10.5,0,0,60,14,0.7,1)";
    }
    void keptRowsThatAreNoRowsAreLeftAside()
    {
        QFETCH(QString, kept);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        QString row2;
        {
            MainWindow w;
            fillScreen(w);
            w.configuration->loadTransformator();
            w.raschet.Trans2 = w.configuration->transformatorById(76, &w.raschet.Trans2Row);
            row2 = w.raschet.Trans2Row;
            QVERIFY(!row2.isEmpty());
            w.saveTemporaryData();
        }
        // The relative name points into the temporary work directory, to the same file the window
        // has just written.
        QFile file(QStringLiteral("temporary.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const QString element = QStringLiteral("<Trans2_row>%1</Trans2_row>");
        // replace() does nothing when it finds no match, so the element is looked for first.
        // toHtmlEscaped() escapes the row's quotes the same way as the file.
        QVERIFY(text.contains(element.arg(row2.toHtmlEscaped())));
        text.replace(element.arg(row2.toHtmlEscaped()), element.arg(kept.toHtmlEscaped()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        // Moves the stored value away from the 16 that the first window saw, so an old value would
        // be noticed.
        TestDb::run(QStringLiteral("UPDATE transformator SET snom = 25 WHERE id = 76"));

        MainWindow w;
        w.configuration->loadRanges();
        w.clearAllForm();
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.Trans2.id, 76);
        QCOMPARE(w.raschet.Trans2.snom, 25.0);
        // The kept text is replaced too: the row text is now that of the changed row.
        QVERIFY(w.raschet.Trans2Row != row2);
        QVERIFY(w.raschet.Trans2Row.startsWith(QStringLiteral("(76,")));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM transformator WHERE id = 76")), QStringLiteral("1"));
        KALIMAR_VERIFY_UI(ui);
    }

    // The alternating-current pair stays on the type's first entry.
    void combinedAlternatingCurrentSelectsFirstEntry()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        // Only the scheme code, the line and the pair are given; the rest of Data is missing and
        // reads as empty or 0. The order of the Scheme elements decides the roles: 21 comes first
        // and becomes scheme1, 12 becomes scheme2.
        writeFile(dir.file(QStringLiteral("temporary.xml")),
                  file(QStringLiteral("<NameScheme>cCombo_AC</NameScheme><SelectedLineId>4</SelectedLineId>"),
                       QStringLiteral("<Scheme><SchemeId>21</SchemeId><TypeSchemeId>2</TypeSchemeId></Scheme>"
                                      "<Scheme><SchemeId>12</SchemeId><TypeSchemeId>2</TypeSchemeId></Scheme>")));
        MainWindow w;
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.schemeSlipTabPage->GetComboBoxText(QStringLiteral("typeschemeComboBox")),
                 QStringLiteral("Переменный ток"));
        QCOMPARE(box(w, "schemeComboBox")->currentIndex(), 0);
        QCOMPARE(w.settingsTabPage->schemeCaption,
                 QStringLiteral("Комбинированная плавка  2-х фазное КЗ + Однофазное КЗ (фаза-земля) на фазном напряжении"));
        QCOMPARE(w.raschet.scheme1.scheme_id, 21);
        QCOMPARE(w.raschet.scheme2.scheme_id, 12);
        QCOMPARE(flags(w), QStringList({"c2FKz:10", "cF_ZY:01"}));
        // Page 3 is switched for the pair: what either scheme needs is open.
        QStringList open;
        // Collects the open fields in the order of this list, so the comparison shows at once
        // which field is wrongly open or closed. Of the second side's fields only rZaz2TextBox is
        // expected to be open.
        for (const char *name : {"xSys1TextBox", "rSys1TextBox", "uLin1TextBox", "xReak1TextBox", "rZaz1TextBox",
                                 "xSys2TextBox", "rSys2TextBox", "uLin2TextBox", "xReak2TextBox", "rZaz2TextBox",
                                 "rUdTextBox"})
            if (w.settingsTabPage->findChild<QLineEdit *>(QLatin1String(name))->isEnabled())
                open << QLatin1String(name);
        QCOMPARE(open, QStringList({"xSys1TextBox", "rSys1TextBox", "uLin1TextBox", "rZaz1TextBox", "rZaz2TextBox",
                                    "rUdTextBox"}));
        // The three rows come from the line's three segments, for the file has no X_уд at all.
        QCOMPARE(w.settingsTabPage->listXud.size(), 3);
        KALIMAR_VERIFY_UI(ui);
    }

    // The line, the tower and the transformers are looked up in the database.
    void lineTowerAndTransformersFromTheDatabase()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The tower table is emptied first so that its order is known. 901 has voltage class 4 and
        // 900 class 5, so 900 comes second in a list by class although its id is smaller.
        // Transformer 951 is deleted and not put back: it plays the one that has gone.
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
        // arg() fills the lowest number still open, so the calls give the line, the tower and the
        // scheme code in that order although %3 stands first. The distances 7, 7.5 and 14 match
        // neither tower, which shows whose values are used.
        const QString data = QStringLiteral(
            "<NameScheme>%3</NameScheme><SelectedLineId>%1</SelectedLineId>"
            "<TYPE_Opory>%2</TYPE_Opory><Opora_AB>7</Opora_AB><Opora_BC>7.5</Opora_BC><Opora_CA>14</Opora_CA>"
            "<Uclass1>4</Uclass1><Trans1_id>950</Trans1_id><Uclass2>4</Uclass2><Trans2_id>951</Trans2_id>");
        // "3-х фазное КЗ": the alternating-current type shows the towers.
        const QString alternating = QStringLiteral("<Scheme><SchemeId>13</SchemeId></Scheme>");

        {
            writeFile(dir.file(QStringLiteral("temporary.xml")),
                      file(data.arg(4).arg(900).arg(QStringLiteral("c3FKz")), alternating));
            MainWindow w;
            QVERIFY(w.loadTemporaryData());
            QCOMPARE(w.substationLineForm->currentSubstationId, 3);
            QCOMPARE(w.substationLineForm->currentLineId, 4);
            const tTYPE_Opory &o = w.raschet.Opora;
            QCOMPARE(o.id, 900);
            QCOMPARE(o.name, QStringLiteral("П220-2"));
            QCOMPARE(o.us_id, 5);
            QCOMPARE(o.cep, 2.0);
            // Once the tower is found, its own distances win over the 7, 7.5 and 14 of the file.
            QCOMPARE(QList<double>({o.ab, o.bc, o.ca, o.a0, o.b0, o.c0, o.hab, o.hac}),
                     QList<double>({6.5, 6.6, 13.1, 2.1, 2.2, 2.3, 25, 27.5}));
            // Second in the tower list (ordered by voltage class), after the
            // hand-typed entry.
            QCOMPARE(box(w, "OporaComboBox")->currentIndex(), 2);
            QCOMPARE(box(w, "OporaComboBox")->currentText(), QStringLiteral("П220-2"));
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
            // The tower exists but the chooser does not list it (a
            // direct-current scheme has no tower row): the selection stays.
            writeFile(dir.file(QStringLiteral("temporary.xml")),
                      file(data.arg(4).arg(900).arg(QStringLiteral("cF_F10"))));
            MainWindow w;
            QVERIFY(w.loadTemporaryData());
            // The tower id is looked up in the database, not in the box, so it holds even when the
            // box has no entry for it and shows none.
            QCOMPARE(w.raschet.Opora.id, 900);
            QCOMPARE(box(w, "OporaComboBox")->currentIndex(), -1);
        }
        {
            // A line and a tower that have gone: the distances of the file.
            // Page 1 finds no such line, so page 2 offers no scheme type and
            // no tower entry.
            writeFile(dir.file(QStringLiteral("temporary.xml")),
                      file(data.arg(999).arg(77).arg(QStringLiteral("c3FKz")), alternating));
            MainWindow w;
            QVERIFY(w.loadTemporaryData());
            QCOMPARE(w.substationLineForm->currentSubstationId, 0);
            // The id from the file is kept though no such line exists; only the substation, which
            // has to be looked up, falls to 0.
            QCOMPARE(w.substationLineForm->currentLineId, 999);
            QCOMPARE(w.raschet.Opora.id, 0);
            QCOMPARE(w.raschet.Opora.ab, 7.0);
            QCOMPARE(w.raschet.Opora.bc, 7.5);
            QCOMPARE(w.raschet.Opora.ca, 14.0);
            QCOMPARE(w.newTask->GetComboBoxText(QStringLiteral("lineComboBox")), QString());
            QCOMPARE(box(w, "OporaComboBox")->count(), 0);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // The restore's steps in their order: page 1 takes over the line after the
    // line, the weather, the scheme code, the transformers and the boxes are
    // set; the combined pair and its caption come before page 3 reloads; the
    // tower, then the fields, then the X_уд rows, and page 1's rows and
    // totals. The later steps win: the fields over the defaults that
    // switching the fields puts into them, the file's X_уд over the computed
    // one.
    void restoreCallsThePagesInOrder()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A default other than the file's 0: the field ends at 0 only if the file's value is
        // written after the default. The update must come before loadRanges().
        TestDb::run(QStringLiteral("UPDATE RANGES SET defaultZnach = 0.5 WHERE sname = 'xReak1'"));
        TempWorkDir dir;
        CRecordingUi ui;
        saveFilled();
        MainWindow w;
        w.configuration->loadRanges();
        CsettingsTabPage *p = w.settingsTabPage;
        // Page 1 takes the line over when its line box turns to it.
        QStringList handOver;
        // The box's own signal serves as a probe: the slot notes what the other pages hold at the
        // very moment page 1 takes the line over.
        QObject::connect(w.newTask->findChild<QComboBox *>(QStringLiteral("lineComboBox")),
                         QOverload<int>::of(&QComboBox::currentIndexChanged), &w, [&w, p, &handOver](int index) {
                             handOver << QStringLiteral("%1|line=%2|records=%3|scheme=%4|upg=%5|given=%6 %7|"
                                                        "trans=%8 %9")
                                             .arg(index)
                                             .arg(w.newTask->chosenLineId)
                                             .arg(w.newTask->listEditMain.size())
                                             .arg(w.raschet.NameScheme)
                                             .arg(int(w.schemeSlipTabPage->GetChecked(QStringLiteral("UPGCheckBox"))))
                                             .arg(int(p->GetChecked(QStringLiteral("currentSetCheckBox"))))
                                             .arg(p->GetTextBox_Text(QStringLiteral("currentSetFusionTextBox")))
                                             .arg(w.raschet.Trans1.id)
                                             .arg(w.raschet.Uclass1);
                         });
        QVERIFY(w.loadTemporaryData());

        // A single entry: the box turns to the line once, at index 0. The two records are still
        // waiting, and scheme code, rectifier box, given current and transformer are set already.
        QCOMPARE(handOver, QStringList({"0|line=4|records=2|scheme=cCombo_DC|upg=1|given=1 120|trans=5 3"}));
        // The state after the restore, in one text so that one comparison covers it; Text::num
        // shows six digits, hence 0.412346 for 0.41234567.
        const QString end = QStringLiteral("%1|pair=%2 %3|xSys1=%4|xReak1=%5|S=%6|load=%7|xud=%8 %9 %10")
                                .arg(p->findChild<QLabel *>(QStringLiteral("label28"))->text())
                                .arg(w.raschet.scheme1.scheme_id)
                                .arg(w.raschet.scheme2.scheme_id)
                                .arg(p->GetTextBox_Text(QStringLiteral("xSys1TextBox")),
                                     p->GetTextBox_Text(QStringLiteral("xReak1TextBox")),
                                     p->GetTextBox_Text(QStringLiteral("S_TextBox")))
                                .arg(int(p->GetChecked(QStringLiteral("CalcWightLoadCheckBox"))))
                                .arg(Text::num(p->listXud.at(0).xud), Text::num(p->listXud.at(1).xud),
                                     Text::num(p->listXud.at(2).xud));
        QCOMPARE(end, QStringLiteral("Схема: Комбинированная плавка  Фаза-фаза 1ВУ со стороны 1ПС + Фаза-2фазы 1ВУ "
                                     "со стороны 1ПС|pair=1 22|xSys1=1.5|xReak1=0|S=3.5|load=1|xud=0.412346 0.4 0"));
        QCOMPARE(pageOne(w), restoredPageOne());
        // Opened by the combined pair over the given current, with the range
        // default until the file's value came.
        QVERIFY(p->findChild<QLineEdit *>(QStringLiteral("xReak1TextBox"))->isEnabled());
        KALIMAR_VERIFY_UI(ui);
    }

    // The automatic choice and a single scheme take their own road through
    // page 2 and leave page 3 to the scheme chooser.
    void restoreCallsByScheme_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("flagged");
        // fillScreen() left two ticks, and the automatic choice writes only the first flag, so
        // cF_F10 alone comes back.
        QTest::newRow("automatic choice")
            << "cAuto_DC" << "Автоматический выбор схемы плавки" << QStringList({"cF_F10:10"});
        QTest::newRow("single scheme") << "cF_Z10" << "Фаза-земля 1ВУ со стороны 1ПС" << QStringList();
    }

    void restoreCallsByScheme()
    {
        QFETCH(QString, code);
        QFETCH(QString, scheme);
        QFETCH(QStringList, flagged);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        saveFilled([&code](MainWindow &w) {
            w.raschet.NameScheme = code;
            // Matters for the single scheme only; the automatic choice is written from the ticks.
            w.settingsTabPage->schemeId = 18;
        });
        MainWindow w;
        w.configuration->loadRanges();
        QVERIFY(w.loadTemporaryData());
        // Page 1 does not depend on the scheme: both rows expect the same weather and totals as
        // the combined pair.
        QCOMPARE(pageOne(w), restoredPageOne());
        QCOMPARE(w.schemeSlipTabPage->GetComboBoxText(QStringLiteral("schemeComboBox")), scheme);
        QCOMPARE(w.raschet.NameScheme, code);
        QCOMPARE(flags(w), flagged);
        // No combined pair: page 3 has only the chosen scheme's caption, and
        // the rows the file's X_уд.
        QCOMPARE(w.raschet.scheme1.scheme_id, -1);
        QCOMPARE(w.settingsTabPage->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: ") + scheme);
        QCOMPARE(w.settingsTabPage->listXud.at(0).xud, 0.41234567);
        QCOMPARE(w.settingsTabPage->listXud.at(1).xud, 0.4);
        KALIMAR_VERIFY_UI(ui);
    }

    // The fields restored show their range colour at once (the setting
    // `ranges` on): a value outside its range red, one inside not, a field
    // the scheme closes not.
    void restoredFieldsTakeTheirRangeColour()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        saveFilled([](MainWindow &w) {
            w.raschet.NameScheme = QStringLiteral("cF_Z10");
            w.settingsTabPage->schemeId = 18;
            // No given current, which would close every feeding field.
            w.settingsTabPage->SetTextBox_Text(QStringLiteral("currentSetFusionTextBox"), QStringLiteral("0"));
        });
        MainWindow w;
        QVERIFY(w.configuration->loadConfiguration());
        // Checked right after loading, since with the setting off no field would be coloured and
        // the checks for not red would pass for nothing.
        QVERIFY(w.configuration->ranges);
        w.configuration->loadRanges();
        QVERIFY(w.loadTemporaryData());
        // The exact style text a field gets outside its range.
        const QString red = QStringLiteral("color: rgb(255, 0, 0);");
        const auto field = [&w](const char *name) {
            return w.settingsTabPage->findChild<QLineEdit *>(QLatin1String(name));
        };
        // Хреак1 0 is outside 0.1 to 1; Uлин1 10.5 and Хсис1 1.5 are inside.
        QCOMPARE(field("xReak1TextBox")->text(), QStringLiteral("0"));
        // 0 is a readable number but below 0.1, so the colour must appear without anybody typing
        // in the field.
        QCOMPARE(field("xReak1TextBox")->styleSheet(), red);
        QCOMPARE(field("uLin1TextBox")->text(), QStringLiteral("10.5"));
        QVERIFY(field("uLin1TextBox")->styleSheet() != red);
        QCOMPARE(field("xSys1TextBox")->text(), QStringLiteral("1.5"));
        QVERIFY(field("xSys1TextBox")->styleSheet() != red);
        // Uлин2 6 is outside 7 to 14, in a field this scheme does not read.
        QCOMPARE(field("uLin2TextBox")->text(), QStringLiteral("6"));
        QVERIFY(!field("uLin2TextBox")->isEnabled());
        QVERIFY(field("uLin2TextBox")->styleSheet() != red);
        KALIMAR_VERIFY_UI(ui);
    }

    // Every element missing: texts empty, numbers 0, the fields "0".
    void missingElementsReadAsZero()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        // A well-formed file with nothing but its root, so each value falls back by itself and no
        // reading error is involved.
        writeFile(dir.file(QStringLiteral("temporary.xml")), "<?xml version=\"1.0\"?>\n<NewDataSet/>\n");
        MainWindow w;
        // Given other values first, to see that the restore overwrites them and does not merely
        // leave a fresh window as it was.
        w.raschet.NameScheme = QStringLiteral("cF_F10");
        w.substationLineForm->currentLineId = 9;
        w.settingsTabPage->SetChecked(QStringLiteral("CalcWightLoadCheckBox"), true);
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QString());
        QCOMPARE(w.substationLineForm->currentLineId, 0);
        QCOMPARE(w.raschet.Uclass1, 0);
        // A missing id reads as 0, not as the −1 that fillScreen() uses for no transformer.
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
        // Cut off after a complete NameScheme: the value is readable, but none of it may be taken
        // from a file that does not parse.
        const QByteArray broken = "<?xml version=\"1.0\"?>\n<NewDataSet><Data><NameScheme>cF_F10</NameScheme>";
        writeFile(dir.file(QStringLiteral("temporary.xml")), broken);
        MainWindow w;
        w.raschet.NameScheme = QStringLiteral("cAuto_DC");
        w.settingsTabPage->SetTextBox_Text(QStringLiteral("xSys1TextBox"), QStringLiteral("1,25"));
        // True although nothing was restored; false is kept for the case that there is no file.
        QVERIFY(w.loadTemporaryData());
        QCOMPARE(w.raschet.NameScheme, QStringLiteral("cAuto_DC"));
        QCOMPARE(w.substationLineForm->currentLineId, 0);
        // The comma is still there, so the field was not even rewritten; a restored value has a
        // point.
        QCOMPARE(w.settingsTabPage->GetTextBox_Text(QStringLiteral("xSys1TextBox")), QStringLiteral("1,25"));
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
        // The smallest file with a Data element is enough here: clearing is about the file, not
        // about what it holds.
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
        // A directory of that name cannot be opened for writing as a file, which makes the save
        // fail without touching permissions.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("temporary.xml")));
        MainWindow w;
        fillScreen(w);
        w.saveTemporaryData();
        // The directory is still there: the save neither removed nor replaced it.
        QVERIFY(QFileInfo(dir.file(QStringLiteral("temporary.xml"))).isDir());
        KALIMAR_VERIFY_UI(ui);
    }
};

// Unlike an appless main this creates the application object, which widgets need before the first
// window is made.
QTEST_MAIN(TestTemporaryData)
#include "test_temporarydata.moc"
