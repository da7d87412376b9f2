#include "database/crangesform.h"
#include "ui_crangesform.h"

#include "common/textutil.h"
#include "common/unreadnote.h"
#include "database/cdatabase.h"
#include "database/cconfiguration.h"
#include "database/ceditrangesform.h"
#include "shell/mainwindow.h"

#include <QHeaderView>
#include <QStringList>

namespace {

// The keys each tab shows, one row per key in this order, whatever RANGES
// holds. The ranges of the temperature coefficients are on no tab.
const QStringList &keysOf(int tab)
{
    static const QStringList keys[4] = {
        {QStringLiteral("Vv"), QStringLiteral("Ang"), QStringLiteral("Lgu"), QStringLiteral("Lgu_pr"),
         QStringLiteral("bg"), QStringLiteral("gamma"), QStringLiteral("T"), QStringLiteral("xSys1"),
         QStringLiteral("xSys2"), QStringLiteral("rSys1"), QStringLiteral("rSys2"), QStringLiteral("uLin1"),
         QStringLiteral("uLin2"), QStringLiteral("xReak1"), QStringLiteral("xReak2"), QStringLiteral("rZaz1"),
         QStringLiteral("rZaz2"), QStringLiteral("rUd")},
        {QStringLiteral("sAl"), QStringLiteral("sMd"), QStringLiteral("sSt"), QStringLiteral("dprAl"),
         QStringLiteral("dprMd"), QStringLiteral("dSt"), QStringLiteral("mAl"), QStringLiteral("mSt"),
         QStringLiteral("r20Al"), QStringLiteral("r20Md")},
        {QStringLiteral("Vot"), QStringLiteral("Vdo"), QStringLiteral("Vsr")},
        {QStringLiteral("lenghtLine"), QStringLiteral("nWires")},
    };
    return keys[tab];
}

enum Column { ColId, ColSname, ColParametr, ColDefault, ColMin, ColMax, ColumnCount };

} // namespace

CrangesForm::CrangesForm(QWidget *parent) : QWidget(parent), ui(new Ui::CrangesForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    for (int t = 0; t < 4; ++t) {
        QTableWidget *tw = table(t);
        tw->setColumnHidden(ColId, true);
        tw->setColumnHidden(ColSname, true);
        QHeaderView *h = tw->horizontalHeader();
        h->setSectionResizeMode(QHeaderView::Stretch);
        for (int c = ColDefault; c <= ColMax; ++c) {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, 120);
        }
        h->setDefaultAlignment(Qt::AlignCenter);
    }
    editRangesForm = new CeditRangesForm(this);
}

CrangesForm::~CrangesForm()
{
    delete ui;
}

QTableWidget *CrangesForm::table(int tab) const
{
    switch (tab) {
    case 0: return ui->tableWidget1;
    case 1: return ui->tableWidget2;
    case 2: return ui->tableWidget3;
    case 3: return ui->tableWidget4;
    }
    return nullptr;
}

void CrangesForm::showEvent(QShowEvent *event)
{
    LoadContent();
    QWidget::showEvent(event);
}

void CrangesForm::LoadContent()
{
    CConfiguration *conf = mainForm->configuration;
    CDataBase::ReadWatch watch(DataBase);
    conf->loadRanges();
    // Rows of keys without their values would pass for ranges to edit.
    const bool read = !UnreadNote::over(ui->tabWidget)->follow(watch.failure());
    if (!read)
        conf->rangesList.clear();
    // Looking at the ranges needs the right to read the settings; changing
    // them the right to edit, and ranges that were read.
    ui->pushButton->setEnabled(User.IsSysEdit != 0 && read);
    for (int t = 0; t < 4; ++t) {
        QTableWidget *tw = table(t);
        tw->clearContents();
        tw->setRowCount(read ? keysOf(t).size() : 0);
    }
    // A later row with the same key overwrites an earlier one.
    for (const tRange &r : conf->rangesList) {
        const QStringList texts = {QString::number(r.id), r.sname,          r.parametr,
                                   Text::num(r.defaultZnach), Text::num(r.minZnach), Text::num(r.maxZnach)};
        for (int t = 0; t < 4; ++t) {
            const QStringList &keys = keysOf(t);
            for (int row = 0; row < keys.size(); ++row) {
                if (keys[row] != r.sname)
                    continue;
                for (int c = 0; c < ColumnCount; ++c)
                    table(t)->setItem(row, c, new QTableWidgetItem(texts[c]));
            }
        }
    }
}

void CrangesForm::openEditor()
{
    if (!User.IsSysEdit)
        return;
    QTableWidget *tw = table(ui->tabWidget->currentIndex());
    if (!tw)
        return;
    const int row = tw->currentRow();
    // A key without a RANGES row leaves its table row empty: nothing to edit.
    if (row < 0 || !tw->item(row, ColId))
        return;
    // The list only picks the row: the edit window reads it as it opens.
    editRangesForm->id = tw->item(row, ColId)->text().toInt();
    editRangesForm->show();
}

void CrangesForm::on_pushButton_clicked()
{
    openEditor();
}

void CrangesForm::on_pushButton_2_clicked()
{
    hide();
}

void CrangesForm::on_tableWidget1_itemDoubleClicked(QTableWidgetItem *)
{
    openEditor();
}

void CrangesForm::on_tableWidget2_itemDoubleClicked(QTableWidgetItem *)
{
    openEditor();
}

void CrangesForm::on_tableWidget3_itemDoubleClicked(QTableWidgetItem *)
{
    openEditor();
}

void CrangesForm::on_tableWidget4_itemDoubleClicked(QTableWidgetItem *)
{
    openEditor();
}
