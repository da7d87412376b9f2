// The catalogue rows a calculation reads besides its line (the tower of
// page 2, the melting transformers of page 3's feeding-system calculator,
// the wire types page 1 offers) edited in this program's windows or by
// another program: the pages follow them, and what the run computes is what
// a fresh choice of the same pages computes. End to end on the built
// database, through the real windows.

#include "catalogues/caddtypeopory.h"
#include "catalogues/caddtypetransformator.h"
#include "catalogues/caddtypewireform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "catalogues/ctypewireform.h"
#include "database/cdatabase.h"
#include "reports/creport.h"
#include "shell/mainwindow.h"
#include "tests/support/calculationpages.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/enginetest.h"
#include "workspace/ccalcparamsys.h"
#include "workspace/cresultform.h"
#include "workspace/csettingstabpage.h"
#include "workspace/cxydform.h"

#include <QAction>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");
const QString kTower = QStringLiteral("П110-1");
const QString kManualTower = QStringLiteral("Ручной выбор параметров опоры");
// Its A-B, B-C and C-A as the built database holds them.
const QString kTowerDistances[] = {QStringLiteral("5.65685424949238"), QStringLiteral("6.1"),
                                   QStringLiteral("4.51774279923061")};
// Two-winding 110 kV transformers of the catalogue: substation 1 takes the
// first, substation 2 the second; the third replaces a deleted one.
const int kTransformer1 = 74; // ТДН-10000/110, 6.6 kV
const int kTransformer2 = 76; // ТДН-16000/110, 6.6 kV
const int kReplacement = 72;  // ТМН-6300/110, 6.6 kV
const QString kAddedWire = QStringLiteral("АС-125/20");
const QString kNotRun = QStringLiteral(" Расчет не выполнен. Проверьте данные и нажмите «Рассчитать» снова.");

QString num(double v)
{
    return Text::exact(v);
}

// Where two texts of lines part: the first line that differs, in full, as
// the program's words are read (QCOMPARE would show them escaped).
QString firstDifference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(QLatin1Char('\n')), e = expected.split(QLatin1Char('\n'));
    for (int k = 0; k < std::max(a.size(), e.size()); ++k)
        if (a.value(k, QStringLiteral("<none>")) != e.value(k, QStringLiteral("<none>")))
            return QStringLiteral("line %1\n   actual:   %2\n   expected: %3")
                .arg(k + 1)
                .arg(a.value(k, QStringLiteral("<none>")), e.value(k, QStringLiteral("<none>")));
    return QString();
}

#define COMPARE_TEXTS(actual, expected)                                                                          \
    do {                                                                                                         \
        const QString a_ = (actual), e_ = (expected);                                                            \
        QVERIFY2(a_ == e_, qPrintable(firstDifference(a_, e_)));                                                 \
    } while (false)

struct Pages : CalculationPages
{
    // The line with its ice, an alternating-current short circuit fed at
    // 10.5 kV and the tower (none: the manual entry).
    void alternatingCurrent(const QString &tower)
    {
        chooseLine(kEastNorth);
        ice({10, 8});
        pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        pick("schemeComboBox", QStringLiteral("3-х фазное КЗ"));
        if (!tower.isEmpty())
            pick("OporaComboBox", tower);
        field("xSys1TextBox")->setText(QStringLiteral("0.8"));
        field("rSys1TextBox")->setText(QStringLiteral("0.1"));
        field("uLin1TextBox")->setText(QStringLiteral("10.5"));
    }
    // The line melted by controlled rectifiers at both substations, each
    // fed through a melting transformer chosen in the calculator.
    void directCurrent(int transformer1, int transformer2)
    {
        chooseLine(kEastNorth);
        ice({4, 3});
        scheme()->SetChecked(QStringLiteral("UPGCheckBox"), true);
        pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
        pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        directCurrentFields();
        feed(1, transformer1);
        feed(2, transformer2);
    }
    // The feeding-system calculator of a substation as a user runs it: the
    // 110 kV class, the transformer, the system's reactance and the melting
    // voltage (within the class of the transformers' 6.6 kV winding),
    // «Рассчитать», «Закрыть».
    void feed(int bus, int transformer)
    {
        child<QPushButton>(settings(), bus == 1 ? "CalcTransButton1" : "CalcTransButton2")->click();
        CCalcParamSys *calc = w->calcParamSys;
        QVERIFY(calc->isVisible());
        auto *classes = child<QComboBox>(calc, "Uclass_comboBox");
        classes->setCurrentIndex(classes->findText(QStringLiteral("110")));
        auto *transformers = child<QComboBox>(calc, "Trans_comboBox");
        transformers->setCurrentIndex(transformers->findData(transformer));
        QVERIFY(transformers->currentIndex() >= 0);
        child<QLineEdit>(calc, "Xsys_Edit")->setText(QStringLiteral("0.8"));
        child<QLineEdit>(calc, "Upl_Edit")->setText(bus == 1 ? QStringLiteral("6") : QStringLiteral("6.3"));
        child<QPushButton>(calc, "SaveButton")->click();
        child<QPushButton>(calc, "CancelButton")->click();
        QVERIFY(!calc->isVisible());
    }

    // The feeding-system calculator of a substation on the 110 kV class and
    // a transformer, with the values typed that differ from those it shows
    // (none: as shown), «Рассчитать», «Закрыть». What it showed on opening:
    // Xсис, Rсис, Uсис and Uплавки.
    QStringList feedTyped(int bus, int transformer, const QStringList &typed)
    {
        child<QPushButton>(settings(), bus == 1 ? "CalcTransButton1" : "CalcTransButton2")->click();
        CCalcParamSys *calc = w->calcParamSys;
        const char *fields[] = {"Xsys_Edit", "Rsys_Edit", "Usys_Edit", "Upl_Edit"};
        QStringList shown;
        for (const char *name : fields)
            shown << child<QLineEdit>(calc, name)->text();
        auto *classes = child<QComboBox>(calc, "Uclass_comboBox");
        if (classes->currentText() != QLatin1String("110"))
            classes->setCurrentIndex(classes->findText(QStringLiteral("110")));
        auto *transformers = child<QComboBox>(calc, "Trans_comboBox");
        transformers->setCurrentIndex(transformers->findData(transformer));
        for (int k = 0; k < typed.size(); ++k)
            child<QLineEdit>(calc, fields[k])->setText(typed[k]);
        child<QPushButton>(calc, "SaveButton")->click();
        child<QPushButton>(calc, "CancelButton")->click();
        return shown;
    }

    // The program closed with its work saved ("temporary.xml") and started
    // again: a new main window after the login reads the file. whileClosed
    // runs between the two, when no program holds the pages.
    void restart(const std::function<void()> &whileClosed = {})
    {
        QString error;
        QVERIFY2(w->saveTemporaryData(&error), qPrintable(error));
        w.reset();
        if (whileClosed)
            whileClosed();
        if (QTest::currentTestFailed())
            return;
        w = std::make_unique<MainWindow>();
        conf()->hide();
        conf()->loadConfiguration();
        conf()->loadRanges();
        conf()->ranges = false;
        conf()->openXls = false;
        QVERIFY(w->loadTemporaryData());
    }

    // The same pages chosen anew after a run: direct current with substation
    // 2's transformer or its replacement, else alternating current on the
    // tower or on distances of its own.
    void chooseAnew(bool rectifiers, bool replaced, bool onTower)
    {
        result()->hide();
        Report = CReport();
        if (rectifiers)
            directCurrent(kTransformer1, replaced ? kReplacement : kTransformer2);
        else
            alternatingCurrent(onTower ? kTower : QString());
    }

    // "kind|title|text" of each box of a press of «Рассчитать».
    QStringList press()
    {
        ui.reset();
        result()->hide();
        start();
        return boxes();
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const CRecordingUi::Call &box : ui.boxes())
            out << box.kind + QLatin1Char('|') + box.title + QLatin1Char('|') + box.text;
        return out;
    }

    // A press that runs, and what it shows and computes: its boxes, page 3's
    // X_уд, the records handed to the engine, the results and the supply
    // regimes of the rectifier run.
    QString run()
    {
        QStringList out = press();
        out << QStringLiteral("kind ") + w->calcKind << QStringLiteral("X_уд ") + xud().join(QLatin1Char(' '));
        const CsettingsTabPage *s = settings();
        const tRaschet &r = w->raschet;
        out << QStringLiteral("tower %1 %2 %3 %4").arg(r.Opora.id).arg(num(r.Opora.ab), num(r.Opora.bc), num(r.Opora.ca));
        for (const tTYPE_Transformator *t : {&r.Trans1, &r.Trans2})
            out << QStringLiteral("transformer %1 %2 %3 %4 %5")
                       .arg(QString::number(t->id), t->name, num(t->snom), num(t->ukz_vn), num(t->pkz));
        const TPG &g = s->arrPG[0];
        out << QStringLiteral("feeding %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(num(g.Xsys1), num(g.Rsys1), num(g.U1), num(g.Xsys2), num(g.Rsys2), num(g.U2), num(g.Xreac1),
                        num(g.Xreac2));
        const int n = w->newTask->listSubline.size();
        for (int k = 0; k < n; ++k) {
            const TULin &u = s->arrULin[k];
            out << QStringLiteral("segment %1 %2 %3 %4 %5 %6 %7")
                       .arg(u.name, num(u.length), num(u.dpr), QString::number(u.p_count), num(u.Xyd), num(u.Lgu),
                            num(u.r20));
        }
        if (w->calcKind == QLatin1String("AC")) {
            for (int k = 0; k < n; ++k)
                out << QStringLiteral("melting %1 A, %2 min, %3 °C")
                           .arg(num(s->arrCurrent[k]), num(s->arrTime[k]), num(s->arrTemp[k]));
        } else {
            for (int c = 0; c < kMaxCycles; ++c)
                out << QStringLiteral("cycle %1: %2 A, %3 min, %4 min")
                           .arg(c)
                           .arg(num(s->rezPG.iLoop[c]), num(s->rezPG.time[c][0]), num(s->rezPG.time[c][1]));
            for (const QList<tTYPE_Regim> *regimes : {&Report.listRegim1, &Report.listRegim2}) {
                const tTYPE_Regim g = regimes->isEmpty() ? tTYPE_Regim() : regimes->last();
                out << QStringLiteral("regime %1 kV, %2 V, %3 MVA, %4 MW, %5 Mvar")
                           .arg(num(g.Uhv), num(g.Uac), num(g.S), num(g.P), num(g.Q));
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    // The row of this catalogue list that the database row of that id is,
    // clicked as a user does; then the window's button.
    // Another program may act between the list's showing and the click
    // (meanwhile).
    static void openRow(QWidget *list, const QString &idsInListOrder, int id, const char *button,
                        const std::function<void()> &meanwhile = {})
    {
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QTableWidget *t = CatalogueUser::tableOf(list);
        const int row = TestDb::column(idsInListOrder).indexOf(QString::number(id));
        QVERIFY(row >= 0);
        if (meanwhile)
            meanwhile();
        t->scrollToItem(t->item(row, 1));
        CatalogueUser::clickText(t, row);
        CatalogueUser::press(list, button);
    }
    void editTower(const QString &ab, const QString &bc, const QString &ca)
    {
        openRow(w->typeOpory, QStringLiteral("SELECT id FROM opory ORDER BY us_id, id"), 1, "editButton");
        CAddTypeOpory *editor = w->typeOpory->addTypeOpory;
        QVERIFY(editor->isVisible());
        CatalogueUser::field(editor, QStringLiteral("ab"))->setText(ab);
        CatalogueUser::field(editor, QStringLiteral("bc"))->setText(bc);
        CatalogueUser::field(editor, QStringLiteral("ca"))->setText(ca);
        CatalogueUser::press(editor, "pushButton");
        QVERIFY(!editor->isVisible());
        w->typeOpory->hide();
    }
    // The tower deleted in the tower window; with goneBefore, another
    // program has deleted it while the list showed it.
    void deleteTower(bool goneBefore = false)
    {
        const auto otherProgram = [this] { QVERIFY(db.exec(QStringLiteral("DELETE FROM opory WHERE id = 1"))); };
        openRow(w->typeOpory, QStringLiteral("SELECT id FROM opory ORDER BY us_id, id"), 1, "deleteButton",
                goneBefore ? std::function<void()>(otherProgram) : std::function<void()>());
        w->typeOpory->hide();
    }
    void editTransformer(int id, const char *name, const QString &value)
    {
        openRow(w->typeTransformator, QStringLiteral("SELECT id FROM transformator ORDER BY id"), id, "editButton");
        CAddTypeTransformator *editor = w->typeTransformator->addTypeTransformator;
        QVERIFY(editor->isVisible());
        CatalogueUser::field(editor, QLatin1String(name))->setText(value);
        CatalogueUser::press(editor, "pushButton");
        QVERIFY(!editor->isVisible());
        w->typeTransformator->hide();
    }
    // One edit of a row the pages hold, in this program's windows or by
    // another program (sql); any other: a wire type added.
    void edit(const QString &kind)
    {
        if (kind == QLatin1String("tower window"))
            editTower(QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15"));
        else if (kind == QLatin1String("tower sql"))
            QVERIFY(db.exec(QStringLiteral("UPDATE opory SET ab = 15, bc = 15, ca = 15 WHERE id = 1")));
        else if (kind == QLatin1String("tower deleted"))
            deleteTower();
        else if (kind == QLatin1String("tower deleted meanwhile"))
            deleteTower(true);
        else if (kind == QLatin1String("tower deleted sql"))
            QVERIFY(db.exec(QStringLiteral("DELETE FROM opory WHERE id = 1")));
        else if (kind == QLatin1String("snom sql"))
            QVERIFY(db.exec(QStringLiteral("UPDATE transformator SET snom = 6.3 WHERE id = %1").arg(kTransformer1)));
        else if (kind == QLatin1String("snom 2 sql"))
            QVERIFY(db.exec(QStringLiteral("UPDATE transformator SET snom = 25 WHERE id = %1").arg(kTransformer2)));
        else if (kind == QLatin1String("ukz window"))
            editTransformer(kTransformer1, "ukz_vn", QStringLiteral("17"));
        else if (kind == QLatin1String("transformer deleted sql"))
            QVERIFY(db.exec(QStringLiteral("DELETE FROM transformator WHERE id = %1").arg(kTransformer2)));
        else
            addWireType();
    }
    // A phase wire "АС-125/20" of the users, added in the wire-type window.
    void addWireType()
    {
        CtypeWireForm *list = w->typeWireForm;
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        CatalogueUser::press(list, "addButton");
        CaddTypeWireForm *editor = list->addTypeWireForm;
        QVERIFY(editor->isVisible());
        CatalogueUser::chooser(editor, QStringLiteral("comboBox_classwire"))->setCurrentIndex(1);
        QComboBox *marks = CatalogueUser::chooser(editor, QStringLiteral("comboBox_markwire"));
        marks->setCurrentIndex(marks->findText(QStringLiteral("АС")));
        CatalogueUser::chooser(editor, QStringLiteral("comboBox_b"))->setCurrentIndex(0);
        const char *names[] = {"SAl", "Sst", "dpr", "dst", "mAl", "mst", "r20", "maxTempInLongTime"};
        const char *values[] = {"125", "20", "1.55", "0.57", "340", "160", "0.24", "90"};
        for (int k = 0; k < 8; ++k)
            CatalogueUser::field(editor, QLatin1String(names[k]))->setText(QLatin1String(values[k]));
        CatalogueUser::press(editor, "pushButton");
        QVERIFY(!editor->isVisible());
        list->hide();
    }
    // Page 1's wire cell of a row: its entries, and an entry picked in it.
    QComboBox *wireCell(int row) const { return qobject_cast<QComboBox *>(segments()->cellWidget(row, 3)); }
    void pickWire(int row, const QString &wire)
    {
        QComboBox *cell = wireCell(row);
        QVERIFY(cell);
        const int index = cell->findText(wire);
        QVERIFY2(index >= 0, qPrintable(CatalogueUser::entries(cell).join(QLatin1Char(','))));
        cell->setCurrentIndex(index);
        emit cell->activated(index);
    }
};

QString refused(const QString &what)
{
    return QStringLiteral("warning|Внимание|") + what + kNotRun;
}

QString towerChanged()
{
    return QStringLiteral("Опора «%1» изменена в базе данных: X_уд пересчитаны по её нынешним данным.").arg(kTower);
}

QString towerDeleted()
{
    return QStringLiteral("Опора «%1» удалена из базы данных: выбран «%2», X_уд пересчитаны.").arg(kTower, kManualTower);
}

QString transformerChanged(const QString &name, int bus)
{
    return QStringLiteral("Трансформатор «%1» подстанции %2 изменен в базе данных: Храсч%2 и Rрасч%2 рассчитаны по "
                          "его прежним данным, рассчитайте их заново.")
        .arg(name, QString::number(bus));
}

QString transformerDeleted(const QString &name, int bus)
{
    return QStringLiteral("Трансформатор «%1» подстанции %2 удален из базы данных: Храсч%2 и Rрасч%2 рассчитаны по "
                          "его данным, выберите трансформатор и рассчитайте их заново.")
        .arg(name, QString::number(bus));
}

} // namespace

class TestFollowedRows : public QObject
{
    Q_OBJECT

private slots:
    void init() { Report = CReport(); }
    void cleanup() { LoggedInProgram::hideAll(); }

    // Each edit, then the run: the boxes of the edit and of the first press
    // (a refusal when the program heard nothing of the edit), what page 2
    // shows then, and the run after it computed as a fresh choice of the
    // same pages computes.
    void runAsAFreshChoice_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("atEdit");
        QTest::addColumn<QStringList>("atPress"); // empty: the first press runs
        QTest::addColumn<bool>("again");          // the second press refused the same: Храсч computed from the old row
        QTest::addColumn<QString>("tower");       // what page 2's tower box shows after it

        const QString warning = QStringLiteral("warning|Внимание|");
        const QString question = QStringLiteral("question|Вопрос|Удалить запись?");
        QTest::newRow("tower distances changed in the tower window")
            << "tower window" << QStringList() << QStringList() << false << kTower;
        QTest::newRow("tower distances changed by another program")
            << "tower sql" << QStringList() << QStringList{refused(towerChanged())} << false << kTower;
        QTest::newRow("tower deleted in the tower window")
            << "tower deleted" << QStringList{question, warning + towerDeleted()} << QStringList() << false
            << kManualTower;
        QTest::newRow("tower deleted by another program")
            << "tower deleted sql" << QStringList() << QStringList{refused(towerDeleted())} << false << kManualTower;
        // The delete finds the row gone: said so, and the pages follow at
        // once, not at the next press.
        QTest::newRow("tower deleted by another program, then in the tower window")
            << "tower deleted meanwhile"
            << QStringList{question, warning + QStringLiteral("Запись уже удалена другим пользователем."),
                           warning + towerDeleted()}
            << QStringList() << false << kManualTower;
        QTest::newRow("rated power changed by another program")
            << "snom sql" << QStringList() << QStringList{refused(transformerChanged("ТДН-10000/110", 1))} << true
            << QString();
        QTest::newRow("short-circuit voltage changed in the transformer window")
            << "ukz window" << QStringList{warning + transformerChanged("ТДН-10000/110", 1)}
            << QStringList{refused(transformerChanged("ТДН-10000/110", 1))} << true << QString();
        QTest::newRow("rated power of substation 2's transformer changed by another program")
            << "snom 2 sql" << QStringList() << QStringList{refused(transformerChanged("ТДН-16000/110", 2))} << true
            << QString();
        QTest::newRow("transformer of substation 2 deleted by another program")
            << "transformer deleted sql" << QStringList()
            << QStringList{refused(transformerDeleted("ТДН-16000/110", 2))} << true << QString();
        QTest::newRow("user wire type added")
            << "wire type" << QStringList() << QStringList() << false << QString();
    }
    void runAsAFreshChoice()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, atEdit);
        QFETCH(QStringList, atPress);
        QFETCH(bool, again);
        QFETCH(QString, tower);

        Pages p;
        QVERIFY(p.ok());
        User = CatalogueUser::rights(true, true, true);
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        const bool rectifiers = edit.contains(QLatin1String("snom")) || edit.contains(QLatin1String("ukz"))
                                || edit.contains(QLatin1String("transformer"));
        if (rectifiers)
            p.directCurrent(kTransformer1, kTransformer2);
        else
            p.alternatingCurrent(edit.startsWith(QLatin1String("tower")) ? kTower : QString());
        if (QTest::currentTestFailed())
            return;
        const QString computed1 = p.field("Xras1TextBox")->text();
        const QString computed2 = p.field("Xras2TextBox")->text();
        p.ui.reset();

        p.edit(edit);
        if (QTest::currentTestFailed())
            return;
        COMPARE_TEXTS(p.boxes().join(QLatin1Char('\n')), atEdit.join(QLatin1Char('\n')));

        if (!atPress.isEmpty()) {
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), atPress.join(QLatin1Char('\n')));
            QVERIFY(!p.result()->isVisible());
        }
        // Храсч and Rрасч computed from the transformer's old row: every
        // press is refused with the same words until they are computed again.
        if (again) {
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), atPress.join(QLatin1Char('\n')));
            QVERIFY(!p.result()->isVisible());
        }
        if (!tower.isEmpty())
            COMPARE_TEXTS(p.box("OporaComboBox")->currentText(), tower);
        // The calculator's results of the old transformer stay as computed
        // until the user computes them again; the transformer held is the
        // stored one, or none.
        QCOMPARE(p.field("Xras1TextBox")->text(), computed1);
        QCOMPARE(p.field("Xras2TextBox")->text(), computed2);
        if (edit == QLatin1String("snom sql"))
            QCOMPARE(p.w->raschet.Trans1.snom, 6.3);
        if (edit == QLatin1String("snom 2 sql"))
            QCOMPARE(p.w->raschet.Trans2.snom, 25.0);
        if (edit == QLatin1String("ukz window"))
            QCOMPARE(p.w->raschet.Trans1.ukz_vn, 17.0);
        if (edit == QLatin1String("transformer deleted sql"))
            QCOMPARE(p.w->raschet.Trans2.id, -1);

        // What the box asks of the user.
        if (edit == QLatin1String("snom sql") || edit == QLatin1String("ukz window"))
            p.feed(1, kTransformer1);
        if (edit == QLatin1String("snom 2 sql"))
            p.feed(2, kTransformer2);
        if (edit == QLatin1String("transformer deleted sql")) {
            // The calculator offers no other transformer in its place (the
            // neighbour in the list, at the index the deleted one had).
            p.child<QPushButton>(p.settings(), "CalcTransButton2")->click();
            QCOMPARE(p.child<QComboBox>(p.w->calcParamSys, "Uclass_comboBox")->currentText(), QStringLiteral("110"));
            QCOMPARE(p.child<QComboBox>(p.w->calcParamSys, "Trans_comboBox")->currentText(), QString());
            p.child<QPushButton>(p.w->calcParamSys, "CancelButton")->click();
            p.feed(2, kReplacement);
        }
        if (QTest::currentTestFailed())
            return;
        // The new type is offered at once, as to a fresh choice; picked for
        // the first segment, the run takes it.
        QStringList offered;
        if (edit == QLatin1String("wire type")) {
            offered = CatalogueUser::entries(p.wireCell(0));
            p.pickWire(0, kAddedWire);
        }
        if (QTest::currentTestFailed())
            return;
        const QString followed = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(followed));

        p.chooseAnew(rectifiers, edit.contains(QLatin1String("deleted")), tower == kTower);
        if (edit == QLatin1String("wire type"))
            QCOMPARE(offered, CatalogueUser::entries(p.wireCell(0)));
        COMPARE_TEXTS(followed, p.run());
        KALIMAR_VERIFY_UI(p.ui);
    }

    // The line, its tower and its transformer all changed by another
    // program: one press tells all three in one box and runs nothing; with
    // Храсч1 computed again, the check of a press that finds nothing changed
    // is one statement.
    void oneBoxForEverythingAPressFinds()
    {
        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        p.feed(1, kTransformer1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(p.db.exec(QStringLiteral("UPDATE LINESEGMENT SET length = 12 WHERE l_s_id = 28; "
                                         "UPDATE opory SET ab = 7 WHERE id = 1; "
                                         "UPDATE transformator SET snom = 6.3 WHERE id = %1")
                              .arg(kTransformer1)));
        COMPARE_TEXTS(p.press().join(QLatin1Char('\n')),
                      QStringLiteral("warning|Внимание|Линия «%1» изменена в базе данных: страницы показывают её такой, "
                                     "какая она теперь.\n")
                              .arg(kEastNorth)
                          + towerChanged() + QLatin1Char('\n') + transformerChanged("ТДН-10000/110", 1) + QLatin1Char('\n')
                          + kNotRun.mid(1));
        QVERIFY(!p.result()->isVisible());
        QCOMPARE(p.w->raschet.Opora.ab, 7.0);
        QCOMPARE(p.w->raschet.Trans1.snom, 6.3);

        // Храсч1 computed again from the transformer as it now is.
        p.feed(1, kTransformer1);
        p.ui.reset();
        const quint64 before = DataBase.StatementCount();
        QVERIFY(p.w->newTask->lineCurrentForRun(p.settings()));
        QCOMPARE(DataBase.StatementCount() - before, quint64(1));
        QVERIFY(p.boxes().isEmpty());
    }

    // Храсч1 computed from a transformer whose rated power another session
    // then changes: every press is refused with the same words and Храсч1
    // stays; computed again in the calculator, it follows the new rated
    // power and the run is a fresh choice's. The figures are worked out
    // independently: Храсч1 = 0.5·(10/110)² + 0.105·10²/Sном (the
    // calculator's formula of a two-winding transformer), the melting by
    // tests/fixtures/engine_dc_reference.py (kind 9, Xsys1 as the page shows
    // it, 10 kV; both segments iced all along at -2 °C, wind 1 m/s at 45°,
    // 1.5 cm of ice of 0.5 g/cm³; step 0.1 min, at most 120 min).
    void staleComputedValuesRefuseEveryPress()
    {
        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        const auto choose = [&p] {
            p.chooseLine(kEastNorth);
            p.ice({15.7, 22.4});
            p.pick("typeschemeComboBox", QStringLiteral("Постоянный ток"));
            p.pick("schemeComboBox", QStringLiteral("Фаза-фаза 1ВУ со стороны 1ПС"));
        };
        // The calculator of substation 1 as the user fills it: the 110 kV
        // class, ТДН-10000/110, Xсис 0.5 Ohm, 10 kV of melting.
        const auto compute = [&p] {
            p.child<QPushButton>(p.settings(), "CalcTransButton1")->click();
            CCalcParamSys *calc = p.w->calcParamSys;
            auto *classes = p.child<QComboBox>(calc, "Uclass_comboBox");
            classes->setCurrentIndex(classes->findText(QStringLiteral("110")));
            auto *transformers = p.child<QComboBox>(calc, "Trans_comboBox");
            transformers->setCurrentIndex(transformers->findData(kTransformer1));
            p.child<QLineEdit>(calc, "Xsys_Edit")->setText(QStringLiteral("0.5"));
            p.child<QLineEdit>(calc, "Upl_Edit")->setText(QStringLiteral("10"));
            p.child<QPushButton>(calc, "SaveButton")->click();
            p.child<QPushButton>(calc, "CancelButton")->click();
        };
        // The run's loop current of each cycle and melting time of each
        // segment in it.
        const auto melting = [&p] {
            QStringList out;
            const TREZ_PG &r = p.settings()->rezPG;
            for (int c = 0; c < 2; ++c)
                out << QStringLiteral("%1 A, %2 min, %3 min").arg(num(r.iLoop[c]), num(r.time[c][0]), num(r.time[c][1]));
            return out;
        };
        const auto expectMelting = [&p, &melting](const double (&current)[2], const double (&time)[2][2]) {
            const QStringList got = melting();
            const TREZ_PG &r = p.settings()->rezPG;
            for (int c = 0; c < 2; ++c) {
                QVERIFY2(EngineTest::near(r.iLoop[c], current[c], 1e-9), qPrintable(got.join(QLatin1String("; "))));
                for (int k = 0; k < 2; ++k)
                    QVERIFY2(EngineTest::near(r.time[c][k], time[c][k], 1e-9), qPrintable(got.join(QLatin1String("; "))));
            }
        };
        choose();
        compute();
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("1.05413"));
        QCOMPARE(p.field("uLin1TextBox")->text(), QStringLiteral("10"));
        QVERIFY(p.db.exec(QStringLiteral("UPDATE transformator SET snom = 16 WHERE id = %1").arg(kTransformer1)));

        const QString refusal = refused(transformerChanged("ТДН-10000/110", 1));
        for (int press = 1; press <= 2; ++press) {
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), refusal);
            QVERIFY2(!p.result()->isVisible(), qPrintable(QStringLiteral("press %1").arg(press)));
            QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("1.05413"));
        }

        compute();
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0.660382"));
        QCOMPARE(p.w->raschet.Trans1.snom, 16.0);
        QVERIFY(p.press().isEmpty());
        QVERIFY(p.result()->isVisible());
        QCOMPARE(p.settings()->arrPG[0].Xsys1, 0.660382);
        expectMelting({744.2228598529924, 613.1226133468468}, {{9.8, 10.0}, {13.0, 13.4}});
        if (QTest::currentTestFailed())
            return;
        const QStringList followed = melting();

        // The same pages chosen anew, on the transformer as it now is.
        p.result()->hide();
        Report = CReport();
        choose();
        compute();
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0.660382"));
        QVERIFY(p.press().isEmpty());
        QCOMPARE(melting(), followed);
    }

    // Phase distances typed in the X_уд calculator over a catalogue tower
    // are the user's: the tower renamed in the tower window, or its
    // distances changed by another program, leaves them and the X_уд
    // computed from them, and the press runs on them without a word. The
    // calculator pressed without a distance typed keeps following the tower.
    // One distance typed is enough, whichever it is; the others stay the
    // tower's as shown.
    void distancesTypedInTheCalculatorStay_data()
    {
        QTest::addColumn<QStringList>("typed"); // the calculator's fields typed "7"
        QTest::newRow("all three") << QStringList{"aTextBox", "bTextBox", "cTextBox"};
        QTest::newRow("A-B alone") << QStringList{"aTextBox"};
        QTest::newRow("B-C alone") << QStringList{"bTextBox"};
        QTest::newRow("C-A alone") << QStringList{"cTextBox"};
    }
    void distancesTypedInTheCalculatorStay()
    {
        QFETCH(QStringList, typed);
        Pages p;
        QVERIFY(p.ok());
        User = CatalogueUser::rights(true, true, true);
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        if (QTest::currentTestFailed())
            return;
        auto *rows = p.child<QTableWidget>(p.settings(), "xUdDataTableWidget");
        // The distances the calculator takes: 7 where typed, elsewhere the
        // tower's whole (its field shows two decimals of it).
        QString distances;
        const auto calculate = [&p, rows, &distances](int row, const QStringList &fields) {
            qobject_cast<QPushButton *>(rows->cellWidget(row, 5))->click();
            CxydForm *calculator = p.w->xydForm;
            QVERIFY(calculator->isVisible());
            distances = QStringLiteral("\ntower 1");
            const char *names[] = {"aTextBox", "bTextBox", "cTextBox"};
            for (int k = 0; k < 3; ++k) {
                QLineEdit *field = p.child<QLineEdit>(calculator, names[k]);
                if (fields.contains(QLatin1String(names[k])))
                    field->setText(QStringLiteral("7"));
                distances += QLatin1Char(' ') + (fields.contains(QLatin1String(names[k])) ? QStringLiteral("7")
                                                                                           : kTowerDistances[k]);
            }
            distances += QLatin1Char('\n');
            p.child<QPushButton>(calculator, "solvButton")->click();
            p.child<QPushButton>(calculator, "closeButton")->click();
        };

        // Untouched, the distances stay the tower's: its change is followed.
        calculate(1, QStringList());
        QVERIFY(p.db.exec(QStringLiteral("UPDATE opory SET hab = 5 WHERE id = 1")));
        COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), refused(towerChanged()));

        calculate(0, typed);
        if (QTest::currentTestFailed())
            return;
        const QStringList xud = p.xud();
        p.ui.reset();
        Pages::openRow(p.w->typeOpory, QStringLiteral("SELECT id FROM opory ORDER BY us_id, id"), 1, "editButton");
        CAddTypeOpory *editor = p.w->typeOpory->addTypeOpory;
        QVERIFY(editor->isVisible());
        CatalogueUser::field(editor, QStringLiteral("name"))->setText(QStringLiteral("П110-1а"));
        CatalogueUser::press(editor, "pushButton");
        QVERIFY(!editor->isVisible());
        p.w->typeOpory->hide();
        QVERIFY(p.boxes().isEmpty());
        QCOMPARE(p.box("OporaComboBox")->currentText(), QStringLiteral("П110-1а"));
        QCOMPARE(p.xud(), xud);

        QVERIFY(p.db.exec(QStringLiteral("UPDATE opory SET ab = 15, bc = 15, ca = 15 WHERE id = 1")));
        const QString run = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(run));
        QVERIFY2(run.contains(distances), qPrintable(run));
        QCOMPARE(p.xud(), xud);
    }

    // The X_уд calculator pressed on every row with its fields left as they
    // show the tower (two decimals) changes nothing: the distances stay the
    // tower's whole, each row's X_уд is the one page 3 computed, and the
    // run is the run without it.
    void calculatorLeftAsShownChangesNothing()
    {
        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        if (QTest::currentTestFailed())
            return;
        const QString without = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(without));
        QVERIFY2(without.contains(QStringLiteral("\ntower 1 ") + kTowerDistances[0] + QLatin1Char(' ')
                                  + kTowerDistances[1] + QLatin1Char(' ') + kTowerDistances[2] + QLatin1Char('\n')),
                 qPrintable(without));
        const QList<double> pageXud = [&p] {
            QList<double> out;
            for (const txUdDataTableWidgetData &row : p.settings()->listXud)
                out << row.xud;
            return out;
        }();
        p.result()->hide();

        auto *rows = p.child<QTableWidget>(p.settings(), "xUdDataTableWidget");
        CxydForm *calculator = p.w->xydForm;
        for (int row = 0; row < rows->rowCount(); ++row) {
            qobject_cast<QPushButton *>(rows->cellWidget(row, 5))->click();
            QVERIFY(calculator->isVisible());
            QCOMPARE(p.child<QLineEdit>(calculator, "cTextBox")->text(), QStringLiteral("4.52"));
            p.child<QPushButton>(calculator, "solvButton")->click();
            p.child<QPushButton>(calculator, "closeButton")->click();
            QCOMPARE(p.settings()->listXud.at(row).xud, pageXud.at(row));
        }
        QVERIFY(!p.w->raschet.OporaRow.isEmpty());
        COMPARE_TEXTS(p.run(), without);
    }

    // «Новый расчет» forgets the tower the earlier calculation held: on a
    // line chosen anew under a direct-current scheme no edit of that tower,
    // here or by another program, is told, at its notice or at the press.
    void newCalculationForgetsTheTower_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("atEdit");
        const QStringList question{QStringLiteral("question|Вопрос|Удалить запись?")};
        QTest::newRow("tower edited in the tower window") << "tower window" << QStringList();
        QTest::newRow("tower deleted in the tower window") << "tower deleted" << question;
        QTest::newRow("tower changed by another program") << "tower sql" << QStringList();
        QTest::newRow("tower deleted by another program") << "tower deleted sql" << QStringList();
    }
    void newCalculationForgetsTheTower()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, atEdit);
        Pages p;
        QVERIFY(p.ok());
        User = CatalogueUser::rights(true, true, true);
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        p.w->findChild<QAction *>(QStringLiteral("action_4"))->trigger();
        p.directCurrent(kTransformer1, kTransformer2);
        if (QTest::currentTestFailed())
            return;
        p.ui.reset();

        p.edit(edit);
        if (QTest::currentTestFailed())
            return;
        COMPARE_TEXTS(p.boxes().join(QLatin1Char('\n')), atEdit.join(QLatin1Char('\n')));

        const QString run = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(run));
        QVERIFY2(!run.contains(QStringLiteral("Опора")), qPrintable(run));
        QVERIFY2(run.contains(QStringLiteral("\ntower 0 ")), qPrintable(run));
    }

    // The unfinished work restored at the next start ("temporary.xml")
    // holds the tower and both substations' transformers as stored: a
    // change another program makes to any of them is found at the press.
    void restoredWorkFollowsRowsChangedElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::newRow("tower") << "UPDATE opory SET ab = 15, bc = 15, ca = 15 WHERE id = 1" << refused(towerChanged());
        QTest::newRow("transformer of substation 1")
            << QStringLiteral("UPDATE transformator SET snom = 6.3 WHERE id = %1").arg(kTransformer1)
            << refused(transformerChanged("ТДН-10000/110", 1));
        QTest::newRow("transformer of substation 2")
            << QStringLiteral("UPDATE transformator SET snom = 6.3 WHERE id = %1").arg(kTransformer2)
            << refused(transformerChanged("ТДН-16000/110", 2));
    }
    void restoredWorkFollowsRowsChangedElsewhere()
    {
        QFETCH(QString, change);
        QFETCH(QString, told);
        Pages p;
        QVERIFY(p.ok());
        p.ui.setLenient(QMessageBox::Yes);
        if (change.contains(QLatin1String("opory")))
            p.alternatingCurrent(kTower);
        else
            p.directCurrent(kTransformer1, kTransformer2);
        if (QTest::currentTestFailed())
            return;
        p.restart();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(p.box("schemeComboBox")->currentText(), change.contains(QLatin1String("opory"))
                                                             ? QStringLiteral("3-х фазное КЗ")
                                                             : QStringLiteral("Фаза-фаза 1ВУ на 1ПС и 1ВУ на 2ПС"));
        p.ui.reset();

        QVERIFY(p.db.exec(change));
        COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), told);
        QVERIFY(!p.result()->isVisible());
    }

    // A change another program makes to the tower or a melting transformer
    // while this program is closed, its work kept in "temporary.xml": the
    // restored pages hold the rows the work was computed from, and the first
    // press finds the change and refuses as it does when the change comes
    // while the program runs (Храсч/Rрасч at every press until computed
    // again); then the run is a fresh choice's. Values told stale before the
    // close stay stale after it. A file of the older program, which keeps no
    // rows, is restored as the rows now are: the first press runs.
    // The calculator opened again for a substation whose Храсч and Rрасч it
    // computed starts from the system values and the voltage it computed
    // them from (page 3 shows Хсис 0 meanwhile), also after a restart: the
    // transformer changed, computing again as the refusal asks, with nothing
    // typed, gives what the same values typed anew give, and the press runs.
    void calculatorStartsFromTheValuesOfItsAnswer_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("the program running") << false;
        QTest::newRow("changed while the program was closed") << true;
    }
    void calculatorStartsFromTheValuesOfItsAnswer()
    {
        QFETCH(bool, restart);
        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.alternatingCurrent(QString());
        // Uсис 115 typed over the class's 110.
        const QStringList values{QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("115"),
                                 QStringLiteral("6")};
        p.feedTyped(1, kTransformer1, values);
        QCOMPARE(p.field("xSys1TextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.field("rSys1TextBox")->text(), QStringLiteral("0"));
        if (restart)
            p.restart([&p] { p.edit(QStringLiteral("snom sql")); });
        else
            p.edit(QStringLiteral("snom sql"));
        if (QTest::currentTestFailed())
            return;
        COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), refused(transformerChanged("ТДН-10000/110", 1)));

        QCOMPARE(p.feedTyped(1, kTransformer1, {}), values);
        const QString x = p.field("Xras1TextBox")->text(), r = p.field("Rras1TextBox")->text();
        // The changed ТДН-10000/110 (6.3 MVA, 10.5 %, 60 kW) at 6 kV from
        // 115 kV: k = (6/115)², z = 6²/6.3 Ohm.
        const double k = (6.0 / 115) * (6.0 / 115), z = 36 / 6.3;
        QCOMPARE(x, Text::num(1 * k + 0.105 * z));
        QCOMPARE(r, Text::num(0.5 * k + 0.06 / 6.3 * z));
        QCOMPARE(p.feedTyped(1, kTransformer1, values), values);
        QCOMPARE(p.field("Xras1TextBox")->text(), x);
        QCOMPARE(p.field("Rras1TextBox")->text(), r);
        QVERIFY(p.press().isEmpty());
        QVERIFY(p.result()->isVisible());
        p.result()->hide();

        // Хсис typed anew: the answer goes, and its values with it.
        QLineEdit *xSys = p.field("xSys1TextBox");
        xSys->selectAll();
        QTest::keyClicks(xSys, QStringLiteral("0.7"));
        QCOMPARE(p.field("Xras1TextBox")->text(), QStringLiteral("0"));
        QCOMPARE(p.feedTyped(1, kTransformer1, {}),
                 (QStringList{QStringLiteral("0.7"), QStringLiteral("0"), QStringLiteral("110"), QStringLiteral("6")}));
    }

    void workChangedWhileClosedIsFoundAtThePress_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("when");        // "closed", "told before closing", "older file"
        QTest::addColumn<QStringList>("atPress"); // empty: the first press runs
        QTest::addColumn<bool>("again");          // the second press refused the same
        QTest::addColumn<QString>("tower");       // what page 2's tower box shows then

        QTest::newRow("tower distances changed")
            << "tower sql" << "closed" << QStringList{refused(towerChanged())} << false << kTower;
        QTest::newRow("tower deleted")
            << "tower deleted sql" << "closed" << QStringList{refused(towerDeleted())} << false << kManualTower;
        QTest::newRow("rated power of substation 1's transformer changed")
            << "snom sql" << "closed" << QStringList{refused(transformerChanged("ТДН-10000/110", 1))} << true
            << QString();
        QTest::newRow("rated power of substation 2's transformer changed")
            << "snom 2 sql" << "closed" << QStringList{refused(transformerChanged("ТДН-16000/110", 2))} << true
            << QString();
        QTest::newRow("transformer of substation 2 deleted")
            << "transformer deleted sql" << "closed" << QStringList{refused(transformerDeleted("ТДН-16000/110", 2))}
            << true << QString();
        QTest::newRow("rated power changed and told before closing")
            << "snom sql" << "told before closing" << QStringList{refused(transformerChanged("ТДН-10000/110", 1))}
            << true << QString();
        QTest::newRow("transformer deleted and told before closing")
            << "transformer deleted sql" << "told before closing"
            << QStringList{refused(transformerDeleted("ТДН-16000/110", 2))} << true << QString();
        QTest::newRow("rated power changed, a file of the older program")
            << "snom sql" << "older file" << QStringList() << false << QString();
    }
    void workChangedWhileClosedIsFoundAtThePress()
    {
        QFETCH(QString, edit);
        QFETCH(QString, when);
        QFETCH(QStringList, atPress);
        QFETCH(bool, again);
        QFETCH(QString, tower);

        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        const bool rectifiers = !edit.startsWith(QLatin1String("tower"));
        if (rectifiers)
            p.directCurrent(kTransformer1, kTransformer2);
        else
            p.alternatingCurrent(kTower);
        if (QTest::currentTestFailed())
            return;
        const QString computed1 = p.field("Xras1TextBox")->text();
        const QString computed2 = p.field("Xras2TextBox")->text();

        if (when == QLatin1String("told before closing")) {
            p.edit(edit);
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), atPress.join(QLatin1Char('\n')));
        }
        p.restart([&] {
            if (when == QLatin1String("older file")) {
                // The elements of the rows are the last of "Data": without
                // them the file is the older program's, byte for byte.
                QFile file(QStringLiteral("temporary.xml"));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QString older = QString::fromUtf8(file.readAll());
                file.close();
                const int rows = older.indexOf(QStringLiteral("\n        <Opora_row>"));
                const int data = older.indexOf(QStringLiteral("\n    </Data>"));
                QVERIFY(rows > 0 && data > rows);
                older.remove(rows, data - rows);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(older.toUtf8());
            }
            if (when != QLatin1String("told before closing"))
                p.edit(edit);
        });
        if (QTest::currentTestFailed())
            return;

        if (!atPress.isEmpty()) {
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), atPress.join(QLatin1Char('\n')));
            QVERIFY(!p.result()->isVisible());
        }
        if (again) {
            COMPARE_TEXTS(p.press().join(QLatin1Char('\n')), atPress.join(QLatin1Char('\n')));
            QVERIFY(!p.result()->isVisible());
        }
        if (!tower.isEmpty())
            COMPARE_TEXTS(p.box("OporaComboBox")->currentText(), tower);
        // Restored as computed, and kept so until the user computes them again.
        if (rectifiers) {
            QCOMPARE(p.field("Xras1TextBox")->text(), computed1);
            QCOMPARE(p.field("Xras2TextBox")->text(), computed2);
        }

        // What the box asks of the user.
        if (edit == QLatin1String("snom sql") && !atPress.isEmpty())
            p.feed(1, kTransformer1);
        if (edit == QLatin1String("snom 2 sql"))
            p.feed(2, kTransformer2);
        if (edit == QLatin1String("transformer deleted sql"))
            p.feed(2, kReplacement);
        if (QTest::currentTestFailed())
            return;
        const QString followed = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(followed));
        // The older file: the run goes on, on Храсч1 of the old rated power,
        // as it always did with such a file.
        if (atPress.isEmpty()) {
            QVERIFY2(!followed.contains(QStringLiteral("warning|")), qPrintable(followed));
            return;
        }

        p.chooseAnew(rectifiers, edit.contains(QLatin1String("deleted")), tower == kTower);
        COMPARE_TEXTS(followed, p.run());
        KALIMAR_VERIFY_UI(p.ui);
    }

    // Distances typed over the tower's in the X_уд calculator are the
    // user's: restored from "temporary.xml" they stay (not the tower's), and
    // a change of the tower while the program was closed changes nothing.
    void typedDistancesStayTheUsersAfterARestart()
    {
        Pages p;
        QVERIFY(p.ok());
        p.conf()->openXls = false;
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        if (QTest::currentTestFailed())
            return;
        auto *rows = p.child<QTableWidget>(p.settings(), "xUdDataTableWidget");
        CxydForm *calculator = p.w->xydForm;
        for (int row = 0; row < rows->rowCount(); ++row) {
            qobject_cast<QPushButton *>(rows->cellWidget(row, 5))->click();
            QVERIFY(calculator->isVisible());
            p.child<QLineEdit>(calculator, "aTextBox")->setText(QStringLiteral("7.25"));
            p.child<QPushButton>(calculator, "solvButton")->click();
            p.child<QPushButton>(calculator, "closeButton")->click();
        }
        QVERIFY(p.w->raschet.OporaRow.isEmpty());
        const QStringList xud = p.xud();
        const QString typed = QStringLiteral("\ntower 1 7.25 ") + kTowerDistances[1] + QLatin1Char(' ')
                              + kTowerDistances[2] + QLatin1Char('\n');
        const QString before = p.run();
        QVERIFY2(before.contains(typed), qPrintable(before));

        p.restart([&p] { QVERIFY(p.db.exec(QStringLiteral("UPDATE opory SET ab = 15, bc = 15, ca = 15 WHERE id = 1"))); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(p.box("OporaComboBox")->currentText(), kTower);
        QVERIFY(p.w->raschet.OporaRow.isEmpty());
        QCOMPARE(p.xud(), xud);
        const QString after = p.run();
        QVERIFY2(p.result()->isVisible(), qPrintable(after));
        QVERIFY2(after.contains(typed), qPrintable(after));
        QCOMPARE(p.xud(), xud);
        KALIMAR_VERIFY_UI(p.ui);
    }

    // A tower added in the tower window is offered on page 2 at once, as to
    // a fresh choice of the scheme type; the tower chosen stays, and so does
    // X_уд.
    void towerListFollowsTheCatalogue()
    {
        Pages p;
        QVERIFY(p.ok());
        User = CatalogueUser::rights(true, true, true);
        p.ui.setLenient(QMessageBox::Yes);
        p.alternatingCurrent(kTower);
        const QStringList xud = p.xud();

        p.w->typeOpory->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.w->typeOpory));
        CatalogueUser::press(p.w->typeOpory, "addButton");
        CAddTypeOpory *editor = p.w->typeOpory->addTypeOpory;
        QVERIFY(editor->isVisible());
        CatalogueUser::field(editor, QStringLiteral("name"))->setText(QStringLiteral("П110-Новая"));
        QComboBox *classes = CatalogueUser::chooser(editor, QStringLiteral("comboBox_us_id"));
        classes->setCurrentIndex(classes->findText(QStringLiteral("110")));
        for (const char *name : {"cep", "ab", "bc", "ca", "a0", "b0", "c0", "hab", "hac"})
            CatalogueUser::field(editor, QLatin1String(name))->setText(QStringLiteral("4"));
        CatalogueUser::press(editor, "pushButton");
        QVERIFY(!editor->isVisible());
        p.w->typeOpory->hide();
        QVERIFY(p.boxes().isEmpty());

        const QStringList offered = CatalogueUser::entries(p.box("OporaComboBox"));
        QVERIFY(offered.contains(QStringLiteral("П110-Новая")));
        QCOMPARE(p.box("OporaComboBox")->currentText(), kTower);
        QCOMPARE(p.xud(), xud);
        p.pick("typeschemeComboBox", QStringLiteral("Переменный ток"));
        QCOMPARE(offered, CatalogueUser::entries(p.box("OporaComboBox")));
    }
};

QTEST_MAIN(TestFollowedRows)
#include "test_followedrows.moc"
