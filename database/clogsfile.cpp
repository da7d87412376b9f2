#include "database/clogsfile.h"
#include "common/wholefile.h"
#include "ui_clogsfile.h"

#include "common/cui.h"
#include "database/cdatabase.h"
#include "reports/cworkbook.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLocale>

CLogsFile::CLogsFile(QWidget *parent) : QWidget(parent), ui(new Ui::CLogsFile)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    // The calendars name months and weekdays in Russian like the rest of the
    // program; the pop-up is a window of its own and takes no locale from
    // its field.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    for (QDateEdit *date : {ui->dateEdit1, ui->dateEdit2}) {
        date->setLocale(russian);
        date->calendarWidget()->setLocale(russian);
    }
}

CLogsFile::~CLogsFile()
{
    delete ui;
}

void CLogsFile::showEvent(QShowEvent *event)
{
    ui->comboBox1->clear();
    pg_result *res = nullptr;
    const int losses = DataBase.connectionLosses();
    const int n = DataBase.Read(QStringLiteral("SELECT DISTINCT UserName FROM Log WHERE UserName IS NOT NULL"), res);
    for (int i = 0; i < n; ++i)
        ui->comboBox1->addItem(CDataBase::Cell(res, i, 0));
    // A refused query is no log without users; a lost connection has been told.
    const QString failure = n > 0 || DataBase.connectionLosses() != losses ? QString()
                                                                           : DataBase.ReadError(n < 0 ? nullptr : res);
    CDataBase::Clear(res);
    ui->dateEdit1->setDate(QDate::currentDate());
    ui->dateEdit2->setDate(QDate::currentDate());
    QWidget::showEvent(event);
    if (!failure.isEmpty())
        CUi::critical(this, QStringLiteral("Ошибка"), failure);
}

void CLogsFile::on_pushButton_clicked()
{
    if (ui->comboBox1->currentIndex() < 0) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Выберите пользователя"));
        return;
    }
    const QString path =
        CUi::getSaveFileName(this, QStringLiteral("Save File"), QString(), QStringLiteral("Excel files (*.xlsx)|*.xlsx"));
    if (path.isEmpty())
        return;

    auto day = [](const QDate &d) {
        return QStringLiteral("%1-%2-%3")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    };
    // The whole end day: up to the start of the day after it.
    const QString from = day(ui->dateEdit1->date());
    const QString until = day(ui->dateEdit2->date().addDays(1));
    // The entry of rows logged without USER is the empty name, never NULL.
    QString user = ui->comboBox1->currentText();
    if (user.isNull())
        user = QLatin1String("");
    pg_result *res = nullptr;
    const int losses = DataBase.connectionLosses();
    const int n = DataBase.Read(QStringLiteral("SELECT Date, Message, UserName FROM Log "
                                               "WHERE UserName = $1 AND Date >= $2 AND Date < $3 ORDER BY Date, Id"),
                                {user, from, until}, res);
    if (n <= 0) {
        // A query that failed is no empty period: the user is told why (a
        // lost connection has been told already).
        const QString failure = DataBase.ReadError(n < 0 ? nullptr : res);
        CDataBase::Clear(res);
        if (!failure.isEmpty() && DataBase.connectionLosses() == losses)
            CUi::critical(this, QStringLiteral("Ошибка"), failure);
        return;
    }

    CWorkbook book;
    book.addSheet(QStringLiteral("Log"));
    CCellFormat header;
    header.setBottomBorderStyle(CCellFormat::BorderMedium).setFontSize(14);
    book.write(1, 1, QStringLiteral("Дата"), header);
    book.write(1, 2, QStringLiteral("Сообщение"), header);
    book.write(1, 3, QStringLiteral("Имя пользователя"), header);
    book.setColumnWidth(1, 25);
    book.setColumnWidth(2, 100);
    book.setColumnWidth(3, 25);
    bool written = true;
    for (int i = 0; i < n && written; ++i)
        for (int c = 0; c < 3 && written; ++c)
            written = book.write(i + 2, c + 1, CDataBase::Cell(res, i, c));
    CDataBase::Clear(res);

    QString err;
    if (!written)
        err = QStringLiteral("Строк журнала больше, чем помещается на лист");
    else if (book.saveAs(path, &err))
        return;
    CUi::critical(this, QStringLiteral("Ошибка файла"),
                  WholeFile::failure(path, err));
}

void CLogsFile::on_pushButton_2_clicked()
{
    hide();
}
