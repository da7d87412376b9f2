#include "catalogues/caddtypetros.h"
#include "ui_caddtypetros.h"

#include "catalogues/cablestore.h"
#include "catalogues/cataloguewindow.h"
#include "catalogues/ctypetrosform.h"
#include "catalogues/trostables.h"
#include "common/cui.h"
#include "common/textutil.h"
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
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный тип троса"));
        ui->Name->setText(row.name);
        showWireNumbers(ui, row);
        // The reactance at 200 A is the 10th X value of the cable's table.
        // Without one the field stays empty, so that Save asks for it
        // rather than taking another cable's value.
        ui->X200->clear();
        if (c->loadTROSWIRE_Info(row.t_w_id) > 0) {
            const QStringList X = c->troswireList.first().X.split(QLatin1Char(';'));
            if (X.size() >= 10)
                ui->X200->setText(X.at(9));
        }
        choosers().showRow(row);
    }
    QWidget::showEvent(event);
}

void CaddTypeTros::on_comboBox_classwire_currentIndexChanged(int index)
{
    choosers().classChanged(index);
}

bool CaddTypeTros::number(QLineEdit *field, const QString &label, double &value)
{
    bool ok = false;
    value = Text::toDouble(field->text(), &ok);
    if (!ok)
        CUi::warning(this, kWarning, QStringLiteral("В поле \"%1\" должно быть число").arg(label));
    return ok;
}

void CaddTypeTros::on_pushButton_clicked()
{
    const QStringList typed = {ui->Name->text(), ui->SAl->text(), ui->Sst->text(), ui->dpr->text(),
                               ui->dst->text(), ui->mAl->text(), ui->mst->text(), ui->r20->text(),
                               ui->X200->text(), ui->maxTempInLongTime->text()};
    if (!Catalogue::filled(this, typed, {ui->comboBox_classwire, ui->comboBox_markwire, ui->comboBox_b}))
        return;
    // The table is computed from these three: refused here rather than
    // stored as a table of no numbers.
    double S = 0, r20 = 0, X200 = 0;
    if (!number(ui->Sst, QStringLiteral("Сечение стали, мм²"), S))
        return;
    if (!TrosTables::sectionAccepted(S)) {
        CUi::warning(this, kWarning, QStringLiteral("Сечение стали должно быть больше 0"));
        return;
    }
    if (!number(ui->r20, QStringLiteral("Активное сопротивление 20 °С, Ом/км"), r20)
        || !number(ui->X200, QStringLiteral("Внутреннее индуктивное сопротивление при токе 200 А, Ом/км"), X200))
        return;

    const QString name = ui->Name->text();
    // Steel cables ("С-…", Cyrillic or Latin) scale the steel curves, any
    // other name the steel-aluminium ones.
    const bool steel = name.startsWith(QChar(0x0421)) || name.startsWith(QLatin1Char('C'));
    const VectIRX table = steel ? TrosTables::CalcTrosFe(S, r20, X200) : TrosTables::CalcTrosFeAl(S, r20, X200);
    if (table.n == 0) {
        CUi::warning(this, kWarning, QStringLiteral("Для этих значений таблица сопротивлений троса не рассчитывается"));
        return;
    }

    auto point = [](QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); };
    const QStringList values = {name,
                                QString::number(markIds.value(ui->comboBox_markwire->currentIndex())),
                                point(ui->SAl->text()),
                                point(ui->Sst->text()),
                                point(ui->mAl->text()),
                                point(ui->mst->text()),
                                point(ui->dpr->text()),
                                point(ui->r20->text()),
                                Text::num(coefficientIds.value(ui->comboBox_b->currentIndex())),
                                QStringLiteral("0"),
                                point(ui->maxTempInLongTime->text())};
    logger.InfoIfOn(QStringLiteral("Трос: ") + name);
    QString err;
    int added = 0;
    const auto reloadList = [] {
        CtypeTrosForm *list = mainForm->typeTrosForm;
        list->LoadContent();
        list->LoadContent_Info();
        list->on_tableWidget_cellClicked(-1, 0);
    };
    const int doubts = DataBase.writesInDoubt();
    const Catalogue::Write result = CableStore::save(mode, row.t_w_id, values, table, err, &added);
    if (result == Catalogue::Write::Refused) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        Catalogue::closedInDoubt(this, doubts, reloadList);
        return;
    }
    // Deleted meanwhile: told, and the window closes on the list as it is.
    if (result == Catalogue::Write::Gone)
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
    // One line for the cable's row and one for its table.
    Catalogue::logSaved(logger, result);
    Catalogue::logSaved(logger, result);
    if (result == Catalogue::Write::Added)
        row.t_w_id = added;
    EditNotice::send(this); // a cable of the pages' line
    hide();
    reloadList();
}

void CaddTypeTros::on_pushButton_2_clicked()
{
    hide();
}
