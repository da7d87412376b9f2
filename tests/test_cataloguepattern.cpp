/*
 * Clicks through the seven catalogue list windows and checks that they treat ticks, buttons and
 * user rights alike. listWindows() gives each window a name for failure messages and a way to read
 * its index, so one loop can run the same steps on them. clickRule() performs a string of clicks
 * and key presses and compares the ticked rows, the buttons and the index; rightsHideButtons()
 * logs in with different rights and compares the visible buttons. Each window is hidden before the
 * loop goes on to the next one.
 */
#include "catalogues/cclasswireform.h"
#include "catalogues/cmarkwiresform.h"
#include "catalogues/ctypeopory.h"
#include "catalogues/ctypetransformator.h"
#include "network/cbetaform.h"
#include "network/cclassuvlform.h"
#include "network/cwindspeedform.h"
#include "tests/support/catalogueuser.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace CatalogueUser;

// Makes tUser known to the meta-type system, which addColumn<tUser>() needs for a data column.
Q_DECLARE_METATYPE(tUser)

namespace {

// A list window of the pattern with its `index`.
struct ListWindow
{
    QString name;
    QWidget *window;
    // Read through a function because the index changes with the clicks and the windows share no
    // type here that has it.
    std::function<int()> index;
};

// The entries hold bare pointers and capture w, so the list must not outlive the main window.
QList<ListWindow> listWindows(MainWindow *w)
{
    return {
        {QStringLiteral("CwindSpeedForm"), w->windSpeedForm, [w] { return w->windSpeedForm->index; }},
        {QStringLiteral("CclassUVlForm"), w->classUVlForm, [w] { return w->classUVlForm->index; }},
        {QStringLiteral("CbetaForm"), w->betaForm, [w] { return w->betaForm->index; }},
        {QStringLiteral("CclassWireForm"), w->classWireForm, [w] { return w->classWireForm->index; }},
        {QStringLiteral("CmarkWiresForm"), w->markWiresForm, [w] { return w->markWiresForm->index; }},
        {QStringLiteral("CTypeOpory"), w->typeOpory, [w] { return w->typeOpory->index; }},
        {QStringLiteral("CTypeTransformator"), w->typeTransformator, [w] { return w->typeTransformator->index; }},
    };
}

} // namespace

// The list windows of every catalogue on the shared pattern: the click rule
// and the rights, the same for each of them.
class TestCataloguePattern : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    // Steps: "tN" a click on row N's text, "bN" a click on row N's box,
    // "sN" the space key on row N's box.
    void clickRule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("index");
        QTest::newRow("nothing clicked") << "" << QList<int>{} << false << false << -1;
        QTest::newRow("a row's text") << "t1" << QList<int>{1} << true << true << 1;
        QTest::newRow("three boxes, then the text of a fourth") << "b0 b1 b2 t3" << QList<int>{3} << true << true << 3;
        QTest::newRow("one box") << "b2" << QList<int>{2} << true << true << 2;
        // Two ticks: delete works on several rows, edit on a single one, so it is disabled; the
        // index is the row clicked last.
        QTest::newRow("two boxes") << "b0 b2" << QList<int>{0, 2} << false << true << 2;
        // The index falls back to the row still ticked, not to the one just clicked.
        QTest::newRow("two boxes, one unticked") << "b0 b2 b2" << QList<int>{0} << true << true << 0;
        QTest::newRow("the last box unticked") << "b1 b1" << QList<int>{} << false << false << -1;
        QTest::newRow("a text click unticks the boxes") << "b0 b2 t0" << QList<int>{0} << true << true << 0;
        // The space key changes the tick without running the click rule: two rows are ticked, yet
        // the buttons and the index stay as the text click left them.
        QTest::newRow("space after a text click") << "t1 s2" << QList<int>{1, 2} << true << true << 1;
        QTest::newRow("space unticks the second of two") << "b0 b1 s1" << QList<int>{0} << false << true << 1;
        QTest::newRow("space on an empty selection") << "s3" << QList<int>{3} << false << false << -1;
    }

    void clickRule()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(int, index);
        LoggedInProgram p(rights(true, true, true));
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        for (const ListWindow &l : listWindows(p.w.get())) {
            l.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(l.window));
            QTableWidget *t = tableOf(l.window);
            // The steps name rows up to 3, so fewer than four rows would break them.
            QVERIFY2(t->rowCount() >= 4, qPrintable(l.name));
            // The steps of "nothing clicked" are an empty string; SkipEmptyParts turns it into no
            // step instead of one empty step.
            for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int row = step.mid(1).toInt();
                if (step.startsWith(QLatin1Char('t')))
                    clickText(t, row);
                else if (step.startsWith(QLatin1Char('b')))
                    clickBox(t, row);
                else
                    spaceOnBox(t, row);
            }
            // The qualified name calls the helper, which the fetched list hides.
            QCOMPARE(CatalogueUser::ticked(t), ticked);
            QVERIFY2(button(l.window, "editButton")->isEnabled() == edit, qPrintable(l.name));
            QVERIFY2(button(l.window, "deleteButton")->isEnabled() == remove, qPrintable(l.name));
            QVERIFY2(button(l.window, "addButton")->isEnabled(), qPrintable(l.name));
            QCOMPARE(l.index(), index);
            // A reload leaves nothing ticked and both disabled; index stays.
            l.window->hide();
            l.window->show();
            QVERIFY(CatalogueUser::ticked(t).isEmpty());
            QVERIFY(!button(l.window, "editButton")->isEnabled());
            QVERIFY(!button(l.window, "deleteButton")->isEnabled());
            QCOMPARE(l.index(), index);
            l.window->hide();
        }
        KALIMAR_VERIFY_UI(ui);
    }

    void rightsHideButtons_data()
    {
        QTest::addColumn<tUser>("user");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("deleteByClick");
        // The visible column lists names in the order the test asks for the buttons, since the
        // joined strings are compared.
        QTest::newRow("all three") << rights(true, true, true) << "add edit delete close" << true;
        QTest::newRow("no edit") << rights(true, false, true) << "add delete close" << true;
        QTest::newRow("no create") << rights(false, true, true) << "edit delete close" << true;
        QTest::newRow("no delete") << rights(true, true, false) << "add edit close" << false;
        QTest::newRow("none") << rights(false, false, false) << "close" << false;
    }

    void rightsHideButtons()
    {
        QFETCH(tUser, user);
        QFETCH(QString, visible);
        QFETCH(bool, deleteByClick);
        LoggedInProgram p(user);
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        for (const ListWindow &l : listWindows(p.w.get())) {
            l.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(l.window));
            // Shown twice: hidden buttons stay hidden, the others shown.
            l.window->hide();
            l.window->show();
            QStringList shown;
            for (const char *name : {"addButton", "editButton", "deleteButton", "closeButton"})
                if (button(l.window, name)->isVisible())
                    shown << QString::fromLatin1(name).remove(QStringLiteral("Button"));
            QCOMPARE(shown.join(QLatin1Char(' ')), visible);
            clickText(tableOf(l.window), 0);
            QVERIFY2(button(l.window, "deleteButton")->isVisible() == deleteByClick, qPrintable(l.name));
            // The click enables the delete button even where the right is missing; what keeps such
            // a user from it is that the button is hidden.
            QVERIFY(button(l.window, "deleteButton")->isEnabled());
            QCOMPARE(l.index(), 0);
            // Close needs no right: it is visible in all five data rows.
            QTest::mouseClick(button(l.window, "closeButton"), Qt::LeftButton);
            QVERIFY(!l.window->isVisible());
        }
        KALIMAR_VERIFY_UI(ui);
    }
};

QTEST_MAIN(TestCataloguePattern)
#include "test_cataloguepattern.moc"
