#include "catalogues/ctypewireform.h"
#include "ui_ctypewireform.h"

#include "shell/guilayout.h"

#include <QDomDocument>
#include <QHeaderView>

CtypeWireForm::CtypeWireForm(QWidget *parent) : QWidget(parent), ui(new Ui::CtypeWireForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    SetGui();
}

CtypeWireForm::~CtypeWireForm()
{
    delete ui;
}

namespace {
const int kColumns = 12;
const int kDefaultWidths[kColumns] = {30, 235, 135, 90, 70, 80, 80, 90, 70, 120, 125, 110};
} // namespace

void CtypeWireForm::SetGui()
{
    QHeaderView *header = ui->tableWidget->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column = 0; column < kColumns; ++column) {
        if (column != 1)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
        ui->tableWidget->setColumnWidth(column, kDefaultWidths[column]);
    }
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("typeWireForm_TableWidget"), ui->tableWidget);
    GuiLayout::applyWindowSize(doc, QStringLiteral("typeWireForm_Form"), this);
}

void CtypeWireForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("typeWireForm_TableWidget"), ui->tableWidget, kColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("typeWireForm_Form"), this);
}
