#include "catalogues/caddtypetros.h"
#include "ui_caddtypetros.h"

#include "catalogues/cablestore.h"
#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/trostables.h"
#include "common/cui.h"
#include "common/textutil.h"
#include "common/typedfield.h"
#include "database/cconfiguration.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

namespace {
const QString kWarning = QStringLiteral("Внимание");
} // namespace

CaddTypeTros::CaddTypeTros(QWidget *parent)
    : QWidget(parent), logger(QStringLiteral("Kalimar.handbook.addTypeTros")), ui(new Ui::CaddTypeTros)
{
    ui->setupUi(this);
    ui->Name->setMaxLength(ColumnSize::TYPEWIRES_USER::name);
    Catalogue::setUpEditor(this);
    // Cables are stored without a steel diameter.
    ui->label_dst->hide();
    ui->dst->hide();
    ui->dst->setText(QStringLiteral("0"));
}

CaddTypeTros::~CaddTypeTros()
{
    delete ui;
}

WireChoosers CaddTypeTros::choosers()
{
    return {ui->comboBox_classwire, ui->comboBox_markwire, ui->comboBox_b, &markIds, &coefficientIds,
            [](int classId) { return classId == kGroundWireClass; }};
}

bool CaddTypeTros::readStored()
{
    const Catalogue::Table &t = Catalogue::typeWiresUser();
    // The table's X list in the same statement: a cable without a table has
    // none (the list's click has offered to complete it).
    const QStringList columns = QStringList(t.fields)
                                << QStringLiteral("(SELECT r.X FROM TROSWIRE_USER r WHERE r.t_w_id = %1.%2 "
                                                  "ORDER BY r.id LIMIT 1)")
                                       .arg(t.table, t.key);
    if (!Catalogue::openRow(parentWidget(), t, QString::number(WireTypeId::userKey(row.t_w_id)), columns, stored, [] {
            mainForm->typeTrosForm->LoadContent();
            mainForm->typeTrosForm->on_tableWidget_cellClicked(-1, 0);
        }))
        return false;
    row = wireTypeOf(row.t_w_id, stored);
    return true;
}

QStringList CaddTypeTros::texts()
{
    // `dst` is not shown: as stored.
    return wireTexts(ui, choosers(), ui->Name->text(), stored.value(9));
}

void CaddTypeTros::showEvent(QShowEvent *event)
{
    CConfiguration *c = mainForm->configuration;
    c->loadClasswire();
    c->loadMARKWIRES();
    c->loadBeta_table();
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить тип троса"));
        for (QLineEdit *field : {ui->Name, ui->Sst, ui->dpr, ui->mst, ui->r20, ui->X200, ui->SAl, ui->mAl,
                                 ui->maxTempInLongTime})
            field->clear();
        choosers().showEmpty();
        stored.clear();
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип троса"));
        ui->Name->setText(stored.value(0));
        showWireNumbers(ui, stored);
        // The reactance at 200 A is the 10th X value of the cable's table,
        // as stored. Without one the field stays empty, so that a changed
        // basis asks for it rather than taking another cable's value.
        const QStringList X = stored.value(Catalogue::typeWiresUser().fields.size()).split(QLatin1Char(';'));
        ui->X200->setText(X.size() >= 10 ? X.at(9) : QString());
        choosers().showRow(row);
        edited = EditedRow(texts());
    }
    shownX200 = ui->X200->text();
    QWidget::showEvent(event);
}

void CaddTypeTros::on_comboBox_classwire_currentIndexChanged(int index)
{
    choosers().classChanged(index);
}

namespace {

// Where this window's fields differ from the wire types': its diameter is the
// cable's, and its table is computed from a steel section above 0.
QMap<QString, TypedNumber::Rule> cableRules()
{
    const Catalogue::Table &t = Catalogue::typeWiresUser();
    TypedNumber::Rule diameter = Catalogue::numberField(t, QStringLiteral("dpr"))->rule;
    diameter.name = QStringLiteral("Диаметр троса, см");
    TypedNumber::Rule section = Catalogue::numberField(t, QStringLiteral("Sst"))->rule;
    section.sign = TypedNumber::Sign::Positive;
    return {{QStringLiteral("dpr"), diameter}, {QStringLiteral("Sst"), section}};
}

// Steel cables ("С-…", Cyrillic or Latin) scale the steel curves, any other
// name the steel-aluminium ones.
bool steelCable(const QString &name)
{
    return name.startsWith(QChar(0x0421)) || name.startsWith(QLatin1Char('C'));
}

} // namespace

QList<CLog4net::FieldLine> CaddTypeTros::wroteLines(bool edit, const QStringList &values) const
{
    QList<CLog4net::FieldLine> lines = {{0, QStringLiteral("Трос: ") + values.at(0)}};
    if (!edit)
        return lines;
    // `dst` is shown by no field.
    using Catalogue::labelled;
    return lines << CLog4net::FieldLine{1, labelled(ui->label_comboBox_markwire, ui->comboBox_markwire->currentText())}
                 << CLog4net::FieldLine{8, labelled(ui->label_comboBox_b, ui->comboBox_b->currentText())}
                 << Catalogue::labelledLines({{2, ui->label_SAl}, {3, ui->label_Sst}, {4, ui->label_mAl},
                                              {5, ui->label_mst}, {6, ui->label_dpr}, {7, ui->label_r20},
                                              {10, ui->label_maxTempInLongTime}},
                                             values);
}

void CaddTypeTros::on_pushButton_clicked()
{
    QStringList values = texts();
    // The typed fields and the reactance at 200 A, `dst` (not shown) left out.
    const auto typedOf = [](QStringList texts, const QString &X200) {
        texts.removeAt(9);
        texts.removeAt(8);
        texts.removeAt(1);
        return texts << X200;
    };
    const QString X200text = ui->X200->text();
    const QMap<QString, TypedNumber::Rule> rules = cableRules();
    if (!Catalogue::filled(this, typedOf(values, X200text),
                           {ui->comboBox_classwire, ui->comboBox_markwire, ui->comboBox_b},
                           edited.opened() ? typedOf(edited.shown(), shownX200) : QStringList())
        || !Catalogue::numbersTaken(this, Catalogue::typeWiresUser(),
                                    {nullptr, nullptr, ui->SAl, ui->Sst, ui->mAl, ui->mst, ui->dpr, ui->r20, nullptr,
                                     nullptr, ui->maxTempInLongTime},
                                    values, edited, rules))
        return;
    const QString name = ui->Name->text();
    // The table is computed anew only from a new or changed basis; an edit
    // that leaves it keeps the stored table (one typed cell by cell among
    // them) and its `dst`.
    const bool basisChanged = !edited.opened() || edited.changed(3, values.at(3)) || edited.changed(7, values.at(7))
                              || X200text != shownX200 || steelCable(name) != steelCable(edited.shown().value(0));
    VectIRX table;
    if (basisChanged) {
        // The table is computed from these three, a field left as shown
        // among them: refused here rather than stored as a table of no
        // numbers.
        double S = 0, r20 = 0, X200 = 0;
        if (!TypedField::take(this, ui->Sst, rules.value(QStringLiteral("Sst")), &S)
            || !TypedField::take(this, ui->r20,
                                 Catalogue::numberField(Catalogue::typeWiresUser(), QStringLiteral("r20"))->rule, &r20)
            || !TypedField::take(this, ui->X200, TrosTables::reactanceRule(), &X200))
            return;
        table = steelCable(name) ? TrosTables::CalcTrosFe(S, r20, X200) : TrosTables::CalcTrosFeAl(S, r20, X200);
        if (table.n == 0) {
            CUi::warning(this, kWarning,
                         QStringLiteral("Для этих значений таблица сопротивлений троса не рассчитывается"));
            return;
        }
        // A computed table's cable is stored without a steel diameter.
        values[9] = QStringLiteral("0");
    }
    for (int i : {2, 3, 4, 5, 6, 7, 10})
        values[i].replace(QLatin1Char(','), QLatin1Char('.'));
    QString err;
    int added = 0;
    int written = 0;
    const auto reloadList = [] {
        CtypeTrosForm *list = mainForm->typeTrosForm;
        list->LoadContent();
        list->LoadContent_Info();
        list->on_tableWidget_cellClicked(-1, 0);
    };
    const int doubts = DataBase.writesInDoubt();
    const Catalogue::Write result = CableStore::save(mode, row.t_w_id, values, table, err, &added, edited, &written);
    if (result == Catalogue::Write::Refused) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        Catalogue::closedInDoubt(this, doubts, reloadList);
        return;
    }
    // Deleted meanwhile: told, and the window closes on the list as it is.
    if (result == Catalogue::Write::Gone)
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
    // The fields written (an add is told by its name), then one line for the
    // cable's row and one for its table, as written.
    if (result == Catalogue::Write::Added || result == Catalogue::Write::Changed) {
        logger.InfoWrittenIfOn(edited, values, wroteLines(result == Catalogue::Write::Changed, values));
        if (result == Catalogue::Write::Changed && X200text != shownX200)
            logger.InfoIfOn(Catalogue::labelled(ui->label_X200, Text::normalized(X200text)));
    }
    for (int i = 0; i < written; ++i)
        Catalogue::logSaved(logger, result);
    if (result == Catalogue::Write::Added)
        row.t_w_id = added;
    if (result != Catalogue::Write::Untouched)
        EditNotice::send(this); // a cable of the pages' line
    hide();
    reloadList();
}

void CaddTypeTros::on_pushButton_2_clicked()
{
    hide();
}
