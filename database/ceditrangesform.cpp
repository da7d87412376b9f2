#include "database/ceditrangesform.h"
#include "ui_ceditrangesform.h"

#include "catalogues/cataloguewindow.h"
#include "common/cui.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/crangesform.h"
#include "shell/mainwindow.h"

CeditRangesForm::CeditRangesForm(QWidget *parent)
    : QWidget(parent), ui(new Ui::CeditRangesForm), logger(QStringLiteral("Kalimar.editRangesForm"))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CeditRangesForm::~CeditRangesForm()
{
    delete ui;
}

void CeditRangesForm::showEvent(QShowEvent *event)
{
    LoadContent();
    ui->button1->setEnabled(User.IsSysEdit != 0);
    QWidget::showEvent(event);
}

void CeditRangesForm::LoadContent()
{
    ui->parametrTextBox->setText(parametr);
    ui->defaultTextBox->setText(Text::num(defaultZnach));
    ui->minZnachTextBox->setText(Text::num(minZnach));
    ui->maxZnachTextBox->setText(Text::num(maxZnach));
}

void CeditRangesForm::on_button1_clicked()
{
    if (!User.IsSysEdit)
        return;
    auto refuse = [this](const QString &text) { CUi::critical(this, QStringLiteral("Ошибка"), text); };

    const QString defText = ui->defaultTextBox->text().trimmed();
    const QString minText = ui->minZnachTextBox->text().trimmed();
    const QString maxText = ui->maxZnachTextBox->text().trimmed();
    if (defText.isEmpty() || minText.isEmpty() || maxText.isEmpty()) {
        refuse(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // A text that is not a number would otherwise pass the checks as 0 and
    // then be refused by the database.
    bool okDef = false, okMin = false, okMax = false;
    const double def = Text::toDouble(defText, &okDef);
    const double mn = Text::toDouble(minText, &okMin);
    const double mx = Text::toDouble(maxText, &okMax);
    if (!okDef || !okMin || !okMax) {
        refuse(QStringLiteral("Значения должны быть числами!"));
        return;
    }
    if (mn > mx) {
        refuse(QStringLiteral("Минимальное значение не может быть больше максимального!"));
        return;
    }
    if (mn == mx && mn != 0) {
        refuse(QStringLiteral("Минимальное и максимальное значение не могут быть равны!"));
        return;
    }
    if (def != 0 && mn != mx && (def > mx || def < mn)) {
        refuse(QStringLiteral("Значение по умолчанию не входит в допустимый дипазон"));
        return;
    }

    const QString d = Text::normalized(defText);
    const QString lo = Text::normalized(minText);
    const QString hi = Text::normalized(maxText);
    logger.InfoIfOn(QStringLiteral("Изменение диапазона. Параметр:") + parametr + QStringLiteral(" Значение по умолчанию:")
                    + d + QStringLiteral(" Минимальное значение:") + lo + QStringLiteral(" Максимальное значение:") + hi);
    QString err;
    const int doubts = DataBase.writesInDoubt();
    const int changed = DataBase.Change(
        QStringLiteral("UPDATE RANGES SET defaultZnach = $1, minZnach = $2, maxZnach = $3 WHERE id = $4"),
        {d, lo, hi, QString::number(id)}, err);
    if (changed < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        Catalogue::closedInDoubt(this, doubts, [] {
            if (mainForm && mainForm->rangesForm)
                mainForm->rangesForm->LoadContent();
        });
        return;
    }
    // A row deleted meanwhile: told, and the window closes on the list as it is.
    if (changed == 0)
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
    else
        logger.InfoIfOn(QStringLiteral("Данные изменены"));
    if (mainForm && mainForm->rangesForm)
        mainForm->rangesForm->LoadContent();
    hide();
}

void CeditRangesForm::on_button2_clicked()
{
    hide();
}
