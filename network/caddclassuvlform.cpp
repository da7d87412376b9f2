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
    delete ui;
}

void CaddClassUVlForm::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить класс напряжения ВЛ"));
        ui->name->clear();
        ui->description->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить класс напряжения ВЛ"));
        // What the database holds now, not the list's copy: another user
        // may have changed it, and the list keeps no name text.
        QStringList texts;
        if (Catalogue::readRow(Catalogue::voltage(), QString::number(row.vlt_id),
                               {QStringLiteral("name"), QStringLiteral("description")}, texts)) {
            ui->name->setText(texts.at(0));
            ui->description->setPlainText(texts.at(1));
        }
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
    const QString name = ui->name->text();
    const QString description = ui->description->toPlainText();
    if (!Catalogue::filled(this, {name, description}))
        return;
    logger.InfoIfOn(QStringLiteral("Новый класс напряжения. Обозначение:") + name + QStringLiteral(" Описание:")
                    + description);
    const QString cleanDescription = clearString(description);
    const QString cleanName = clearString(name);
    const Catalogue::Write result = Catalogue::save(this, Catalogue::voltage(), mode, QString::number(row.vlt_id),
                                                    {cleanName, cleanDescription},
                                                    [] { mainForm->classUVlForm->LoadContent(); });
    if (result == Catalogue::Write::Refused)
        return;
    Catalogue::logSaved(logger, result);
    hide();
    mainForm->classUVlForm->LoadContent();
}
