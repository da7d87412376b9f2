/*
 * Drives the two comment dialogs of the archive through their real widgets. The dialog for a new
 * calculation hands its text to the main window's pendingComment; the editor opened from column 3
 * of the archive table writes to the TASK row and then to the table cell. The editor tests add
 * rows to a built database, list them in the archive window, click a cell, and compare the stored
 * text with the shown one, which must change together or not at all. The last test holds back the
 * server's answer, so there the two differ until the list is reloaded.
 */
#include "archive/carchivetaskform.h"
#include "database/cconfiguration.h"
#include "shell/caddcommentdbdialog.h"
#include "shell/ceditcommentdbform.h"
#include "shell/mainwindow.h"
#include "tests/support/archivewindow.h"
#include "tests/support/recordingui.h"
#include "tests/support/silentproxy.h"
#include "tests/support/tempsettings.h"
#include "tests/support/tempworkdir.h"
#include "tests/support/testdb.h"

#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The comment of a calculation being archived and the comment change of an
// archived one, on the built database.
class TestArchiveComment : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and so spans all tests, whereas the TempWorkDir is made
    // anew inside each test.
    TempSettingsDir settingsDir;

    // Both dialogs call their text field textEdit, so one lookup serves both. findChild gives null
    // for an unknown name and the callers use the result unchecked, so renaming the widget crashes
    // the tests.
    static QTextEdit *edit(QWidget *w) { return w->findChild<QTextEdit *>(QStringLiteral("textEdit")); }
    // In both dialogs "pushButton" accepts the text and "pushButton_2" cancels.
    static QPushButton *button(QWidget *w, const char *name)
    {
        return w->findChild<QPushButton *>(QLatin1String(name));
    }
    // An archived calculation of a seeded line with this comment; its id.
    static QString addTask(const QString &comment)
    {
        // The comment is bound as $1, not pasted into the statement, so quotes and semicolons
        // reach the column unchanged. Needs a TestDb::Scope opened earlier in the test.
        return TestDb::scalar(QStringLiteral("INSERT INTO TASK (l_id, l_segment, scheme_id, vlt_id, culc_rezalt, "
                                             "data_calc, user_who_calc, createComment) "
                                             "VALUES (4, '', 1, 5, 'notsave', now(), 'user', $1) RETURNING task_id"),
                              {comment});
    }

    // Lists the rows in the archive window as its table shows them: the
    // comment in column 3, the task id in column 7.
    static void listInArchive(MainWindow &w, const QList<QPair<QString, QString>> &rows)
    {
        ArchiveWindow::list(w, rows);
    }

    static QString cell(MainWindow &w, int row)
    {
        return ArchiveWindow::text(w, row, 3);
    }

    static QString stored(const QString &taskId)
    {
        // coalesce turns a NULL comment into '<null>', so that NULL and an empty text can be told
        // apart.
        return TestDb::scalar(QStringLiteral("SELECT coalesce(createComment, '<null>') FROM TASK WHERE task_id = $1"),
                              {taskId});
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test functions that follow.
        QVERIFY(settingsDir.isValid());
    }
    // A user who may create and change calculations: the archive row and its
    // comment are written.
    void init()
    {
        // User is global: it is reset first, so that the three rights below are the only ones
        // changed from the defaults.
        User = tUser();
        User.IsCalcRead = 1;
        User.IsCalcCreate = 1;
        User.IsCalcEdit = 1;
    }
    void cleanup() { User = tUser(); }

    void newCommentSavedAsTyped()
    {
        // Declared before the window and so destroyed after it; the same order is kept in the
        // other tests.
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        // The quotes, the blank line and the two trailing spaces would expose any trimming or
        // escaping on the way to pendingComment.
        const QString text = QStringLiteral("Плавка \"по заявке\"; 'ПС-2'\n\nвторая строка  ");
        CAddCommentDBDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Комментарий"));
        QCOMPARE(edit(&dialog)->toPlainText(), QString());
        dialog.show();
        edit(&dialog)->setPlainText(text);
        button(&dialog, "pushButton")->click();
        // The dialog is given no window, yet its text arrives in w, so the main window has to
        // exist before the button is clicked.
        QCOMPARE(w.pendingComment, text);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void newCommentCancelledOrClosed()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        {
            CAddCommentDBDialog dialog;
            dialog.show();
            // Filled beforehand so that the check below proves Cancel empties the comment, and not
            // merely that nothing was written.
            w.pendingComment = QStringLiteral("left over");
            edit(&dialog)->setPlainText(QStringLiteral("typed"));
            button(&dialog, "pushButton_2")->click();
            QVERIFY(w.pendingComment.isEmpty());
            QVERIFY(!dialog.isVisible());
        }
        {
            // The archive writer empties the comment before the run; the
            // window frame leaves it so.
            w.pendingComment.clear();
            CAddCommentDBDialog dialog;
            dialog.show();
            edit(&dialog)->setPlainText(QStringLiteral("typed"));
            dialog.close();
            QVERIFY(w.pendingComment.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        KALIMAR_VERIFY_UI(ui);
    }

    // A comment the archive cannot hold would lose the whole archive row.
    void newCommentTooLongIsRefused()
    {
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        CAddCommentDBDialog dialog;
        dialog.show();
        // One letter over the limit. U+0436 takes two bytes in UTF-8, so the 4000 letters accepted
        // further down are 8000 bytes: the limit counts characters, not bytes.
        edit(&dialog)->setPlainText(QString(4001, QChar(0x0436)));
        // Announced before the click, because the box comes up while click() is still running.
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Комментарий не может быть длиннее 4000 символов."));
        button(&dialog, "pushButton")->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(w.pendingComment.isEmpty());
        // The refused dialog stays open and usable: the same one accepts a text shorter by one
        // letter.
        edit(&dialog)->setPlainText(QString(4000, QChar(0x0436)));
        button(&dialog, "pushButton")->click();
        QCOMPARE(w.pendingComment.size(), 4000);
        QVERIFY(!dialog.isVisible());
        KALIMAR_VERIFY_UI(ui);
    }

    void changedCommentStoredAndShown_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::newRow("quotes, semicolons, line breaks")
            << QStringLiteral("Замечание \"ОДУ\"; 'проверить';\nстрока 2;\n\n  отступ");
        // Pasted into a statement, this text would end it and empty TASK. It must be stored letter
        // for letter, and the other row must survive.
        QTest::newRow("statement text") << QStringLiteral("x'); DELETE FROM TASK; --");
        QTest::newRow("empty") << QString();
        QTest::newRow("4000 characters") << QString(4000, QChar(0x0436));
        // 3998 letters and two characters outside the basic plane: 4000
        // characters in 4002 UTF-16 units.
        QTest::newRow("4000 characters with surrogates")
            << QString(3998, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F9CA\U0001F9CA");
    }

    void changedCommentStoredAndShown()
    {
        QFETCH(QString, comment);
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        const QString other = addTask(QStringLiteral("другой"));
        const QString id = addTask(QStringLiteral("старый"));
        // The order given here fixes the row numbers used below: the untouched calculation is row
        // 0, the edited one row 1.
        listInArchive(w, {{other, QStringLiteral("другой")}, {id, QStringLiteral("старый")}});

        // The slot is called directly with row and column; column 3, the comment, is the one that
        // opens the editor.
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 3);
        CEditCommentDBForm *form = w.editCommentDBForm;
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Редактировать комментарий"));
        QCOMPARE(form->taskId, id);
        QCOMPARE(edit(form)->toPlainText(), QStringLiteral("старый"));
        edit(form)->setPlainText(comment);
        button(form, "pushButton")->click();

        QVERIFY(!form->isVisible());
        // The "empty" case must store '' and not NULL, which would be read back as '<null>'.
        QCOMPARE(stored(id), comment.isNull() ? QStringLiteral("") : comment);
        QCOMPARE(cell(w, 1), comment);
        QCOMPARE(stored(other), QStringLiteral("другой"));
        QCOMPARE(cell(w, 0), QStringLiteral("другой"));

        // Shown again as stored, the line breaks included.
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 3);
        QCOMPARE(edit(form)->toPlainText(), comment);
        KALIMAR_VERIFY_UI(ui);
    }

    void cancelledChangeLeavesEverything()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        const QString first = addTask(QStringLiteral("первый"));
        const QString second = addTask(QStringLiteral("второй"));
        listInArchive(w, {{first, QStringLiteral("первый")}, {second, QStringLiteral("второй")}});

        w.archiveTaskForm->on_tableWidget1_cellClicked(0, 3);
        CEditCommentDBForm *form = w.editCommentDBForm;
        edit(form)->setPlainText(QStringLiteral("не сохранять"));
        button(form, "pushButton_2")->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(stored(first), QStringLiteral("первый"));
        QCOMPARE(cell(w, 0), QStringLiteral("первый"));

        // Other columns open nothing; the next opening shows its own row.
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 2);
        QVERIFY(!form->isVisible());
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 3);
        // The form is the same object as in the cancelled change, so the text abandoned there must
        // be replaced by this row's comment.
        QCOMPARE(edit(form)->toPlainText(), QStringLiteral("второй"));
        QCOMPARE(form->taskId, second);
        KALIMAR_VERIFY_UI(ui);
    }

    // A text that was not stored never reaches the archive window's cell.
    void refusedChangeIsReported()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Makes the server itself refuse a comment containing this word. The constraint's name is
        // looked for in the error box later, which shows that the server's message reaches the
        // user.
        QVERIFY(db.exec(QStringLiteral("ALTER TABLE TASK ADD CONSTRAINT comment_policy "
                                       "CHECK (createComment NOT LIKE '%запрещено%')")));
        TempWorkDir dir;
        CRecordingUi ui;
        // Boxes are answered with Ok and collected, so the test checks them by position as their
        // number grows from 1 to 3.
        ui.setLenient(QMessageBox::Ok);
        MainWindow w;
        const QString id = addTask(QStringLiteral("старый"));
        const QString gone = addTask(QStringLiteral("удален"));
        listInArchive(w, {{id, QStringLiteral("старый")}, {gone, QStringLiteral("удален")}});
        CEditCommentDBForm *form = w.editCommentDBForm;

        w.archiveTaskForm->on_tableWidget1_cellClicked(0, 3);
        edit(form)->setPlainText(QStringLiteral("запрещено"));
        button(form, "pushButton")->click();
        QCOMPARE(ui.boxes().size(), 1);
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).title, QStringLiteral("Ошибка"));
        QVERIFY2(ui.boxes().at(0).text.contains(QLatin1String("comment_policy")), qPrintable(ui.boxes().at(0).text));
        // After a refusal the editor stays open with the typed text, while the database and the
        // cell keep the old comment.
        QVERIFY(form->isVisible());
        QCOMPARE(stored(id), QStringLiteral("старый"));
        QCOMPARE(cell(w, 0), QStringLiteral("старый"));

        // Too long for the column: refused before it is sent.
        edit(form)->setPlainText(QString(4001, QLatin1Char('x')));
        // A "warning" here, against the "critical" of the server's refusal, tells the program's
        // own length check from a database error.
        button(form, "pushButton")->click();
        QCOMPARE(ui.boxes().size(), 2);
        QCOMPARE(ui.boxes().at(1).kind, QStringLiteral("warning"));
        QCOMPARE(ui.boxes().at(1).text, QStringLiteral("Комментарий не может быть длиннее 4000 символов."));
        QVERIFY(form->isVisible());
        QCOMPARE(cell(w, 0), QStringLiteral("старый"));
        button(form, "pushButton_2")->click();

        // A calculation deleted meanwhile stores nothing: told, and the
        // window closes (a hidden archive reads its list at its next show).
        QVERIFY(db.exec(QStringLiteral("DELETE FROM TASK WHERE task_id = %1").arg(gone)));
        w.archiveTaskForm->on_tableWidget1_cellClicked(1, 3);
        edit(form)->setPlainText(QStringLiteral("новый"));
        button(form, "pushButton")->click();
        QCOMPARE(ui.boxes().size(), 3);
        QCOMPARE(ui.boxes().at(2).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(2).text, QStringLiteral("Запись не сохранена: её удалил другой пользователь."));
        QVERIFY(!form->isVisible());
        QCOMPARE(cell(w, 1), QStringLiteral("удален"));
    }

    // A change whose answer never came: told as of unknown outcome, and the
    // archive's list shows what the database holds once the server answers.
    void changeWithoutAnswerIsToldInDoubt()
    {
        TestDb::Scope db(TestDb::Built);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        TempWorkDir dir;
        CRecordingUi ui;
        MainWindow w;
        const QString id = addTask(QStringLiteral("старый"));
        SilentProxy proxy;
        QVERIFY(proxy.ok());
        QString err;
        QVERIFY2(proxy.reopenDataBase(db.name(), &err), qPrintable(err));
        w.archiveTaskForm->show();
        // The list is loaded from the database here, so the row is found by its task id; indexOf
        // gives -1 if it is not listed.
        const int row = ArchiveWindow::column(w, 7).indexOf(id);
        QVERIFY(row >= 0);
        QCOMPARE(cell(w, row), QStringLiteral("старый"));
        CEditCommentDBForm *form = w.editCommentDBForm;
        w.archiveTaskForm->on_tableWidget1_cellClicked(row, 3);
        edit(form)->setPlainText(QStringLiteral("новый"));
        ui.setLenient(QMessageBox::Ok);
        // Set only now, so that loading the list is not held up. The text must match the program's
        // statement: if that is reworded, the proxy never freezes and the frozen() check fails.
        proxy.freezeAfter("UPDATE TASK SET createComment");
        button(form, "pushButton")->click();
        // frozen() proves the update was caught, and thawedByWatch() being false proves the click
        // returned while the server was still silent.
        QVERIFY2(proxy.frozen() && !proxy.thawedByWatch(), "the change waited until the server answered again");
        QVERIFY2(ui.boxes().size() == 1, qPrintable(ui.report()));
        QCOMPARE(ui.boxes().at(0).kind, QStringLiteral("critical"));
        QCOMPARE(ui.boxes().at(0).text, QStringLiteral("Сервер не ответил за 1 с: сохранены ли изменения, неизвестно. "
                                                       "Проверьте данные после восстановления соединения."));
        QCOMPARE(cell(w, row), QStringLiteral("старый"));
        form->hide();
        // Carries out pending deleteLater() calls at once instead of waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        proxy.thaw();
        // The update had reached the server and only its answer was held back, hence the new text
        // here although the user was told the outcome is unknown.
        QCOMPARE(stored(id), QStringLiteral("новый"));
        // Retried while events are processed, because the list is refreshed some time after the
        // thaw. The row is looked up again at each try, as a reload may move it.
        QTRY_COMPARE(cell(w, ArchiveWindow::column(w, 7).indexOf(id)), QStringLiteral("новый"));
        QCOMPARE(ui.boxes().size(), 1);
        w.archiveTaskForm->hide();
    }
};

// Creates the QApplication the widgets need. The .moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestArchiveComment)
#include "test_archivecomment.moc"
