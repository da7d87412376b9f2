/*
 * Checks the about window, the pictures built into the program and the replacement of the forms'
 * font. The start-up's font and resource steps run once before all tests, and the later checks
 * look at what they set up.
 */
#include "shell/caboutform.h"
#include "shell/startup.h"

#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The about window and the start-up's font and picture set-up.
class TestAboutForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Startup::mapFonts();
        Startup::initResources();
    }

    void showsNameVersionAndPicture()
    {
        QWidget owner;
        CaboutForm about(&owner);
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QVERIFY(about.isWindow());
        QCOMPARE(about.windowModality(), Qt::ApplicationModal);
        QVERIFY(!about.isVisible());

        // OK only hides the window, so the second round shows that the same object opens again
        // with its contents unchanged.
        for (int round = 0; round < 2; ++round) {
            about.show();
            QCOMPARE(about.findChild<QLabel *>(QStringLiteral("label_2"))->text(),
                     QStringLiteral("ПК Калимар-4.0.000019"));
            QCOMPARE(about.findChild<QLabel *>(QStringLiteral("label_3"))->text(),
                     QStringLiteral("Программа для расчета режимов плавки гололёда"));
            // The label returns a null pointer when it has no picture, so the pointer is tested
            // before the picture itself.
            const QPixmap *picture = about.findChild<QLabel *>(QStringLiteral("label"))->pixmap();
            QVERIFY(picture && !picture->isNull());
            QCOMPARE(picture->size(), QSize(224, 270));
            auto *text = about.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"));
            QVERIFY(!text->isEnabled() && text->toPlainText().isEmpty());
            auto *ok = about.findChild<QPushButton *>(QStringLiteral("pushButton_2"));
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            ok->click();
            QVERIFY(!about.isVisible());
        }
    }

    void builtInPicturesAreThere_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {":/icon.ico", ":/about.png", ":/libreoffice.png", ":/upload.png", ":/tree.png",
                              ":/lightning.png", ":/wrench.png", ":/settings.png", ":/support.png",
                              ":/arrow_down.png", ":/arrow_left.png"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void builtInPicturesAreThere()
    {
        QFETCH(QString, name);
        // A missing or undecodable picture raises no error; it only gives a null pixmap.
        QVERIFY(!QPixmap(name).isNull());
    }

    void formFontIsDrawnWithLiberationSans()
    {
        // QFont keeps the family that was asked for. QFontInfo tells which family was really
        // matched, so the replacement shows only here.
        const QFontInfo info(QFont(QStringLiteral("Microsoft Sans Serif")));
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    }
};

QTEST_MAIN(TestAboutForm)
#include "test_aboutform.moc"
