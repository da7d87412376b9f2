#include "catalogues/caddtypetros_adddata.h"
#include "ui_caddtypetros_adddata.h"

#include "catalogues/cchoicepathdelegate.h"
#include "catalogues/trostables.h"
#include "common/cui.h"
#include "common/typedfield.h"
#include "database/cdatabase.h"
#include "database/editnotice.h"

CAddTypeTros_AddData::CAddTypeTros_AddData(QWidget *parent) : QDialog(parent), ui(new Ui::CAddTypeTros_AddData)
{
    ui->setupUi(this);
    ui->X200->setValidator(CChoicePathDelegate::numberValidator(ui->X200));
    ui->X200->clear();
}

CAddTypeTros_AddData::~CAddTypeTros_AddData()
{
    delete ui;
}

void CAddTypeTros_AddData::showEvent(QShowEvent *event)
{
    Q_UNUSED(event)
}

int CAddTypeTros_AddData::LoadContent(int id)
{
    const bool user = WireTypeId::isUser(id);
    pg_result *res = nullptr;
    const int count = DataBase.Read(user ? QStringLiteral("SELECT name, Sst, r20 FROM TYPEWIRES_USER WHERE t_w_id = $1")
                                         : QStringLiteral("SELECT name, Sst, r20 FROM TYPEWIRES WHERE t_w_id = $1"),
                                    {QString::number(WireTypeId::storedKey(id))}, res);
    for (int r = 0; r < count; ++r) {
        cable.t_w_id = id;
        cable.name = CDataBase::Cell(res, r, 0);
        cable.Sst = CDataBase::CellDouble(res, r, 1);
        cable.r20 = CDataBase::CellDouble(res, r, 2);
        ui->Name->setText(cable.name);
    }
    CDataBase::Clear(res);
    return count;
}

void CAddTypeTros_AddData::on_OkButton_clicked()
{
    if (ui->X200->text().isEmpty()) {
        CUi::warning(this, QStringLiteral("Внимание"), QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The validator lets a lone separator and 0 through, which would give a
    // table of 0 Ohm.
    double X200 = 0;
    if (!TypedField::take(this, ui->X200, TrosTables::reactanceRule(), &X200))
        return;
    double I[10], X[10], R[10];
    QString why;
    if (!TrosTables::trosXR(cable.Sst, cable.r20, X200, I, X, R, &why)) {
        // No other reactance helps a section the curves do not reach: the
        // dialog has nothing to store, and the next load asks again.
        CUi::critical(this, QStringLiteral("Ошибка"), why);
        reject();
        return;
    }
    const QString i = TrosTables::listText(I, 10), x = TrosTables::listText(X, 10), r = TrosTables::listText(R, 10);
    QString err;
    const int doubts = DataBase.writesInDoubt();
    // Only for a cable that still is: another user may have deleted it while
    // the dialog was open, and a table of no cable is read by none.
    const bool user = WireTypeId::isUser(cable.t_w_id);
    const int stored =
        user ? DataBase.Change(QStringLiteral("INSERT INTO TROSWIRE_USER (t_w_id, I, X, R) SELECT $1::int, $2, $3, $4 "
                                              "WHERE EXISTS (SELECT 1 FROM TYPEWIRES_USER WHERE t_w_id = $1::int)"),
                               {QString::number(WireTypeId::userKey(cable.t_w_id)), i, x, r}, err)
             : DataBase.Change(QStringLiteral("INSERT INTO TROSWIRE (t_w_id, I, X, R, R1, R2) SELECT $1::int, $2, $3, $4, "
                                              "0, 0 WHERE EXISTS (SELECT 1 FROM TYPEWIRES WHERE t_w_id = $1::int)"),
                               {QString::number(cable.t_w_id), i, x, r}, err);
    if (stored < 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), err);
        // Told in doubt, the table may be stored: a second press would add
        // another. The next load finds it, or asks again.
        if (DataBase.writesInDoubt() != doubts)
            reject();
        return;
    }
    if (stored == 0) {
        CUi::critical(this, QStringLiteral("Ошибка"), CDataBase::goneText());
        reject();
        return;
    }
    // The table is asked for while a page or window reads the cable (page
    // 3's rebuild among them): the pages follow the stored table once that
    // read is over, not from inside it.
    QMetaObject::invokeMethod(
        &EditNotice::instance(), [] { EditNotice::send(nullptr); }, Qt::QueuedConnection);
    accept();
}
