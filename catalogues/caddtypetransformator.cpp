#include "catalogues/caddtypetransformator.h"
#include "ui_caddtypetransformator.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypetransformator.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

namespace {

// The class stored with a winding. An edit that leaves the winding's voltage
// as it was shown (6 digits) keeps its class: shipped types hold classes of
// their own for voltages outside every range, which the rectifier regime
// relies on. A new or changed voltage (not a number reads 0) gets derive(U).
template <typename Derive>
QString windingClass(bool edit, const QString &typed, double stored, double storedClass, Derive derive)
{
    const double U = Text::toDouble(typed);
    if (edit && Text::num(U) == Text::num(stored))
        return Text::num(storedClass);
    return Text::num(derive(U));
}

} // namespace

CAddTypeTransformator::CAddTypeTransformator(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addTypeTransformator")),
      ui(new Ui::CAddTypeTransformator)
{
    ui->setupUi(this);
    ui->name->setMaxLength(ColumnSize::transformator::name);
    Catalogue::setUpEditor(this);
}

CAddTypeTransformator::~CAddTypeTransformator()
{
    delete ui;
}

double CAddTypeTransformator::UtoUseti(double U)
{
    CConfiguration *c = mainForm->configuration;
    c->loadVOLTAGE();
    if (U <= 0.4)
        return 0.4;
    for (const tVOLTAGE &v : c->voltageList)
        if (v.value <= U && U <= 1.1 * v.value)
            return v.value;
    return 1150;
}

void CAddTypeTransformator::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    mainForm->configuration->loadTransformator();
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый тип трансформатора"));
        for (QLineEdit *field : findChildren<QLineEdit *>())
            field->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип трансформатора"));
        ui->name->setText(row.name);
        ui->snom->setText(Text::num(row.snom));
        ui->uvn->setText(Text::num(row.uvn));
        ui->usn->setText(Text::num(row.usn));
        ui->unn->setText(Text::num(row.unn));
        ui->krpn_minus->setText(QString::number(row.krpn_minus));
        ui->krpn_plus->setText(QString::number(row.krpn_plus));
        ui->drpn->setText(Text::num(row.drpn));
        ui->ukz_vn->setText(Text::num(row.ukz_vn));
        ui->ukz_sn->setText(Text::num(row.ukz_sn));
        ui->ukz_nn->setText(Text::num(row.ukz_nn));
        ui->pkz->setText(Text::num(row.pkz));
        ui->pxx->setText(Text::num(row.pxx));
        ui->ixx->setText(Text::num(row.ixx));
    }
    QWidget::showEvent(event);
}

void CAddTypeTransformator::on_pushButton_2_clicked()
{
    logger.DebugIfOn(QStringLiteral("Закрытие формы"));
    hide();
}

void CAddTypeTransformator::on_pushButton_clicked()
{
    const QStringList texts = {ui->name->text(),   ui->snom->text(),      ui->uvn->text(),       ui->usn->text(),
                               ui->unn->text(),    ui->krpn_minus->text(), ui->krpn_plus->text(), ui->drpn->text(),
                               ui->ukz_vn->text(), ui->ukz_sn->text(),    ui->ukz_nn->text(),    ui->pkz->text(),
                               ui->pxx->text(),    ui->ixx->text()};
    if (!Catalogue::filled(this, texts))
        return;
    const auto toClass = [this](double U) { return UtoUseti(U); };
    // Only the middle side may be missing: a middle side of 0 has no class.
    const auto middleClass = [this](double U) { return U == 0 ? 0.0 : UtoUseti(U); };
    const bool edit = mode == Catalogue::kEdit;
    const QString usvn = windingClass(edit, texts.at(2), row.uvn, row.usvn, toClass);
    const QString ussn = windingClass(edit, texts.at(3), row.usn, row.ussn, middleClass);
    const QString usnn = windingClass(edit, texts.at(4), row.unn, row.usnn, toClass);
    const QString &name = texts.at(0);
    logger.InfoIfOn(QStringLiteral("Трансформатор: ") + name);
    const QStringList values = QStringList{name, texts.at(1), texts.at(2), usvn, texts.at(3), ussn, texts.at(4), usnn}
                               + texts.mid(5);
    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeTransformator(), mode, QString::number(row.id), values,
                        [] { mainForm->typeTransformator->LoadContent(); });
    if (result == Catalogue::Write::Refused)
        return;
    Catalogue::logSaved(logger, result);
    hide();
    mainForm->typeTransformator->LoadContent();
}
