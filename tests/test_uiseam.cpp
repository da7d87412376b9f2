#include "common/cui.h"
#include "common/plainlabel.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/recordingui.h"
#include "tests/support/tempworkdir.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

// A small form wired the way the program's forms are: it asks, opens files and
// runs a dialog through the seam only.
class AskingForm : public QWidget
{
public:
    AskingForm()
    {
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Удалить"), this);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            if (CUi::question(this, QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?")) == QMessageBox::Yes)
                ++deleted;
            else
                CUi::information(this, QStringLiteral("Внимание"), QStringLiteral("Отменено"));
        });
    }
    QPushButton *button;
    int deleted = 0;
};

// A file at path (its folders made), for the seam to hand on.
static bool makeFile(const QString &path)
{
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

class TestUiSeam : public QObject
{
    Q_OBJECT

private slots:
    void scriptedBoxesAnswerAClickedButton()
    {
        CRecordingUi ui;
        AskingForm form;
        form.show();
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"), QMessageBox::Yes);
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(form.deleted, 1);
        ui.expectBox(QStringLiteral("question"), QStringLiteral("Вопрос"), QStringLiteral("Удалить запись?"), QMessageBox::No);
        ui.expectBox(QStringLiteral("information"), QStringLiteral("Внимание"), QStringLiteral("Отменено"));
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(form.deleted, 1);
        QCOMPARE(ui.boxes().size(), 3);
        KALIMAR_VERIFY_UI(ui);
    }

    // A refused typed number is told once, over the window, and the field
    // takes the focus with its text selected; a good one passes silently.
    void typedFieldRefusalKeepsTheFocus()
    {
        CRecordingUi ui;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *field = new QLineEdit(QStringLiteral("16 km"), &window);
        layout->addWidget(other);
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        TypedNumber::Rule rule;
        rule.name = QStringLiteral("Протяжённость, км");
        rule.sign = TypedNumber::Sign::Positive;
        double value = -1;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("В поле \"Протяжённость, км\" должно быть число"));
        QVERIFY(!TypedField::take(&window, field, rule, &value));
        QCOMPARE(value, -1.0);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), QStringLiteral("16 km"));
        KALIMAR_VERIFY_UI(ui);

        field->setText(QStringLiteral("11,67"));
        QVERIFY(TypedField::take(&window, field, rule, &value));
        QCOMPARE(value, 11.67);
        field->clear();
        rule.emptyAllowed = true;
        bool empty = false;
        QVERIFY(TypedField::take(&window, field, rule, &value, &empty));
        QVERIFY(empty);
        QCOMPARE(ui.boxes().size(), 1);
        KALIMAR_VERIFY_UI(ui);
    }

    void surprisesAreReported()
    {
        CRecordingUi ui;
        AskingForm form;
        QTest::mouseClick(form.button, Qt::LeftButton); // nothing scripted
        QCOMPARE(form.deleted, 0);                      // an unscripted question is not "Yes"
        QVERIFY(!ui.clean());
        QVERIFY(ui.report().contains(QStringLiteral("Удалить запись?")));

        CRecordingUi second; // a wrong text is a surprise too
        second.expectBox(QStringLiteral("critical"), QStringLiteral("Ошибка"), QStringLiteral("A"));
        CUi::critical(nullptr, QStringLiteral("Ошибка"), QStringLiteral("B"));
        QVERIFY(!second.clean());
        QVERIFY(second.report().contains(QStringLiteral("never shown")));
    }

    void filesAndAddresses()
    {
        CRecordingUi ui;
        ui.answerFile(QStringLiteral("/tmp/out.xlsx"));
        ui.answerFile(QString());
        QCOMPARE(CUi::getSaveFileName(nullptr, QStringLiteral("Сохранить"), QStringLiteral("output"), QStringLiteral("*.xlsx")),
                 QStringLiteral("/tmp/out.xlsx"));
        QCOMPARE(CUi::getOpenFileName(nullptr, QStringLiteral("Открыть")), QString());

        TempWorkDir dir;
        const QString report = dir.file(QStringLiteral("папка с пробелом/отчет.xlsx"));
        QVERIFY(makeFile(report));
        QCOMPARE(CUi::openLocalFile(report), CUi::Opened::Yes);
        QCOMPARE(ui.urls.size(), 1);
        QVERIFY(ui.urls[0].isLocalFile());
        QCOMPARE(ui.urls[0].toLocalFile(), report);
        QVERIFY(ui.urls[0].toString().startsWith(QStringLiteral("file:///")));
        QVERIFY(!ui.urls[0].toString().startsWith(QStringLiteral("file:////")));
        ui.urlResult = false; // the desktop can refuse
        QVERIFY(makeFile(dir.file(QStringLiteral("x.pdf"))));
        QCOMPARE(CUi::openLocalFile(dir.file(QStringLiteral("x.pdf"))), CUi::Opened::Refused);
        KALIMAR_VERIFY_UI(ui);
    }

    // The desktop is asked for a program of the file's type before the file
    // is handed over; without one the user is told which file stayed unopened.
    void fileWithoutHandler_data()
    {
        QTest::addColumn<QString>("path"); // "<dir>" the temporary folder, which is the working one
        QTest::addColumn<QString>("type");
        QTest::newRow("workbook") << "<dir>/отчеты/Отчет.xlsx"
                                  << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        QTest::newRow("manual") << "<dir>/doc/Руководство пользователя.pdf" << "application/pdf";
        QTest::newRow("relative") << "output/report.xlsx"
                                  << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    }

    void fileWithoutHandler()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        TempWorkDir dir;
        path.replace(QStringLiteral("<dir>"), dir.path());
        QVERIFY(makeFile(path));
        const QString absolute = QFileInfo(path).absoluteFilePath();
        CRecordingUi ui;
        QCOMPARE(CUi::openLocalFile(path), CUi::Opened::Yes);
        QCOMPARE(ui.handlerQueries, QStringList({type}));
        ui.reset();
        ui.handler.clear();
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Не найдена программа для открытия файла ") + absolute);
        QCOMPARE(CUi::openLocalFile(path), CUi::Opened::NoHandler);
        QCOMPARE(ui.handlerQueries, QStringList({type}));
        QVERIFY(ui.urls.isEmpty()); // nothing handed to a desktop that cannot open it
        KALIMAR_VERIFY_UI(ui);
    }

    // A file that is not there is named as such before the desktop is asked
    // anything: neither for a program (the box would blame a missing viewer)
    // nor to open it (a viewer would then fail in silence or in its own words).
    void missingFileIsNamed_data()
    {
        QTest::addColumn<QString>("path"); // "<dir>" the temporary folder, which is the working one
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reason");
        const QString none = QStringLiteral("Нет такого файла или папки");
        QTest::newRow("manual") << "<dir>/doc/Руководство пользователя.pdf"
                                << "<dir>/doc/Руководство пользователя.pdf" << none;
        QTest::newRow("relative") << "output/report.xlsx" << "<dir>/output/report.xlsx" << none;
        QTest::newRow("a link to nothing") << "<dir>/link.pdf" << "<dir>/link.pdf" << none;
        QTest::newRow("a file for a folder") << "<dir>/file.pdf/x.pdf" << "<dir>/file.pdf/x.pdf"
                                             << "Часть пути не является папкой";
    }

    void missingFileIsNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        TempWorkDir dir;
        path.replace(QStringLiteral("<dir>"), dir.path());
        shown.replace(QStringLiteral("<dir>"), dir.path());
        QVERIFY(QFile::link(dir.file(QStringLiteral("gone.pdf")), dir.file(QStringLiteral("link.pdf"))));
        QVERIFY(makeFile(dir.file(QStringLiteral("file.pdf"))));
        CRecordingUi ui;
        ui.expectBox(QStringLiteral("warning"), QStringLiteral("Внимание"),
                     QStringLiteral("Не удалось открыть файл %1: %2").arg(shown, reason));
        QCOMPARE(CUi::openLocalFile(path), CUi::Opened::Missing);
        QVERIFY(ui.handlerQueries.isEmpty());
        QVERIFY(ui.urls.isEmpty());
        KALIMAR_VERIFY_UI(ui);
    }

    // Filters as the forms write them reach the dialogs in Qt's form.
    void filtersInQtForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("name and pattern") << "Excel files (*.xlsx)|*.xlsx" << "Excel files (*.xlsx)";
        QTest::newRow("name without patterns") << "Excel|*.xlsx" << "Excel (*.xlsx)";
        QTest::newRow("several patterns") << "Архивы (*.dat)|*.dat;*.gld" << "Архивы (*.dat *.gld)";
        QTest::newRow("two filters") << "Xml files (*.xml)|*.xml|All files (*.*)|*.*"
                                     << "Xml files (*.xml);;All files (*.*)";
        QTest::newRow("no name") << "|*.xlsx" << "*.xlsx";
        QTest::newRow("Qt form stays") << "Файлы БД Калимар 3 (*.xmlk3)" << "Файлы БД Калимар 3 (*.xmlk3)";
        QTest::newRow("bare pattern stays") << "*.xlsx" << "*.xlsx";
        QTest::newRow("none") << "" << "";
    }
    void filtersInQtForm()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(CUi::qtFilter(filter), qt);

        CRecordingUi ui;
        ui.answerFile(QStringLiteral("/tmp/a"));
        CUi::getOpenFileName(nullptr, QStringLiteral("Открыть"), QStringLiteral("/tmp"), filter);
        QCOMPARE(ui.calls.last().text, QStringLiteral("/tmp|") + qt);
        KALIMAR_VERIFY_UI(ui);
    }

    // What the user typed in the save dialog, and what the program gets.
    void savedNamesGetTheFiltersExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen"); // the filter picked in the dialog; empty: the first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const QString excel = QStringLiteral("Excel files (*.xlsx)|*.xlsx");
        QTest::newRow("no extension") << excel << "" << "/tmp/journal" << "/tmp/journal.xlsx";
        QTest::newRow("extension") << excel << "" << "/tmp/journal.xlsx" << "/tmp/journal.xlsx";
        QTest::newRow("dots in the name") << excel << "" << "/tmp/a.b.xlsx" << "/tmp/a.b.xlsx";
        QTest::newRow("another extension") << excel << "" << "/tmp/a.b" << "/tmp/a.b.xlsx";
        QTest::newRow("capitals") << excel << "" << "/tmp/ОТЧЕТ.XLSX" << "/tmp/ОТЧЕТ.XLSX";
        QTest::newRow("trailing dot") << excel << "" << "/tmp/journal." << "/tmp/journal.xlsx";
        QTest::newRow("folder with a dot") << excel << "" << "/tmp/v1.2/отчет" << "/tmp/v1.2/отчет.xlsx";
        QTest::newRow("bare pattern") << "*.xlsx" << "" << "/tmp/2024_03_10 12_00_00" << "/tmp/2024_03_10 12_00_00.xlsx";
        const QString two = QStringLiteral("Xml files (*.xml)|*.xml|Export files (*.xmlk3)|*.xmlk3");
        QTest::newRow("first filter") << two << "" << "/tmp/ExportKalimar" << "/tmp/ExportKalimar.xml";
        QTest::newRow("chosen filter") << two << "Export files (*.xmlk3)" << "/tmp/ExportKalimar" << "/tmp/ExportKalimar.xmlk3";
        QTest::newRow("any file") << "All files (*)|*" << "" << "/tmp/journal" << "/tmp/journal";
        QTest::newRow("no filter") << "" << "" << "/tmp/journal" << "/tmp/journal";
        QTest::newRow("cancelled") << excel << "" << "" << "";
    }
    void savedNamesGetTheFiltersExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        CRecordingUi ui;
        ui.answerFile(typed, chosen);
        QCOMPARE(CUi::getSaveFileName(nullptr, QStringLiteral("Save File"), QString(), filter), saved);
        KALIMAR_VERIFY_UI(ui);
    }

    void modalRunsAreAnswered()
    {
        CRecordingUi ui;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Добавить тип троса"));
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("X200"));
        ui.answerExec([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("X200"))->setText(QStringLiteral("0,5"));
            d->accept();
            return d->result();
        });
        QCOMPARE(CUi::exec(&dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("0,5"));
        QCOMPARE(ui.calls.last().kind, QStringLiteral("exec"));
        QCOMPARE(ui.calls.last().text, QStringLiteral("Добавить тип троса"));
        KALIMAR_VERIFY_UI(ui);
    }

    // A work page asks while the result window, application-modal, is open:
    // the box and the dialog go over the result window, not over the main
    // window (which the window manager would raise over the result window).
    void boxesOfABlockedWindowGoOverTheModalOne()
    {
        QWidget mainWindow;
        auto *page = new QWidget(&mainWindow);
        mainWindow.show();
        QCOMPARE(CUi::owner(page), page);
        QCOMPARE(CUi::owner(nullptr), static_cast<QWidget *>(nullptr));

        auto *result = new QWidget(&mainWindow, Qt::Window);
        result->setWindowModality(Qt::ApplicationModal);
        auto *field = new QLineEdit(result);
        auto *ownWindow = new QWidget(result, Qt::Window);
        result->show();
        QCOMPARE(CUi::owner(page), result);
        QCOMPARE(CUi::owner(&mainWindow), result);
        QCOMPARE(CUi::owner(field), static_cast<QWidget *>(field));
        QCOMPARE(CUi::owner(ownWindow), ownWindow);

        // Through the program's own (Qt) backend, as the user meets them.
        QWidget *boxParent = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            boxParent = box->parentWidget();
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        });
        CUi::warning(page, QStringLiteral("Ошибка вычисления параметров ТПГ"), QStringLiteral("Внимание!"));
        QCOMPARE(boxParent, result);

        QDialog comment(page);
        QWindow *keptAbove = nullptr;
        QTimer::singleShot(0, [&] {
            keptAbove = comment.windowHandle()->transientParent();
            comment.reject();
        });
        CUi::exec(&comment);
        QCOMPARE(comment.parentWidget(), page);
        QCOMPARE(keptAbove, result->windowHandle());

        result->hide();
        QCOMPARE(CUi::owner(page), page);
    }

    // The program's own boxes show their text as it stands: a name that
    // looks like markup is neither drawn as such nor makes Qt read the file
    // of a picture it names; a long one is wrapped within the screen.
    void boxTextsArePlainText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("picture") << QStringLiteral("<img src=\"FIFO\">");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>&amp; %1");
        QTest::newRow("long") << QString(256, QChar(0x0428));
    }
    void boxTextsArePlainText()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        FifoProbe fifo(dir.filePath(QStringLiteral("picture")));
        QVERIFY(fifo.ok());
        name.replace(QStringLiteral("FIFO"), dir.filePath(QStringLiteral("picture")));
        // Qt looks for markup on the first line only.
        const QString text = QStringLiteral("Линия: ") + name + QStringLiteral("\nУдалить запись?");

        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        int width = 0;
        bool fits = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            format = box->textFormat();
            width = box->width();
            // Every line within the label: a long word broken too.
            const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            fits = label->fontMetrics()
                       .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text())
                       .width()
                   <= label->width();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(CUi::question(nullptr, QStringLiteral("Вопрос"), text), QMessageBox::No);
        QVERIFY(!fifo.opened());
        // As read: the zero-width spaces a long word may break at are not seen.
        QCOMPARE(shown.remove(QChar(0x200B)), text);
        QCOMPARE(format, Qt::PlainText);
        QVERIFY2(width <= QGuiApplication::primaryScreen()->availableGeometry().width(),
                 qPrintable(QStringLiteral("%1 wide").arg(width)));
        QVERIFY(fits);
        QVERIFY(!fifo.opened());

        // The buttons and the default as QMessageBox's own functions give them.
        std::unique_ptr<QMessageBox> box(CUi::messageBox(CUiBackend::Box::Critical, nullptr, QStringLiteral("Ошибка"),
                                                         name, QMessageBox::Yes | QMessageBox::Cancel));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), static_cast<QPushButton *>(nullptr));
        box.reset(CUi::messageBox(CUiBackend::Box::Warning, nullptr, QStringLiteral("Внимание"), name));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        box.reset(CUi::messageBox(CUiBackend::Box::Question, nullptr, QStringLiteral("Вопрос"), name,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QVERIFY(!fifo.opened());
    }

    // A label of a name: plain text, never wider than its layout gives it;
    // what does not fit ends in "…" with the whole name as its tooltip, or
    // with word wrap, breaks within a word too long for it.
    void plainLabelsShowNamesWithinTheirWindow()
    {
        QTemporaryDir dir;
        FifoProbe fifo(dir.filePath(QStringLiteral("picture")));
        QVERIFY(fifo.ok());
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *label = new PlainLabel(&window);
        layout->addWidget(label);
        window.resize(300, 50);
        const QString name = QStringLiteral("Линия: <img src=\"%1\"><b>x</b>&amp;").arg(dir.filePath(QStringLiteral("picture")))
                             + QString(256, QChar(0x0428));
        label->setText(name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), name);
        QVERIFY(label->minimumSizeHint().width() < 50);
        QCOMPARE(window.width(), 300);
        QVERIFY(label->elided());
        const QString shown = label->shownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        // As read: the zero-width spaces a long word may break at are not seen.
        QCOMPARE(QTextDocumentFragment::fromHtml(label->elidedToolTip()).toPlainText().remove(QChar(0x200B)), name);

        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), Text::toolTip(name));
        QToolTip::hideText();
        QVERIFY(!fifo.opened());

        // A name that fits is shown whole, without a tooltip.
        label->setText(QStringLiteral("<b>x</b>"));
        QVERIFY(!label->elided());
        QCOMPARE(label->shownText(), QStringLiteral("<b>x</b>"));
        QVERIFY(label->elidedToolTip().isEmpty());

        label->setWordWrap(true);
        label->setText(name);
        QVERIFY(label->hasHeightForWidth());
        QVERIFY(label->minimumSizeHint().width() < 50);
        QCOMPARE(label->shownText(), name);
        QVERIFY(label->elidedToolTip().isEmpty());
        // The long word takes several lines of the label's width.
        const int line = label->fontMetrics().height();
        const int lines = label->heightForWidth(280) / line;
        const int needed = label->fontMetrics().horizontalAdvance(name) / 280;
        QVERIFY2(lines >= needed && lines <= needed + 3, qPrintable(QStringLiteral("%1 lines").arg(lines)));
        QVERIFY(label->sizeHint().width() <= label->fontMetrics().averageCharWidth() * 80 + 10);
        QVERIFY(!fifo.opened());

        // A text exactly as wide as the label's room is shown whole; one
        // pixel less and it ends in "…".
        PlainLabel exact;
        const QString fits = QStringLiteral("Подстанция Западная");
        exact.setText(fits);
        const int around = exact.width() - exact.contentsRect().width() + 2 * exact.margin();
        const int advance = exact.fontMetrics().horizontalAdvance(fits);
        exact.resize(advance + around, 30);
        QVERIFY(!exact.elided());
        QCOMPARE(exact.shownText(), fits);
        QVERIFY(exact.elidedToolTip().isEmpty());
        exact.resize(advance + around - 1, 30);
        QVERIFY(exact.elided());

        // A wrapped text with a line break takes two lines, however wide the label.
        PlainLabel broken;
        broken.setWordWrap(true);
        broken.setText(QStringLiteral("Первая\nВторая"));
        const int twoLines = broken.heightForWidth(400);
        broken.setText(QStringLiteral("Первая Вторая"));
        const int oneLine = broken.heightForWidth(400);
        QVERIFY2(twoLines - oneLine > broken.fontMetrics().height() / 2,
                 qPrintable(QStringLiteral("%1 and %2 pixels, a line %3").arg(twoLines).arg(oneLine).arg(broken.fontMetrics().height())));
    }
};

QTEST_MAIN(TestUiSeam)
#include "test_uiseam.moc"
