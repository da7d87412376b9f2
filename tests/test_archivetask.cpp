/*
 * Exercises ArchiveTask against a database with the real tables: rows are inserted, read back by
 * id and searched for the newest. Each test opens its own TestDb::Scope first and stops if that
 * failed, and the calls after it rely on the scope staying alive to the end of the test. They
 * start from the same sample row and change just the fields they are about. Where the reader could
 * hide a detail, such as NULL against an empty text, the stored row is queried directly with SQL.
 */
#include "database/cdatabase.h"
#include "task/archivetask.h"
#include "tests/support/testdb.h"

#include <QtTest>

// Archived calculations read and added through the module, on the built
// database.
class TestArchiveTask : public QObject
{
    Q_OBJECT

private:
    // Gives nearly every field a distinct value, so two columns swapped in the insert or the read
    // would show up. task_id is left alone because the insert returns it. l_id must exist in the
    // database, as the foreign key test below shows.
    static tTask sample()
    {
        tTask t;
        t.l_id = 4;
        t.l_segment = QStringLiteral("1:5;45;0;1.5;0.9;-5;|");
        t.scheme_id = 39;
        t.list_schemes_id = QStringLiteral("7;12;");
        t.opory = QStringLiteral("0;9;5.39;8.6");
        t.vlt_id = 5;
        t.i_pt = 450;
        t.Xsys1 = 1.5;
        t.Xsys2 = 3;
        t.Rsys1 = 0.5;
        t.Rsys2 = 0.75;
        t.Rzaz1 = 1;
        t.Rzaz2 = 2;
        t.Rzem = 0.01;
        t.Upg1 = 10.5;
        t.Upg2 = 6;
        t.Xyd = QStringLiteral("1-0.41811;");
        t.culc_rezalt = QStringLiteral("/tmp/отчет.xlsx");
        // The 700 ms are there to be lost: the column must hold 08:30:05.000, cut and not rounded
        // up to 06.
        t.data_calc = QDateTime(QDate(2024, 1, 15), QTime(8, 30, 5, 700));
        t.user_who_calc = QStringLiteral("Администратор");
        t.Xpeak1 = 0.2;
        t.Xpeak2 = 0.3;
        t.currentFusion = 1200;
        // The semicolon and the single quotes would break an SQL statement that had this text
        // pasted in unescaped.
        t.createComment = QStringLiteral("комментарий; 'в кавычках'");
        t.ParamSys1 = QStringLiteral("3;5;2.25;0");
        t.ParamSys2 = QStringLiteral("-1;-1;;");
        t.Interface = QStringLiteral("1");
        return t;
    }

private slots:
    void insertedRowReadsBack()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const tTask t = sample();
        QString error;
        // A successful insert returns the new task_id, which is above 0. On failure the result is
        // 0 and the reason is in error.
        const int id = ArchiveTask::insert(t, &error);
        QVERIFY2(id > 0, qPrintable(error));
        // Stored to the second.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT to_char(data_calc, 'YYYY-MM-DD HH24:MI:SS.MS') FROM TASK "
                                               "WHERE task_id = $1"),
                                {QString::number(id)}),
                 QStringLiteral("2024-01-15 08:30:05.000"));

        tTask back;
        QVERIFY(ArchiveTask::read(id, &back));
        QCOMPARE(back.task_id, id);
        QCOMPARE(back.l_id, 4);
        QCOMPARE(back.l_segment, t.l_segment);
        QCOMPARE(back.scheme_id, 39);
        QCOMPARE(back.list_schemes_id, t.list_schemes_id);
        QCOMPARE(back.opory, t.opory);
        QCOMPARE(back.vlt_id, 5);
        // Comparing the numbers as one list keeps the check short, but both lists must name the
        // fields in the same order.
        QCOMPARE(QList<double>({back.i_pt, back.Xsys1, back.Xsys2, back.Rsys1, back.Rsys2, back.Rzaz1, back.Rzaz2,
                                back.Rzem, back.Upg1, back.Upg2, back.Xpeak1, back.Xpeak2, back.currentFusion}),
                 QList<double>({450, 1.5, 3, 0.5, 0.75, 1, 2, 0.01, 10.5, 6, 0.2, 0.3, 1200}));
        QCOMPARE(back.Xyd, t.Xyd);
        QCOMPARE(back.culc_rezalt, t.culc_rezalt);
        QCOMPARE(back.data_calc, QDateTime(QDate(2024, 1, 15), QTime(8, 30, 5)));
        QCOMPARE(back.user_who_calc, t.user_who_calc);
        QCOMPARE(back.createComment, t.createComment);
        QCOMPARE(back.ParamSys1, t.ParamSys1);
        QCOMPARE(back.ParamSys2, t.ParamSys2);
        QCOMPARE(back.Interface, QStringLiteral("1"));

        // An id without a row makes read return false. This test adds a single row, so id + 1000
        // is unused.
        QVERIFY(!ArchiveTask::read(id + 1000, &back));
    }

    // Empty texts stay texts; NULL of a row written elsewhere reads empty.
    void emptyAndNullTexts()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        tTask t = sample();
        t.createComment = QString();
        t.list_schemes_id = QString();
        QString error;
        const int id = ArchiveTask::insert(t, &error);
        QVERIFY2(id > 0, qPrintable(error));
        // coalesce turns NULL into a visible marker, so the result is a bare "|" just when both
        // columns hold empty text.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT coalesce(createComment, '<null>') || '|' || "
                                               "coalesce(list_schemes_id, '<null>') FROM TASK WHERE task_id = $1"),
                                {QString::number(id)}),
                 QStringLiteral("|"));

        // Written by plain SQL, so the columns not named here, such as opory and Interface, are
        // left to the database and not filled in by insert.
        const QString old = TestDb::scalar(QStringLiteral(
            "INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, data_calc, user_who_calc) "
            "VALUES (4, '', 1, 5, 'notsave', now(), 'user') RETURNING task_id"));
        tTask back;
        QVERIFY(ArchiveTask::read(old.toInt(), &back));
        QCOMPARE(back.opory, QString());
        QCOMPARE(back.ParamSys1, QString());
        QCOMPARE(back.Interface, QString());
        // A number column without a value reads as 0, just as the texts read as empty.
        QCOMPARE(back.currentFusion, 0.0);
    }

    void newestByTimeThenId()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // 0 means that no calculation exists for this l_id. It also shows that the rows of the
        // tests before are gone.
        QCOMPARE(ArchiveTask::newest(4), 0);
        tTask t = sample();
        QString error;
        const int late = ArchiveTask::insert(t, &error);
        // The second row gets the higher id but a time one day older, so picking by id alone would
        // return the wrong row.
        t.data_calc = t.data_calc.addDays(-1);
        const int earlier = ArchiveTask::insert(t, &error);
        QVERIFY(late > 0 && earlier > late);
        QCOMPARE(ArchiveTask::newest(4), late);
        // Back to the time of the first row. With equal times the higher id wins, which is the row
        // inserted last.
        t.data_calc = t.data_calc.addDays(1);
        const int sameTime = ArchiveTask::insert(t, &error);
        QCOMPARE(ArchiveTask::newest(4), sameTime);
        QCOMPARE(ArchiveTask::newest(5), 0);
    }

    void refusedInsertGivesTheServersMessage()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        tTask t = sample();
        // No line has the id 999, so the server refuses the row by its foreign key.
        t.l_id = 999;
        QString error;
        QCOMPARE(ArchiveTask::insert(t, &error), 0);
        // The constraint name in the message shows that the refusal came from the key on l_id and
        // not from some other error, such as a lost connection.
        QVERIFY2(error.contains(QLatin1String("fk_task_line"), Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT count(*) FROM TASK")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestArchiveTask)
#include "test_archivetask.moc"
