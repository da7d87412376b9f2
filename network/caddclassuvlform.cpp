/*
 * Runs the window that adds or changes a voltage class. For an edit the caller sets mode and row
 * and calls readStored before showing; showEvent then fills the fields from stored and keeps them
 * in edited as the state to compare with. Save checks what was typed, cleans the changed texts,
 * writes, logs and has the list read again. The window is hidden rather than destroyed, so each
 * show has to set the fields anew.
 */
#include "network/caddclassuvlform.h"
#include "ui_caddclassuvlform.h"

#include "catalogues/cataloguewindow.h"
#include "network/cclassuvlform.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddClassUVlForm::CaddClassUVlForm(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addClassUVlForm")), ui(new Ui::CaddClassUVlForm)
{
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::VOLTAGE::name);
    Catalogue::setUpEditor(this);
}

CaddClassUVlForm::~CaddClassUVlForm()
{
    // The child widgets belong to this window; only the plain ui object that points to them is
    // freed by hand.
    delete ui;
}

bool CaddClassUVlForm::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::voltage(), QString::number(row.vlt_id),
                              Catalogue::voltage().fields, stored, [] { mainForm->classUVlForm->LoadContent(); });
}

QStringList CaddClassUVlForm::texts() const
{
    // The order is a contract: 0 is the name and 1 the description in stored, in edited and in the
    // log pairs of Save.
    return {ui->name->text(), ui->description->toPlainText()};
}

void CaddClassUVlForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить класс напряжения ВЛ"));
        ui->name->clear();
        ui->description->clear();
        // Drops the texts of an earlier edit, so an add is not compared with them.
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить класс напряжения ВЛ"));
        // What the database held when Edit opened the window, not the list's
        // copy: another user may have changed it, and the list keeps no
        // name text.
        ui->name->setText(stored.value(0));
        ui->description->setPlainText(stored.value(1));
        // Taken from the widgets, not from stored: a widget may give a text back differently, such
        // as a CR LF as a single LF or a name cut to the maximum length. Compared with stored,
        // such a field would look changed though nobody touched it.
        edited = EditedRow(texts());
    }
    QWidget::showEvent(event);
}

QString CaddClassUVlForm::clearString(const QString &text)
{
    logger.DebugIfOn(QStringLiteral("Очистка полей ввода перед записью в БД"));
    QString out = text;
    out.remove(QStringLiteral("  +"));
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\r'));
    return out;
}

void CaddClassUVlForm::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}

void CaddClassUVlForm::on_pushButton_clicked()
{
    const QStringList typed = texts();
    if (!Catalogue::filled(this, typed, {}, edited.shown()))
        return;
    // A text left as shown is not cleaned either: it is not written.
    QStringList values;
    // The comparison uses the text as typed, since edited holds texts as the widgets give them. An
    // untouched description of several lines thus keeps its line feeds, while a changed one is
    // joined into one line.
    for (int i = 0; i < typed.size(); ++i)
        values << (edited.changed(i, typed.at(i)) ? clearString(typed.at(i)) : typed.at(i));
    const Catalogue::Write result = Catalogue::save(this, Catalogue::voltage(), mode, QString::number(row.vlt_id),
                                                    values, [] { mainForm->classUVlForm->LoadContent(); }, edited);
    // The window stays open with the typed texts, so the user can correct them and save again.
    if (result == Catalogue::Write::Refused)
        return;
    // The texts as written (cleaned); an edit names the fields it wrote,
    // and only those.
    if (result == Catalogue::Write::Added) {
        logger.InfoIfOn(QStringLiteral("Новый класс напряжения. Обозначение:") + values.at(0)
                        + QStringLiteral(" Описание:") + values.at(1));
    } else if (result == Catalogue::Write::Changed) {
        // typed decides which fields are named, values supplies what is logged for them.
        logger.InfoIfOn(CLog4net::writtenLine(QStringLiteral("Изменен класс напряжения."), edited, typed,
                                              {{0, QStringLiteral(" Обозначение:") + values.at(0)},
                                               {1, QStringLiteral(" Описание:") + values.at(1)}}));
    }
    Catalogue::logSaved(logger, result);
    hide();
    mainForm->classUVlForm->LoadContent();
}
