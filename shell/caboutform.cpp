/*
 * Shows the version text in an application-modal window of its own and hides it on a button press.
 */
#include "shell/caboutform.h"
#include "ui_caboutform.h"

namespace {
const char kBuildNumber[] = "000019";
}

CaboutForm::CaboutForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaboutForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->label_2->setText(versionText());
}

CaboutForm::~CaboutForm()
{
    delete ui;
}

QString CaboutForm::versionText()
{
    // The build number is kept as text so its leading zeros survive: 000019 gives an ending of
    // 4.0.000019.
    return QStringLiteral("ПК Калимар-4.0.%1").arg(QLatin1String(kBuildNumber));
}

void CaboutForm::on_pushButton_2_clicked()
{
    hide();
}
