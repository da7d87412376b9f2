#include "catalogues/ctypetrosform.h"
#include "ui_ctypetrosform.h"

#include "shell/guilayout.h"

#include <QDomDocument>
#include <QHeaderView>

CtypeTrosForm::CtypeTrosForm(QWidget *parent) : QWidget(parent), ui(new Ui::CtypeTrosForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    SetGui();
}

CtypeTrosForm::~CtypeTrosForm()
{
    delete ui;
}

namespace {
const int kColumns = 5;
const int kInitialWidths[kColumns] = {0, 80, 80, 80, 115};
} // namespace

void CtypeTrosForm::SetGui()
{
    QHeaderView *header = ui->tableWidget->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 1; column < kColumns; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        ui->tableWidget->setColumnWidth(column, kInitialWidths[column]);
    }
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("typeTrosForm_TableWidget"), ui->tableWidget);
    GuiLayout::applyWindowSize(doc, QStringLiteral("typeTrosForm_Form"), this);
}

void CtypeTrosForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("typeTrosForm_TableWidget"), ui->tableWidget, kColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("typeTrosForm_Form"), this);
}

void CtypeTrosForm::on_tableWidget_cellClicked(int row, int column)
{
    Q_UNUSED(column)
    selectedRow = row;
}
