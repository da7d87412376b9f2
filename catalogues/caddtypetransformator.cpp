#include "catalogues/caddtypetransformator.h"
#include "ui_caddtypetransformator.h"

#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypetransformator.h"
#include "common/textutil.h"
#include "database/cconfiguration.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

#include <functional>

namespace {

// The columns of the windings' network classes among the table's fields,
// each after the voltage it is derived from.
const QList<int> kClassFields = {3, 5, 7};

QStringList without(QStringList texts, const QList<int> &fields)
{
    for (int i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i) < texts.size())
            texts.removeAt(fields.at(i));
    return texts;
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

bool CAddTypeTransformator::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::typeTransformator(), QString::number(row.id),
                              Catalogue::typeTransformator().fields, stored,
                              [] { mainForm->typeTransformator->LoadContent(); });
}

QStringList CAddTypeTransformator::texts() const
{
    return {ui->name->text(),       ui->snom->text(),      ui->uvn->text(),    stored.value(3),   ui->usn->text(),
            stored.value(5),        ui->unn->text(),       stored.value(7),    ui->krpn_minus->text(),
            ui->krpn_plus->text(),  ui->drpn->text(),      ui->ukz_vn->text(), ui->ukz_sn->text(),
            ui->ukz_nn->text(),     ui->pkz->text(),       ui->pxx->text(),    ui->ixx->text()};
}

void CAddTypeTransformator::showEvent(QShowEvent *event)
{
    logger.DebugIfOn(QStringLiteral("Инициализация компонентов"));
    // The types' list stays as the list window read it: its rows and boxes
    // stand for the list's entries by position (readStored reads the row).
    // The typed fields in the table's order, the classes left out.
    const QList<QLineEdit *> fields = {ui->name,       ui->snom,      ui->uvn,  ui->usn,    ui->unn,
                                       ui->krpn_minus, ui->krpn_plus, ui->drpn, ui->ukz_vn, ui->ukz_sn,
                                       ui->ukz_nn,     ui->pkz,       ui->pxx,  ui->ixx};
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый тип трансформатора"));
        for (QLineEdit *field : findChildren<QLineEdit *>())
            field->clear();
        stored.clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип трансформатора"));
        // The row as read by key when Edit opened the window, every digit.
        const QStringList typed = without(stored, kClassFields);
        for (int i = 0; i < fields.size(); ++i)
            fields.at(i)->setText(typed.value(i));
        edited = EditedRow(texts());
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
    QStringList values = texts();
    if (!Catalogue::filled(this, without(values, kClassFields), {}, without(edited.shown(), kClassFields))
        || !Catalogue::numbersTaken(this, Catalogue::typeTransformator(),
                                    {nullptr, ui->snom, ui->uvn, nullptr, ui->usn, nullptr, ui->unn, nullptr,
                                     ui->krpn_minus, ui->krpn_plus, ui->drpn, ui->ukz_vn, ui->ukz_sn, ui->ukz_nn,
                                     ui->pkz, ui->pxx, ui->ixx},
                                    values, edited))
        return;
    // A winding's class is derived only for a new or changed voltage (read
    // above); one whose voltage was left as shown keeps its class:
    // shipped types hold classes of their own for voltages outside every
    // range, which the rectifier regime relies on.
    const auto toClass = [this](double U) { return UtoUseti(U); };
    // Only the middle side may be missing: a middle side of 0 has no class.
    const auto middleClass = [this](double U) { return U == 0 ? 0.0 : UtoUseti(U); };
    const std::function<double(double)> derive[] = {toClass, middleClass, toClass};
    for (int k = 0; k < kClassFields.size(); ++k) {
        const int voltage = kClassFields.at(k) - 1;
        if (edited.changed(voltage, values.at(voltage)))
            values[kClassFields.at(k)] = Text::exact(derive[k](Text::toDouble(values.at(voltage))));
    }
    const QString &name = values.at(0);
    const Catalogue::Write result =
        Catalogue::save(this, Catalogue::typeTransformator(), mode, QString::number(row.id), values,
                        [] { mainForm->typeTransformator->LoadContent(); }, edited);
    if (result == Catalogue::Write::Refused)
        return;
    // An add is told by its name; an edit names each field it wrote (the
    // classes derived from the voltages are no fields of the window).
    QList<CLog4net::FieldLine> lines = {{0, QStringLiteral("Трансформатор: ") + name}};
    if (result == Catalogue::Write::Changed)
        lines << Catalogue::labelledLines({{1, ui->label_4},
                                           {2, ui->label},
                                           {4, ui->label_2},
                                           {6, ui->label_5},
                                           {8, ui->label_6},
                                           {9, ui->label_7},
                                           {10, ui->label_8},
                                           {11, ui->label_9},
                                           {12, ui->label_10},
                                           {13, ui->label_11},
                                           {14, ui->label_12},
                                           {15, ui->label_13},
                                           {16, ui->label_14}},
                                          values);
    Catalogue::logSaved(logger, result, edited, values, lines);
    hide();
    mainForm->typeTransformator->LoadContent();
}
