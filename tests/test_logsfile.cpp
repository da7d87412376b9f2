/*
 * Drives the log viewer window end to end: it opens with the users found in the log, exports one
 * user's rows for a span of days to a workbook, and reports what goes wrong. Program brings up the
 * logged-in application and replaces the log with eight known rows. A test then shows the form,
 * picks user and dates with choose(), queues an answer for the save dialog and presses the button
 * through exportLog(). The workbook is read back as JSON and reduced to plain texts by
 * exportedRows(). The recorder must exist before the form is shown, and the answer must be queued
 * before the click.
 */
#include "database/clogsfile.h"
#include "tests/support/formtexts.h"
#include "tests/support/loggedinprogram.h"
#include "tests/support/recordingui.h"
#include "tests/support/xlsxreadback.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QtTest>

namespace {

// Both texts are compared literally with what the save dialog was given, so the bar that opens the
// filter counts too.
const QString kSaveCaption = QStringLiteral("Save File");
const QString kFilter = QStringLiteral("|Excel files (*.xlsx)");

// Only the administrator flag is set; the other rights keep the defaults of tUser.
tUser administrator()
{
    tUser u;
    u.IsAdmin = 1;
    return u;
}

// The rows are chosen around 10 March 2024: one second before it, its first and last seconds,
// midnight after it, and rows of other users within it. Of the eight, five belong to "инженер",
// one to "o'brien", one to an empty name and one to NULL.
struct Program : LoggedInProgram
{
    Program() : LoggedInProgram(administrator())
    {
        // A constructor cannot fail a test, so it only skips the rows here; the tests check ok()
        // first and print db.error().
        if (!ok())
            return;
        // Rows of the log; the viewer's own work must add none.
        db.exec(QStringLiteral(
            "DELETE FROM Log; "
            "INSERT INTO Log (Date, Thread, Level, Logger, Message, Exception, UserName) VALUES "
            "('2024-03-09 23:59:59', '1', 'INFO', 'Kalimar.MainWindow', 'накануне', '', 'инженер'), "
            "('2024-03-10 00:00:00', '1', 'INFO', 'Kalimar.MainWindow', 'Открытие формы: Журнал', '', 'инженер'), "
            "('2024-03-10 12:30:00', '1', 'DEBUG', 'Kalimar.MainWindow', '=SUM(A1:A9)', '', 'инженер'), "
            "('2024-03-10 23:59:59', '1', 'INFO', 'Kalimar.MainWindow', 'последняя секунда', '', 'инженер'), "
            "('2024-03-11 00:00:00', '1', 'INFO', 'Kalimar.MainWindow', 'на следующий день', '', 'инженер'), "
            "('2024-03-10 08:00:00', '1', 'INFO', 'Kalimar.MainWindow', 'чужая', '', 'o''brien'), "
            "('2024-03-10 09:00:00', '1', 'INFO', 'Kalimar.MainWindow', 'без имени', '', ''), "
            "('2024-03-10 10:00:00', '1', 'INFO', 'Kalimar.MainWindow', 'NULL', '', NULL)"));
    }
    // The window the main window already holds, not a second instance, so the tests see it as the
    // program set it up.
    CLogsFile *form() const { return w->logsFile; }
    // The object name is the only link to the widget: findChild gives null for an unknown name,
    // and the callers use the result directly.
    QComboBox *users() const { return form()->findChild<QComboBox *>(QStringLiteral("comboBox1")); }
    // 1 is the start of the period and 2 its end; date(1) looks up "dateEdit1".
    QDateEdit *date(int n) const { return form()->findChild<QDateEdit *>(QStringLiteral("dateEdit%1").arg(n)); }
    void exportLog() const
    {
        // The click is delivered synchronously, so the export and its dialogs are over when this
        // returns. Whatever the dialogs should answer has to be set beforehand.
        QTest::mouseClick(form()->findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
    }
    bool choose(const QString &user, const QDate &from, const QDate &to) const
    {
        // An unknown name gives -1, which clears the selection and makes choose() return false. An
        // empty name is a valid entry and is found like the others.
        const int i = users()->findText(user, Qt::MatchExactly);
        users()->setCurrentIndex(i);
        date(1)->setDate(from);
        date(2)->setDate(to);
        return i >= 0;
    }
};

// The files in the working folder.
QStringList written(const LoggedInProgram &p)
{
    // Only plain files are listed; folders in the working folder do not show up here.
    return QDir(p.dir.path()).entryList(QDir::Files);
}

// The rows under the header as [date, message, user] texts.
QList<QStringList> exportedRows(const QJsonObject &book)
{
    // A level that is absent reads as an empty object, so a book without the "Log" sheet comes out
    // as no rows rather than a crash.
    const QJsonObject cells =
        book[QStringLiteral("data")].toObject()[QStringLiteral("Log")].toObject()[QStringLiteral("cells")].toObject();
    QList<QStringList> out;
    // Row 1 holds the headers. The loop has no upper bound and relies on the first row with three
    // empty cells to stop.
    for (int r = 2;; ++r) {
        QStringList row;
        for (const char *col : {"A", "B", "C"}) {
            const QJsonObject c = cells[QStringLiteral("%1%2").arg(QLatin1String(col)).arg(r)].toObject();
            // A cell that exists but is not stored as text becomes a marker. That is how
            // "=SUM(A1:A9)" is proved to be exported as text and not as a formula.
            if (!c.isEmpty() && c[QStringLiteral("type")].toString() != QLatin1String("s"))
                row << QStringLiteral("(not text)");
            else
                row << c[QStringLiteral("value")].toString();
        }
        // One filled cell is enough to keep the row, and the marker counts as filled, so a wrongly
        // typed cell cannot end the list early.
        if (row.join(QString()).isEmpty())
            break;
        out << row;
    }
    return out;
}

} // namespace

// Each test builds its own Program, so renamed columns and deleted rows do not reach the next one.
class TestLogsFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check ended it
    // early, so no window stays open for the next.
    void cleanup() { LoggedInProgram::hideAll(); }

    void showListsTheUsersAndToday()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The recorder comes before show(), because the window reads its users while being shown
        // and may raise a box then.
        CRecordingUi ui;
        p.form()->show();
        QCOMPARE(p.form()->windowTitle(), QStringLiteral("Журнал"));
        QCOMPARE(p.form()->windowModality(), Qt::ApplicationModal);
        const struct { const char *name, *text; } texts[] = {
            {"label_2", "Пользователь"}, {"label_3", "Дата начала"}, {"label_4", "Дата конца"},
            {"pushButton", "Сохранить в Excel"}, {"pushButton_2", "Отменить"},
        };
        for (const auto &t : texts) {
            QWidget *w = p.form()->findChild<QWidget *>(QLatin1String(t.name));
            QVERIFY2(w, t.name);
            QCOMPARE(FormTexts::textOf(w), QString::fromUtf8(t.text));
        }
        // This also guards the loop below: calendarWidget() returns null for an editor without a
        // calendar popup.
        QVERIFY(p.date(1)->calendarPopup() && p.date(2)->calendarPopup());
        QStringList names;
        for (int i = 0; i < p.users()->count(); ++i)
            names << p.users()->itemText(i);
        // Sorting leaves the order in the chooser out of the check.
        names.sort();
        // Eight rows give three entries: "инженер" appears once despite five rows, and the NULL
        // name adds no fourth entry.
        QCOMPARE(names, (QStringList{QString(), QStringLiteral("o'brien"), QStringLiteral("инженер")}));
        QCOMPARE(p.date(1)->date(), QDate::currentDate());
        QCOMPARE(p.date(2)->date(), QDate::currentDate());
        // The calendars speak Russian: "март", "Пн".
        for (int n : {1, 2}) {
            // Qt counts months from 1 for January and weekdays from 1 for Monday. The names are
            // lowered because their capitalisation is not what is checked.
            const QLocale locale = p.date(n)->calendarWidget()->locale();
            QCOMPARE(locale.standaloneMonthName(3).toLower(), QStringLiteral("март"));
            QCOMPARE(locale.dayName(1, QLocale::ShortFormat).toLower(), QStringLiteral("пн"));
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // Start and end are the same day, which must cover it whole: 00:00:00 and 23:59:59 are
    // exported, while 23:59:59 of the day before and 00:00:00 of the day after are not.
    void exportWritesTheUsersRowsOfTheDays()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), QDate(2024, 3, 10), QDate(2024, 3, 10)));
        const QString path = p.dir.file(QStringLiteral("журнал.xlsx"));
        ui.answerFile(path);
        p.exportLog();
        QVERIFY(p.form()->isVisible());
        // Being the first call recorded, the save dialog also shows that opening the window raised
        // nothing.
        QCOMPARE(ui.calls.first().kind, QStringLiteral("save"));
        QCOMPARE(ui.calls.first().title, kSaveCaption);
        QCOMPARE(ui.calls.first().text, kFilter);

        QString err;
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        QCOMPARE(book[QStringLiteral("sheets")].toArray().toVariantList(), QVariantList{QStringLiteral("Log")});
        const QJsonObject sheet = book[QStringLiteral("data")].toObject()[QStringLiteral("Log")].toObject();
        const QJsonObject cells = sheet[QStringLiteral("cells")].toObject();
        const QStringList headers = {QStringLiteral("Дата"), QStringLiteral("Сообщение"), QStringLiteral("Имя пользователя")};
        const char *columns[] = {"A", "B", "C"};
        const double widths[] = {25, 100, 25};
        for (int c = 0; c < 3; ++c) {
            const QJsonObject h = cells[QLatin1String(columns[c]) + QStringLiteral("1")].toObject();
            QCOMPARE(h[QStringLiteral("value")].toString(), headers[c]);
            const QJsonObject style = h[QStringLiteral("style")].toObject();
            QCOMPARE(style[QStringLiteral("bottom")].toString(), QStringLiteral("medium"));
            QCOMPARE(style[QStringLiteral("size")].toDouble(), 14.0);
            // The stored width carries Excel's cell padding (5 pixels of
            // 7-pixel digits): the column shows exactly the asked characters.
            const double stored = sheet[QStringLiteral("widths")].toObject()[QLatin1String(columns[c])].toDouble();
            // For 25 characters the stored width is (25 * 7 + 5) / 7, about 25.71; times 7 and
            // rounded it is 180, less 5 is 175, and 175 / 7 gives 25 again. Rounding to whole
            // pixels first makes the exact comparison possible.
            QCOMPARE((qRound(stored * 7) - 5) / 7.0, widths[c]);
            // Rows without a format.
            const QJsonObject body = cells[QLatin1String(columns[c]) + QStringLiteral("2")].toObject();
            // The medium line belongs to the header alone; a body cell must have no bottom border
            // at all.
            QVERIFY(!body[QStringLiteral("style")].toObject()[QStringLiteral("bottom")].isString());
        }
        QCOMPARE(exportedRows(book),
                 (QList<QStringList>{
                     {QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("Открытие формы: Журнал"), QStringLiteral("инженер")},
                     {QStringLiteral("2024-03-10 12:30:00"), QStringLiteral("=SUM(A1:A9)"), QStringLiteral("инженер")},
                     {QStringLiteral("2024-03-10 23:59:59"), QStringLiteral("последняя секунда"), QStringLiteral("инженер")},
                 }));
        KALIMAR_VERIFY_UI(ui);
    }

    void exportMatchesTheNameExactly_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        // The apostrophe would end a quoted SQL text if it reached the query unescaped.
        QTest::newRow("apostrophe") << QStringLiteral("o'brien") << QStringLiteral("чужая");
        // The row whose user is NULL lies in the same period, so a single result shows that an
        // empty name does not pick it up.
        QTest::newRow("empty name") << QString() << QStringLiteral("без имени");
    }
    void exportMatchesTheNameExactly()
    {
        QFETCH(QString, user);
        QFETCH(QString, message);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        // The whole of March covers all the seeded rows, so only the name decides what is
        // exported.
        QVERIFY(p.choose(user, QDate(2024, 3, 1), QDate(2024, 3, 31)));
        const QString path = p.dir.file(QStringLiteral("log.xlsx"));
        ui.answerFile(path);
        p.exportLog();
        QString err;
        const QJsonObject book = XlsxReadBack::load(path, &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        QCOMPARE(exportedRows(book).size(), 1);
        QCOMPARE(exportedRows(book).first().at(1), message);
        KALIMAR_VERIFY_UI(ui);
    }

    // A file already there is replaced by an export and left untouched when
    // nothing is found.
    void exportOverAnOldFile_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows"); // 0: the old file stays
        // The 9th gives one row of "инженер", the 10th three and the 11th one, together five.
        QTest::newRow("three days") << QDate(2024, 3, 9) << QDate(2024, 3, 11) << 5;
        QTest::newRow("end before start") << QDate(2024, 3, 11) << QDate(2024, 3, 10) << 0;
        QTest::newRow("no rows those days") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << 0;
    }
    void exportOverAnOldFile()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        const QString path = p.dir.file(QStringLiteral("old.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Text that is no workbook: reading it back as one would fail, so the five-row case proves
        // the content was replaced.
        old.write("прежний файл");
        old.close();
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), from, to));
        ui.answerFile(path);
        p.exportLog();
        if (rows == 0) {
            // The same QFile is opened again for reading; it was closed above, which also wrote
            // its buffer out before the export.
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(old.readAll()), QStringLiteral("прежний файл"));
        } else {
            QString err;
            const QJsonObject book = XlsxReadBack::load(path, &err);
            QVERIFY2(!book.isEmpty(), qPrintable(err));
            QCOMPARE(exportedRows(book).size(), rows);
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // A name typed without extension is saved as a workbook a spreadsheet
    // program opens by its name.
    void nameWithoutExtensionGetsXlsx()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), QDate(2024, 3, 10), QDate(2024, 3, 10)));
        ui.answerFile(p.dir.file(QStringLiteral("journal")));
        p.exportLog();
        // Comparing the whole listing also rules out a second file named "journal" left beside the
        // workbook.
        QCOMPARE(written(p), QStringList{QStringLiteral("journal.xlsx")});
        QString err;
        const QJsonObject book = XlsxReadBack::load(p.dir.file(QStringLiteral("journal.xlsx")), &err);
        QVERIFY2(!book.isEmpty(), qPrintable(err));
        QCOMPARE(exportedRows(book).size(), 3);
        KALIMAR_VERIFY_UI(ui);
    }

    void cancelledDialogWritesNothing()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), QDate(2024, 3, 10), QDate(2024, 3, 10)));
        // An empty name is what a file dialog returns when the user cancels it.
        ui.answerFile(QString());
        p.exportLog();
        QVERIFY(written(p).isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    void emptyLogAsksForAUser()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // The rows must go before show(), since that is when the chooser is filled.
        QVERIFY(p.db.exec(QStringLiteral("DELETE FROM Log")));
        CRecordingUi ui;
        p.form()->show();
        QCOMPARE(p.users()->count(), 0);
        // No file answer is queued: the warning comes instead of the save dialog.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"), QStringLiteral("Выберите пользователя"));
        p.exportLog();
        KALIMAR_VERIFY_UI(ui);
    }

    // A query the server refuses is said, not taken for a period without
    // rows; no file is touched.
    void failedQueryIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), QDate(2024, 3, 10), QDate(2024, 3, 10)));
        // Renamed only after the window has loaded its users, so the export's query is the one
        // that fails.
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE Log RENAME COLUMN Message TO Text")));
        ui.answerFile(p.dir.file(QStringLiteral("log.xlsx")));
        ui.setLenient(QMessageBox::Ok);
        p.exportLog();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
        // PostgreSQL folds unquoted names to lower case, hence "message". Only the start is
        // compared, as the server adds more text after it.
        QVERIFY2(ui.boxes()[0].text.startsWith(QStringLiteral("ERROR:  column \"message\" does not exist")),
                 qPrintable(ui.boxes()[0].text));
        QVERIFY(!QFile::exists(p.dir.file(QStringLiteral("log.xlsx"))));
        QVERIFY(p.form()->isVisible());
    }

    // The same for the list of users when the window is shown: the window
    // opens with the server's message, its chooser empty.
    void failedUserListIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        // Renamed before show(), so here it is the reading of the users that fails.
        QVERIFY(p.db.exec(QStringLiteral("ALTER TABLE Log RENAME COLUMN UserName TO Who")));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        p.form()->show();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes()[0].text.startsWith(QStringLiteral("ERROR:  column \"username\" does not exist")),
                 qPrintable(ui.boxes()[0].text));
        QCOMPARE(p.users()->count(), 0);
        QVERIFY(p.form()->isVisible());
    }

    void failedSaveIsReported()
    {
        Program p;
        QVERIFY2(p.ok(), qPrintable(p.db.error()));
        CRecordingUi ui;
        ui.setLenient(QMessageBox::Ok);
        p.form()->show();
        QVERIFY(p.choose(QStringLiteral("инженер"), QDate(2024, 3, 10), QDate(2024, 3, 10)));
        // The folder "нет" is never created, so the file cannot be opened for writing. The title
        // differs from the one for a refused query, and the text must name the path.
        const QString path = p.dir.file(QStringLiteral("нет/log.xlsx"));
        ui.answerFile(path);
        p.exportLog();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes()[0].kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes()[0].title, QStringLiteral("Ошибка файла"));
        QVERIFY2(ui.boxes()[0].text.contains(path), qPrintable(ui.boxes()[0].text));
        QVERIFY(p.form()->isVisible());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestLogsFile)
#include "test_logsfile.moc"
