#include "workspace/csettingstabpage.h"
#include "ui_csettingstabpage.h"

#include "shell/mainwindow.h"

#include <QLoggingCategory>

CsettingsTabPage::CsettingsTabPage(QWidget *parent) : QWidget(parent), ui(new Ui::CsettingsTabPage)
{
    ui->setupUi(this);
}

CsettingsTabPage::~CsettingsTabPage()
{
    delete ui;
}

namespace {
// Until the page is built, its services say when they are asked for (off
// unless "kalimar.standin.debug" is switched on).
Q_LOGGING_CATEGORY(standIn, "kalimar.standin", QtInfoMsg)

const QStringList &textBoxNames()
{
    static const QStringList names = {
        QStringLiteral("currentUPGTextBox"), QStringLiteral("xSys1TextBox"), QStringLiteral("xSys2TextBox"),
        QStringLiteral("rSys1TextBox"), QStringLiteral("rSys2TextBox"), QStringLiteral("rZaz1TextBox"),
        QStringLiteral("rZaz2TextBox"), QStringLiteral("rUdTextBox"), QStringLiteral("uLin1TextBox"),
        QStringLiteral("uLin2TextBox"), QStringLiteral("xReak1TextBox"), QStringLiteral("xReak2TextBox"),
        QStringLiteral("currentSetFusionTextBox"), QStringLiteral("L_TextBox"), QStringLiteral("S_TextBox"),
        QStringLiteral("Xras1TextBox"), QStringLiteral("Xras2TextBox"), QStringLiteral("Rras1TextBox"),
        QStringLiteral("Rras2TextBox")};
    return names;
}

bool isCheckBoxName(const QString &name)
{
    return name == QLatin1String("currentSetCheckBox") || name == QLatin1String("CalcWightLoadCheckBox");
}
} // namespace

void CsettingsTabPage::clearAllForm()
{
    texts.clear();
    checks.clear();
}

QString CsettingsTabPage::GetTextBox_Text(const QString &name) const
{
    return texts.value(name);
}

void CsettingsTabPage::SetTextBox_Text(const QString &name, const QString &text)
{
    if (textBoxNames().contains(name))
        texts.insert(name, text);
}

bool CsettingsTabPage::GetChecked(const QString &name) const
{
    return checks.value(name, false);
}

void CsettingsTabPage::SetChecked(const QString &name, bool checked)
{
    if (isCheckBoxName(name))
        checks.insert(name, checked);
}

void CsettingsTabPage::Set_xud(int row)
{
    qCDebug(standIn, "CsettingsTabPage::Set_xud(%d)", row);
    if (row >= 0 && row < listXud.size())
        listXud[row].xud = mainForm->raschet.Xud;
}

void CsettingsTabPage::updateChange()
{
    qCDebug(standIn, "CsettingsTabPage::updateChange");
}

void CsettingsTabPage::SetSwitchTextBox(const QString &code, int mode)
{
    qCDebug(standIn, "CsettingsTabPage::SetSwitchTextBox(%s, %d)", qUtf8Printable(code), mode);
}

void CsettingsTabPage::on_SolvButton_clicked() {}
