#include "common/cui.h"
#include "shell/startup.h"
#include "tests/support/tempsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs act on the next modal window of type T once it is up (the seam's Qt
// backend opens its boxes and dialogs modally and waits for them).
template <typename T> void whenShown(std::function<void(T *)> act, int attempts = 200)
{
    QTimer::singleShot(20, [act, attempts] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            act(w);
            return;
        }
        if (attempts > 0)
            whenShown<T>(act, attempts - 1);
    });
}

QAbstractButton *saveButton(QFileDialog *d)
{
    return d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

// The standard boxes and dialogs as the program shows them, through the
// seam's Qt backend: Qt's own texts are Russian, and the save dialog names
// the file the way the program then writes it.
class TestStandardDialogs : public QObject
{
    Q_OBJECT

    // The file dialog keeps its history in the user's settings.
    TempSettingsDir settingsDir;

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        QVERIFY2(Startup::loadQtTranslation(), "qtbase_ru.qm not found among the Qt translations");
    }

    void questionButtonsReadYesAndNoInRussian()
    {
        QStringList buttons;
        whenShown<QMessageBox>([&buttons](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                buttons << plain(b->text());
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(CUi::question(nullptr, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?")), QMessageBox::No);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));

        whenShown<QMessageBox>([&buttons](QMessageBox *box) {
            buttons = QStringList{plain(box->button(QMessageBox::Ok)->text()),
                                  plain(box->button(QMessageBox::Cancel)->text())};
            box->button(QMessageBox::Ok)->click();
        });
        CUi::warning(nullptr, QStringLiteral("Внимание"), QStringLiteral("Текст"), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Отмена")}));
    }

    // The save dialog speaks Russian, keeps the title the form gives, and a
    // name typed without extension is saved, and asked about, with it.
    void saveDialogAddsTheExtensionBeforeItAsks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString cancelText, title;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            title = d->windowTitle();
            cancelText = plain(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text());
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("journal"));
            saveButton(d)->click();
        });
        QCOMPARE(CUi::getSaveFileName(nullptr, QStringLiteral("Save File"), dir.path(),
                                      QStringLiteral("Excel files (*.xlsx)|*.xlsx")),
                 dir.filePath(QStringLiteral("journal.xlsx")));
        QCOMPARE(title, QStringLiteral("Save File"));
        QCOMPARE(cancelText, QStringLiteral("Отмена"));

        // "journal.xlsx" now exists: typing "journal" asks about replacing it.
        QFile existing(dir.filePath(QStringLiteral("journal.xlsx")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QString question;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("journal"));
            whenShown<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            });
            saveButton(d)->click();
        });
        QCOMPARE(CUi::getSaveFileName(nullptr, QStringLiteral("Save File"), dir.path(),
                                      QStringLiteral("Excel files (*.xlsx)|*.xlsx")),
                 dir.filePath(QStringLiteral("journal.xlsx")));
        QVERIFY2(question.contains(QStringLiteral("journal.xlsx")) && question.contains(QStringLiteral("существует")),
                 qPrintable(question));

        // Cancelled: nothing.
        whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
        QCOMPARE(CUi::getSaveFileName(nullptr, QStringLiteral("Save File"), dir.path(),
                                      QStringLiteral("Excel files (*.xlsx)|*.xlsx")),
                 QString());
    }
};

QTEST_MAIN(TestStandardDialogs)
#include "test_standarddialogs.moc"
