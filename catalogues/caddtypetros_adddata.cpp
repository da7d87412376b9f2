#include "catalogues/caddtypetros_adddata.h"
#include "ui_caddtypetros_adddata.h"

#include "database/cdatabase.h"
#include "shell/cui.h"

#include <QRegularExpressionValidator>

CAddTypeTros_AddData::CAddTypeTros_AddData(QWidget *parent) : QDialog(parent), ui(new Ui::CAddTypeTros_AddData)
{
    ui->setupUi(this);
    ui->X200->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^((\\d*)(\\.|,)(\\d*))|(\\d*)")), ui->X200));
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
    const bool user = id >= kUserTypeIdOffset;
    pg_result *res = nullptr;
    const int count = DataBase.Read(user ? QStringLiteral("SELECT name, Sst, r20 FROM TYPEWIRES_USER WHERE t_w_id = $1")
                                         : QStringLiteral("SELECT name, Sst, r20 FROM TYPEWIRES WHERE t_w_id = $1"),
                                    {QString::number(user ? id - kUserTypeIdOffset : id)}, res);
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
    accept();
}
