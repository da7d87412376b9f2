#include "workspace/cschemesliptabpage.h"
#include "ui_cschemesliptabpage.h"

#include <QLoggingCategory>

namespace {
// Until the page is built, its choosers say when they are set (off unless
// "kalimar.standin.debug" is switched on).
Q_LOGGING_CATEGORY(standIn, "kalimar.standin", QtInfoMsg)
} // namespace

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
    typeSchemeIndex = -1;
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
    if (name == QLatin1String("typeschemeComboBox") && typeSchemeIndex >= 0 && typeSchemeIndex < listTypeScheme.size())
        return listTypeScheme.at(typeSchemeIndex).name;
    if (name == QLatin1String("schemeComboBox") && schemeIndex >= 0 && schemeIndex < listScheme.size())
        return listScheme.at(schemeIndex).description;
    return QString();
}

void CschemeSlipTabPage::SetTypeSchemeComboBox_Index(int index)
{
    qCDebug(standIn, "CschemeSlipTabPage::SetTypeSchemeComboBox_Index(%d)", index);
    typeSchemeIndex = index;
}

void CschemeSlipTabPage::SetSchemeComboBox_Index(int index)
{
    qCDebug(standIn, "CschemeSlipTabPage::SetSchemeComboBox_Index(%d)", index);
    schemeIndex = index;
}

void CschemeSlipTabPage::SetOporaComboBox_Index(int index)
{
    qCDebug(standIn, "CschemeSlipTabPage::SetOporaComboBox_Index(%d)", index);
    oporaIndex = index;
}

// Selects the scheme among those listed and its type; a scheme not listed
// selects nothing.
void CschemeSlipTabPage::SetScheme(int schemeId)
{
    qCDebug(standIn, "CschemeSlipTabPage::SetScheme(%d)", schemeId);
    for (int i = 0; i < listScheme.size(); ++i) {
        if (listScheme.at(i).scheme_id != schemeId)
            continue;
        for (int t = 0; t < listTypeScheme.size(); ++t)
            if (listTypeScheme.at(t).t_sc_id == listScheme.at(i).t_sc_id)
                typeSchemeIndex = t;
        schemeIndex = i;
        return;
    }
}

void CschemeSlipTabPage::updateChange() {}
