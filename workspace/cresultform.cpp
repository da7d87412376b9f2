#include "workspace/cresultform.h"
#include "ui_cresultform.h"

CResultForm::CResultForm(QWidget *parent) : QWidget(parent), ui(new Ui::CResultForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
}

CResultForm::~CResultForm()
{
    delete ui;
}

void CResultForm::OnResult(const QString &text)
{
    Q_UNUSED(text)
}

void CResultForm::Update(double time, double current)
{
    Q_UNUSED(time)
    Q_UNUSED(current)
}
