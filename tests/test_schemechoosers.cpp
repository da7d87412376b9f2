// The choosers of the automatic choice and of the combined melting, opened
// from the scheme page of the built database and clicked as a user clicks.

#include "shell/mainwindow.h"
#include "tests/support/recordingui.h"
#include "tests/support/workpages.h"
#include "workspace/ccheckautospg.h"
#include "workspace/ccheckcombospg.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// The entry texts picked in the combo boxes. kAutomatic and kCombined are compared with the window
// titles of the two choosers as well, so a changed caption has to be changed in both places.
const QString kDirect = QStringLiteral("Постоянный ток");
const QString kAlternating = QStringLiteral("Переменный ток");
const QString kAutomatic = QStringLiteral("Автоматический выбор схемы плавки");
const QString kCombined = QStringLiteral("Комбинированная плавка");
const QString kEastNorth = QStringLiteral("Восточная-Северная 110 кВ");

// Drives the two choosers on top of the work pages. The helpers read the tables as short strings
// or code lists, so one comparison covers all rows, and they click through the mouse instead of
// calling the windows' handlers. They dereference widgets and items without a test, so p.ok() has
// to be checked first.
struct Choosers : WorkPages
{
    // As a member of the derived struct it is constructed after the WorkPages base and destroyed
    // before it, so it is there for the clicks of a test but not while the base is being set up.
    CRecordingUi ui;

    CCheckAutoSPG *autoList() const { return w->checkAutoSPG; }
    CCheckComboSPG *combo() const { return w->checkComboSPG; }
    QTableWidget *autoTable() const { return child<QTableWidget>(autoList(), "AutoSchem"); }
    // Hides WorkPages::table(), which therefore has to be called with its class name. Any k other
    // than 1 gives the second table.
    QTableWidget *table(int k) const { return child<QTableWidget>(combo(), k == 1 ? "ComboSchem1" : "ComboSchem2"); }
    // Both choosers have a SaveButton and a CancelButton, so the window to search in has to be
    // passed along.
    QPushButton *button(QWidget *window, const char *name) const { return child<QPushButton>(window, name); }

    // The last pick is what shows the chooser. It returns while the application-modal window is
    // still open, so the test can go on clicking in it; picking the scheme entry again later is
    // enough to reopen it.
    void open(const QString &type, const QString &entry)
    {
        chooseLine(kEastNorth);
        pick("typeschemeComboBox", type);
        pick("schemeComboBox", entry);
    }
    // A click on the middle of a cell, as the mouse gives it.
    static void click(QTableWidget *t, int row, int column)
    {
        // visualRect() is in viewport coordinates, so the event goes to the viewport and not to
        // the table. A hidden column has an empty rectangle and cannot be hit this way, which is
        // why the combined tables are clicked in column 1.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(row, column)).center());
    }
    void clickHeaderBox() const
    {
        QHeaderView *h = autoTable()->horizontalHeader();
        // 8 pixels into section 0, at half height: inside the indicator, which starts 3 pixels
        // from the section's left edge (see the rectangle in automaticList).
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 8, h->height() / 2));
    }
    // One character per row, row 0 first: with 13 rows and only rows 1 and 12 ticked the result is
    // "0100000000001". Reads what the window shows, saved or not.
    QString ticks() const
    {
        QString out;
        for (int r = 0; r < autoTable()->rowCount(); ++r)
            out += autoTable()->item(r, 0)->checkState() == Qt::Checked ? '1' : '0';
        return out;
    }
    // The stored counterpart of ticks(). It starts at entry 2 because the first two entries of
    // listScheme have no row, so character i belongs to listScheme[i + 2] and to table row i, and
    // the two strings can be compared directly.
    QString flags1() const
    {
        QString out;
        for (int k = 2; k < scheme()->listScheme.size(); ++k)
            out += QString::number(scheme()->listScheme[k].checked1);
        return out;
    }
    // Reads the items and not the painted cells, so it works for hidden columns too; column 2 of
    // the combined tables holds the scheme codes.
    static QStringList column(const QTableWidget *t, int c)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, c)->text();
        return out;
    }
    // Codes of the selected rows.
    static QStringList selected(const QTableWidget *t)
    {
        QStringList out;
        // Selection is asked of the visible column 1, the code is taken from the hidden column 2
        // of the same row. The result is in row order, whatever the order of the clicks.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1)->isSelected())
                out << t->item(r, 2)->text();
        return out;
    }
    static QStringList enabled(const QTableWidget *t)
    {
        QStringList out;
        // Looks at the item flag of column 1, the cell a user can click, so a list shorter than
        // the table means that the other rows are blocked.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1)->flags() & Qt::ItemIsEnabled)
                out << t->item(r, 2)->text();
        return out;
    }
    // Gives -1 when the code is not in the table.
    static int row(const QTableWidget *t, const QString &code) { return column(t, 2).indexOf(code); }
    // Reads the expected text from the database, so that the captions are checked against a source
    // other than the window itself.
    QString description(const QString &code) const
    {
        return TestDb::scalar(QStringLiteral("SELECT description FROM SCHEME WHERE name = $1"), {code});
    }
};

} // namespace

// Each test makes its own Choosers, so it starts from its own pages and flags. Inside one test the
// steps build on each other: saved pairs, ticks and the state of the header box carry over from
// one showing to the next.
class TestSchemeChoosers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function, including one that returned early at a failed
    // check. combinedAlternatingCurrent also ends with its chooser still open, as its last Save is
    // refused.
    void cleanup() { LoggedInProgram::hideAll(); }

    void windows()
    {
        // The choosers are examined without being opened: they exist as soon as the pages do.
        Choosers p;
        QVERIFY(p.ok());
        QCOMPARE(p.autoList()->windowTitle(), kAutomatic);
        QCOMPARE(p.autoList()->size(), QSize(651, 531));
        QVERIFY(p.autoList()->isWindow());
        QCOMPARE(p.autoList()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(p.autoList()->styleSheet(), QStringLiteral("font-size: 15px;"));
        QCOMPARE(p.child<QLabel>(p.autoList(), "label_3")->text(), QStringLiteral("Выберите схемы плавки:"));
        QTableWidget *a = p.autoTable();
        // qobject_cast gives null for a plain QHeaderView. automaticList calls boxTicked() on this
        // header and depends on the type.
        QVERIFY(qobject_cast<MyHeader *>(a->horizontalHeader()));
        QCOMPARE(a->horizontalHeaderItem(0)->text(), QStringLiteral("     Все"));
        QCOMPARE(a->horizontalHeaderItem(1)->text(), QStringLiteral("Название"));
        QCOMPARE(a->styleSheet(), QStringLiteral("QHeaderView::section {\n  font-size: 15px;\n  background-color: "
                                                 "rgb(220, 220, 220);\n}\nfont-size: 15px"));
        QCOMPARE(a->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!a->verticalHeader()->isVisible());
        QCOMPARE(a->horizontalHeader()->sectionSize(0), 60);
        QCOMPARE(a->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(a->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);

        QCOMPARE(p.combo()->windowTitle(), kCombined);
        QCOMPARE(p.combo()->size(), QSize(817, 386));
        QCOMPARE(p.combo()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(p.child<QLabel>(p.combo(), "label")->text(), QStringLiteral("Первая схема плавки"));
        QCOMPARE(p.child<QLabel>(p.combo(), "label_2")->text(), QStringLiteral("Вторая схема плавки"));
        for (int k : {1, 2}) {
            QTableWidget *t = p.table(k);
            QCOMPARE(t->columnCount(), 3);
            // Only the name column shows. Column 0 carries a check state and column 2 the scheme
            // code, both read by the tests below.
            QVERIFY(t->isColumnHidden(0) && !t->isColumnHidden(1) && t->isColumnHidden(2));
            QCOMPARE(t->styleSheet(), QStringLiteral("QTableWidget::item{ selection-background-color: green}"));
            QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(t->horizontalHeader()->isHidden() && t->verticalHeader()->isHidden());
        }
        for (QWidget *window : {static_cast<QWidget *>(p.autoList()), static_cast<QWidget *>(p.combo())}) {
            QCOMPARE(p.button(window, "SaveButton")->text(), QStringLiteral("Сохранить"));
            QCOMPARE(p.button(window, "CancelButton")->text(), QStringLiteral("Отменить"));
            QCOMPARE(p.button(window, "SaveButton")->maximumSize(), QSize(100, 45));
        }
    }

    // The list, the header box, single rows, Save and Cancel.
    void automaticList()
    {
        Choosers p;
        QVERIFY(p.ok());
        // The query on the Log table below finds its row only with logging switched on.
        QVERIFY(p.conf()->log);
        p.open(kDirect, kAutomatic);
        QVERIFY(p.autoList()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Logger = 'Kalimar.CheckAutoSPG' "
                                               "AND Level = 'DEBUG' AND Message = 'Инициализация компонентов'")),
                 QStringLiteral("1"));
        QTableWidget *t = p.autoTable();
        QCOMPARE(t->rowCount(), 13);
        QStringList expected;
        // Skips the two entries without a row, as flags1() does: the 13 rows stand for entries 2
        // to 14, from cF_F10 in row 0 to cF_Z10 in row 12.
        for (int k = 2; k < p.scheme()->listScheme.size(); ++k)
            expected << p.scheme()->listScheme[k].description;
        QCOMPARE(Choosers::column(t, 1), expected);
        QCOMPARE(p.scheme()->listScheme[2].name, QStringLiteral("cF_F10"));
        QCOMPARE(p.scheme()->listScheme.last().name, QStringLiteral("cF_Z10"));
        QCOMPARE(p.ticks(), QString(13, '0'));

        // The header box: the first click ticks all and is painted ticked,
        // the second unticks all.
        MyHeader *header = qobject_cast<MyHeader *>(t->horizontalHeader());
        QVERIFY(header->isVisible());
        // The reference picture. It has to be taken before the first click, since the later
        // pictures are compared with it.
        const QImage unticked = header->grab().toImage();
        p.clickHeaderBox();
        QVERIFY(header->boxTicked());
        QCOMPARE(p.ticks(), QString(13, '1'));
        const QImage tickedImage = header->grab().toImage();
        QStyleOptionButton box;
        box.initFrom(header);
        // The place of the indicator: size and height as the style gives them, then moved to 3
        // pixels from the left edge of section 0. The rectangle is in widget coordinates, which
        // equal the pixels of the grabbed image at a device pixel ratio of 1.
        QRect r = header->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, header);
        r.moveLeft(header->sectionViewportPosition(0) + 3);
        QVERIFY(tickedImage.copy(r) != unticked.copy(r));
        // The 200 pixels to the right of the box must not change, so ticking repaints the
        // indicator and leaves the caption alone.
        QCOMPARE(tickedImage.copy(QRect(r.right() + 1, 0, 200, header->height())),
                 unticked.copy(QRect(r.right() + 1, 0, 200, header->height())));
        // The expected picture: the unticked header with the style's own ticked indicator painted
        // over it, so the check holds for whichever style the test runs under. The inner block
        // ends the painter before the image is read.
        QImage drawn = unticked;
        {
            QPainter painter(&drawn);
            box.rect = r;
            // Replaces the flags that initFrom() took from the header, such as enabled, so the
            // indicator is drawn with this one flag only.
            box.state = QStyle::State_On;
            header->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
        }
        // The indicator ticked, as the style draws it (its antialiased
        // corners blend with what was under them).
        const QRect inside = r.adjusted(1, 1, -1, -1);
        QCOMPARE(tickedImage.copy(inside), drawn.copy(inside));
        p.clickHeaderBox();
        QVERIFY(!header->boxTicked());
        QCOMPARE(p.ticks(), QString(13, '0'));
        // The whole header is compared here, not just the box: two clicks lead back to exactly the
        // first picture.
        QCOMPARE(header->grab().toImage(), unticked);

        // Rows one by one leave the header box as it was; a click on the
        // name toggles the row, a click on the box itself too.
        Choosers::click(t, 1, 1);
        Choosers::click(t, 3, 1);
        Choosers::click(t, 3, 1);
        Choosers::click(t, 12, 1);
        QCOMPARE(p.ticks(), QStringLiteral("0100000000001"));
        QVERIFY(!header->boxTicked());
        // Now rows 1, 5 and 12 are ticked while the header box is not. The header click sets all
        // rows to the box's new state instead of inverting each one, so the mixture becomes 13
        // ticks.
        t->item(5, 0)->setCheckState(Qt::Checked);
        p.clickHeaderBox();
        QCOMPARE(p.ticks(), QString(13, '1'));
        // Unticking a single row does not untick the header box, so from here on the box and the
        // rows disagree.
        Choosers::click(t, 0, 1);
        QVERIFY(header->boxTicked());
        QCOMPARE(p.ticks(), QStringLiteral("0111111111111"));

        // Cancel stores nothing; the next showing starts from the flags.
        p.button(p.autoList(), "CancelButton")->click();
        QVERIFY(!p.autoList()->isVisible());
        QCOMPARE(p.flags1(), QString(13, '0'));
        p.pick("schemeComboBox", kAutomatic);
        QCOMPARE(p.ticks(), QString(13, '0'));
        // The header box keeps its state across showings.
        QVERIFY(header->boxTicked());

        // The rows were all unticked on reopening, so these two clicks alone make the string with
        // characters 2 and 4 set.
        Choosers::click(t, 2, 1);
        Choosers::click(t, 4, 1);
        p.button(p.autoList(), "SaveButton")->click();
        QVERIFY(!p.autoList()->isVisible());
        QCOMPARE(p.flags1(), QStringLiteral("0010100000000"));
        // The two entries without a row must stay untouched by Save; flags1() leaves them out and
        // would not show it.
        QCOMPARE(p.scheme()->listScheme[0].checked1, 0);
        QCOMPARE(p.scheme()->listScheme[1].checked1, 0);
        p.pick("schemeComboBox", kAutomatic);
        QCOMPARE(p.ticks(), QStringLiteral("0010100000000"));

        // Nothing ticked is stored like anything else.
        p.clickHeaderBox();
        QCOMPARE(p.ticks(), QString(13, '0'));
        p.button(p.autoList(), "SaveButton")->click();
        QCOMPARE(p.flags1(), QString(13, '0'));
        KALIMAR_VERIFY_UI(p.ui);
    }

    void combinedDirectCurrent()
    {
        Choosers p;
        QVERIFY(p.ok());
        p.open(kDirect, kCombined);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_DC"));
        QVERIFY(p.combo()->isVisible());
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM Log WHERE Logger = 'Kalimar.CheckComboSPG' "
                                               "AND Level = 'DEBUG' AND Message = 'Инициализация компонентов'")),
                 QStringLiteral("1"));
        // The order matters: both tables must list these codes in exactly this sequence.
        const QStringList codes{"cF_F10", "cF_F20", "cF_F11", "cF_2F10", "cF_2F20", "cF_2F11", "cF_F22", "cF_2F22"};
        QTableWidget *t1 = p.table(1), *t2 = p.table(2);
        for (QTableWidget *t : {t1, t2}) {
            QCOMPARE(Choosers::column(t, 2), codes);
            QCOMPARE(Choosers::column(t, 1).first(), p.description(QStringLiteral("cF_F10")));
            QVERIFY(Choosers::selected(t).isEmpty());
        }

        // A click in one table also selects the partner in the other: cF_F20 brings cF_2F20. The
        // next click, on cF_2F11 in the second table, works the other way round and replaces both
        // halves of the pair with cF_F11 and cF_2F11.
        Choosers::click(t1, Choosers::row(t1, QStringLiteral("cF_F20")), 1);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_F20")});
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("cF_2F20")});
        Choosers::click(t2, Choosers::row(t2, QStringLiteral("cF_2F11")), 1);
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("cF_2F11")});
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_F11")});
        // Direct current restricts nothing.
        QCOMPARE(Choosers::enabled(t1), codes);
        QCOMPARE(Choosers::enabled(t2), codes);

        p.button(p.combo(), "SaveButton")->click();
        QVERIFY(!p.combo()->isVisible());
        // A reference, not a copy: the checks after the later Cancel and the refused Save read the
        // current values through it.
        const tRaschet &r = p.w->raschet;
        QCOMPARE(r.scheme1.name, QStringLiteral("cF_F11"));
        QCOMPARE(r.scheme1.scheme_id, 9);
        // The two halves use separate flags, checked1 for the scheme of the first table and
        // checked2 for that of the second.
        QCOMPARE(r.scheme1.checked1, 1);
        QCOMPARE(r.scheme2.name, QStringLiteral("cF_2F11"));
        QCOMPARE(r.scheme2.scheme_id, 10);
        QCOMPARE(r.scheme2.checked2, 1);
        // Two spaces follow the kind of melting, and the descriptions stand in the order of the
        // tables.
        const QString caption = QStringLiteral("Комбинированная плавка  ") + p.description(QStringLiteral("cF_F11"))
                                + QStringLiteral(" + ") + p.description(QStringLiteral("cF_2F11"));
        QCOMPARE(p.settings()->schemeCaption, caption);
        QCOMPARE(p.settings()->findChild<QLabel *>(QStringLiteral("label28"))->text(),
                 QStringLiteral("Схема: ") + caption);
        // The fields of the pair: both substations' fields open.
        for (const char *name : {"xSys1TextBox", "uLin1TextBox", "xReak1TextBox", "xSys2TextBox", "uLin2TextBox",
                                 "xReak2TextBox"})
            QVERIFY2(p.field(name)->isEnabled(), name);
        QVERIFY(!p.field("rZaz1TextBox")->isEnabled());
        // The loop alone would also pass on a list that lacks the two schemes. The sum of 2 proves
        // that both entries were there and flagged.
        int ones1 = 0, ones2 = 0;
        for (const tSCHEME &s : p.scheme()->listScheme) {
            ones1 += s.checked1;
            ones2 += s.checked2;
            QCOMPARE(s.checked1, s.name == QLatin1String("cF_F11") ? 1 : 0);
            QCOMPARE(s.checked2, s.name == QLatin1String("cF_2F11") ? 1 : 0);
        }
        QCOMPARE(ones1 + ones2, 2);

        // Reopened: the saved pair. A change then cancelled is lost.
        p.pick("schemeComboBox", kCombined);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_F11")});
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("cF_2F11")});
        // Changes both halves on screen, as the partner cF_2F10 follows, so the Cancel below has a
        // complete new pair to discard.
        Choosers::click(t1, Choosers::row(t1, QStringLiteral("cF_F10")), 1);
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("cF_2F10")});
        p.button(p.combo(), "CancelButton")->click();
        QVERIFY(!p.combo()->isVisible());
        QCOMPARE(r.scheme1.name, QStringLiteral("cF_F11"));
        p.pick("schemeComboBox", kCombined);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_F11")});
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("cF_2F11")});

        // The row picked last, clicked again: the choice is taken back.
        Choosers::click(t2, Choosers::row(t2, QStringLiteral("cF_2F11")), 1);
        QVERIFY(Choosers::selected(t2).isEmpty());
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_F11")});
        // Announced before the click, because the box comes up while the click is still being
        // handled.
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        p.button(p.combo(), "SaveButton")->click();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(p.combo()->isVisible());
        QCOMPARE(r.scheme1.name, QStringLiteral("cF_F11"));
        // The refused Save is not without effect: the window stays open, but scheme2 now holds the
        // id -1 for "nothing chosen", while scheme1 keeps its scheme.
        QCOMPARE(r.scheme2.scheme_id, -1);
        p.button(p.combo(), "CancelButton")->click();
    }

    void combinedAlternatingCurrent()
    {
        Choosers p;
        QVERIFY(p.ok());
        p.open(kAlternating, kCombined);
        QCOMPARE(p.w->raschet.NameScheme, QStringLiteral("cCombo_AC"));
        QTableWidget *t1 = p.table(1), *t2 = p.table(2);
        // With alternating current a pair joins c2FKz with one of the two cF_Z codes. No partner
        // is selected automatically; instead a choice in one table disables the rows of the other
        // that do not go with it.
        const QStringList codes{"c2FKz", "cF_ZY", "cF_ZD"};
        QCOMPARE(Choosers::column(t1, 2), codes);
        QCOMPARE(Choosers::column(t2, 2), codes);

        Choosers::click(t1, 0, 1);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("c2FKz")});
        QCOMPARE(Choosers::enabled(t2), (QStringList{"cF_ZY", "cF_ZD"}));
        // Moving the choice from c2FKz to cF_ZY turns the restriction round: the second table now
        // offers only c2FKz. The first table keeps all three rows, since nothing is chosen in the
        // second yet.
        Choosers::click(t1, 1, 1);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_ZY")});
        QCOMPARE(Choosers::enabled(t2), QStringList{QStringLiteral("c2FKz")});
        QCOMPARE(Choosers::enabled(t1), codes);

        // A disabled row changes nothing.
        Choosers::click(t2, 2, 1);
        QVERIFY(Choosers::selected(t2).isEmpty());
        // The hidden check state has to stay clear as well, not only the selection.
        QCOMPARE(t2->item(2, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(Choosers::enabled(t2), QStringList{QStringLiteral("c2FKz")});

        // Completes the pair. The second table now restricts the first in its turn, and the row
        // already chosen there, cF_ZY, is among the two left enabled and stays selected.
        Choosers::click(t2, 0, 1);
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("c2FKz")});
        QCOMPARE(Choosers::enabled(t1), (QStringList{"cF_ZY", "cF_ZD"}));
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_ZY")});

        p.button(p.combo(), "SaveButton")->click();
        QVERIFY(!p.combo()->isVisible());
        QCOMPARE(p.w->raschet.scheme1.name, QStringLiteral("cF_ZY"));
        QCOMPARE(p.w->raschet.scheme2.name, QStringLiteral("c2FKz"));
        QCOMPARE(p.settings()->schemeCaption, QStringLiteral("Комбинированная плавка  ")
                                                  + p.description(QStringLiteral("cF_ZY")) + QStringLiteral(" + ")
                                                  + p.description(QStringLiteral("c2FKz")));
        // An earth-return scheme in the pair: its fields and the table.
        for (const char *name : {"xSys1TextBox", "uLin1TextBox", "rSys1TextBox", "rZaz1TextBox", "rZaz2TextBox",
                                 "rUdTextBox"})
            QVERIFY2(p.field(name)->isEnabled(), name);
        // The opposite of the direct current pair, where xReak1TextBox is open and rZaz1TextBox is
        // closed.
        QVERIFY(!p.field("xReak1TextBox")->isEnabled());
        // The class name is needed because table(int) of Choosers hides the function of the base.
        // isHidden() asks for the table's own state, whether or not its parents are showing.
        QVERIFY(!p.WorkPages::table()->isHidden());

        // Reopened: both rows and the restrictions of the saved pair.
        p.pick("schemeComboBox", kCombined);
        QCOMPARE(Choosers::selected(t1), QStringList{QStringLiteral("cF_ZY")});
        QCOMPARE(Choosers::selected(t2), QStringList{QStringLiteral("c2FKz")});
        QCOMPARE(Choosers::enabled(t1), (QStringList{"cF_ZY", "cF_ZD"}));
        QCOMPARE(Choosers::enabled(t2), QStringList{QStringLiteral("c2FKz")});

        // The first table's row taken back offers every row of the second.
        Choosers::click(t1, 1, 1);
        QVERIFY(Choosers::selected(t1).isEmpty());
        QCOMPARE(Choosers::enabled(t2), codes);
        p.ui.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("Не выбраны схемы плавки"));
        p.button(p.combo(), "SaveButton")->click();
        KALIMAR_VERIFY_UI(p.ui);
        QVERIFY(p.combo()->isVisible());
        // The counterpart of the direct current case with the first half missing: scheme1 gets the
        // id -1 and scheme2 keeps its scheme.
        QCOMPARE(p.w->raschet.scheme1.scheme_id, -1);
        QCOMPARE(p.w->raschet.scheme2.name, QStringLiteral("c2FKz"));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestSchemeChoosers)
#include "test_schemechoosers.moc"
