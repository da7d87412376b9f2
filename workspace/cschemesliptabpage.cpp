#include "workspace/cschemesliptabpage.h"
#include "ui_cschemesliptabpage.h"

CschemeSlipTabPage::CschemeSlipTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CschemeSlipTabPage)
{
    ui->setupUi(this);
}

CschemeSlipTabPage::~CschemeSlipTabPage()
{
    delete ui;
}

void CschemeSlipTabPage::clearAllForm()
{
    listTypeScheme.clear();
    listScheme.clear();
    schemeIndex = -1;
}

bool CschemeSlipTabPage::GetChecked(const QString &name) const
{
    return name == QLatin1String("UPGCheckBox") && upgChecked;
}

void CschemeSlipTabPage::SetChecked(const QString &name, bool checked)
{
    if (name == QLatin1String("UPGCheckBox"))
        upgChecked = checked;
}

QString CschemeSlipTabPage::GetComboBoxText(const QString &name) const
{
    Q_UNUSED(name)
    return QString();
}

void CschemeSlipTabPage::SetTypeSchemeComboBox_Index(int index)
{
    Q_UNUSED(index)
}

void CschemeSlipTabPage::SetSchemeComboBox_Index(int index)
{
    schemeIndex = index;
}

void CschemeSlipTabPage::SetOporaComboBox_Index(int index)
{
    Q_UNUSED(index)
}

void CschemeSlipTabPage::SetScheme(int schemeId)
{
    Q_UNUSED(schemeId)
}

void CschemeSlipTabPage::updateChange() {}
