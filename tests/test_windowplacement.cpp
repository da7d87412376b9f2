// Where the program's windows open: centred over the window that opened
// them, inside the screen (800 × 600 in the offscreen tests).
#include "archive/carchivetaskform.h"
#include "network/caddstationform.h"
#include "shell/caboutform.h"
#include "shell/mainwindow.h"
#include "tests/support/networkprogram.h"
#include "tests/support/recordingui.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// window inside the screen and centred over opener on each axis, unless
// the screen's edge stopped it there.
void verifyOver(const QWidget *window, const QWidget *opener)
{
    const int slack = 3; // the frame the platform draws
    const QRect frame = window->frameGeometry();
    const QRect screen = screenArea();
    QVERIFY2(window->isVisible(), qPrintable(window->windowTitle()));
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4×%5 off the screen")
                                                      .arg(window->windowTitle())
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
    const QPoint want = opener->frameGeometry().center();
    const QPoint got = frame.center();
    QVERIFY2(std::abs(got.x() - want.x()) <= slack || frame.left() == screen.left()
                 || frame.right() == screen.right(),
             qPrintable(QStringLiteral("%1: centre x %2, opener's %3").arg(window->windowTitle()).arg(got.x()).arg(want.x())));
    QVERIFY2(std::abs(got.y() - want.y()) <= slack || frame.top() == screen.top()
                 || frame.bottom() == screen.bottom(),
             qPrintable(QStringLiteral("%1: centre y %2, opener's %3").arg(window->windowTitle()).arg(got.y()).arg(want.y())));
}

void placeMainWindow(MainWindow *w, const QRect &geometry)
{
    w->showNormal();
    w->setGeometry(geometry);
    w->move(geometry.topLeft());
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LoggedInProgram::hideAll(); }

    void testScreen() { QCOMPARE(screenArea(), QRect(0, 0, 800, 600)); }

    // The about window (some 660 × 290) opened from the main window: centred over
    // it, or as near as the screen lets it be.
    void fromTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("edges"); // the screen edges it must stand at
        QTest::newRow("room around") << QRect(50, 50, 700, 500) << 0;
        QTest::newRow("main window half off to the left") << QRect(-500, 50, 700, 500) << int(Qt::LeftEdge);
        QTest::newRow("main window low on the right") << QRect(400, 350, 700, 500)
                                                       << int(Qt::RightEdge | Qt::BottomEdge);
    }
    void fromTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(int, edges);
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        placeMainWindow(p.w.get(), main);
        CaboutForm *about = p.w->aboutForm;
        p.w->findChild<QAction *>(QStringLiteral("action_22"))->trigger();
        verifyOver(about, p.w.get());
        const QRect frame = about->frameGeometry();
        QCOMPARE(frame.left() == 0, bool(edges & Qt::LeftEdge));
        QCOMPARE(frame.right() == 799, bool(edges & Qt::RightEdge));
        QCOMPARE(frame.bottom() == 599, bool(edges & Qt::BottomEdge));
        KALIMAR_VERIFY_UI(ui);
    }

    // The network tree (1000 × 575) from the main window: wider than the
    // screen, it keeps its size with its left edge on the screen; its add
    // window opens over it.
    void fromAnotherForm()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        placeMainWindow(p.w.get(), QRect(60, 20, 700, 560));
        p.w->findChild<QToolButton *>(QStringLiteral("toolButton_2"))->click();
        CsubstationLineForm *tree = p.tree();
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->size(), QSize(1000, 575));
        QCOMPARE(tree->frameGeometry().left(), 0);
        QVERIFY(std::abs(tree->frameGeometry().center().y() - p.w->frameGeometry().center().y()) <= 3);

        auto *add = NetworkProgram::child<QPushButton>(tree, "addButton");
        QVERIFY(add->isEnabled());
        add->click();
        QWidget *station = p.w->addStationForm;
        verifyOver(station, tree);
        // Well inside the screen: exactly centred.
        QVERIFY(std::abs(station->frameGeometry().center().x() - tree->frameGeometry().center().x()) <= 3);
        QVERIFY(std::abs(station->frameGeometry().center().y() - tree->frameGeometry().center().y()) <= 3);

        // Opened again after the user moved the opener: over it again.
        station->hide();
        tree->move(-600, -500);
        add->click();
        verifyOver(station, tree);
        QCOMPARE(station->frameGeometry().topLeft(), QPoint(0, 0));
        KALIMAR_VERIFY_UI(ui);
    }

    // A size kept in "gui.ini" stays; only the place is chosen on showing.
    void keptSizeStays()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.w->archiveTaskForm->resize(700, 420);
        p.w->SaveGui();
        p.w.reset();
        MainWindow again;
        again.configuration->hide();
        QCOMPARE(again.archiveTaskForm->size(), QSize(700, 420));
        placeMainWindow(&again, QRect(20, 30, 500, 400));
        again.findChild<QToolButton *>(QStringLiteral("toolButton"))->click();
        verifyOver(again.archiveTaskForm, &again);
        QCOMPARE(again.archiveTaskForm->size(), QSize(700, 420));
        KALIMAR_VERIFY_UI(ui);
    }

    // Before the login nothing else is shown: the login window stands in the
    // middle of the screen.
    void loginWindowInTheMiddle()
    {
        NetworkProgram p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        p.w->configuration->hide();
        p.w->hide();
        p.w->configuration->show();
        const QRect frame = p.w->configuration->frameGeometry();
        QVERIFY(screenArea().contains(frame));
        QVERIFY((frame.center() - screenArea().center()).manhattanLength() <= 6);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "test_windowplacement.moc"
