#include "archive/carchivetaskform.h"
#include "ui_carchivetaskform.h"

#include "shell/ceditcommentdbform.h"
#include "shell/guilayout.h"
#include "shell/mainwindow.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QTableWidgetItem>

CarchiveTaskForm::CarchiveTaskForm(QWidget *parent) : QWidget(parent), ui(new Ui::CarchiveTaskForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    SetGui();
}

CarchiveTaskForm::~CarchiveTaskForm()
{
    delete ui;
}

namespace {
const int kSavedColumns = 7;
const int kDefaultWidths[kSavedColumns] = {30, 0, 195, 212, 100, 100, 100};
} // namespace

void CarchiveTaskForm::SetGui()
{
    QHeaderView *header = ui->tableWidget1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column = 0; column < kSavedColumns; ++column)
        if (column != 1)
            ui->tableWidget1->setColumnWidth(column, kDefaultWidths[column]);
    for (int column = kSavedColumns; column < ui->tableWidget1->columnCount(); ++column)
        ui->tableWidget1->setColumnHidden(column, true);
    QDomDocument doc;
    if (!GuiLayout::load(doc))
        return;
    GuiLayout::applyColumnWidths(doc, QStringLiteral("archiveTaskForm_TableWidget1"), ui->tableWidget1);
    GuiLayout::applyWindowSize(doc, QStringLiteral("archiveTaskForm_Form"), this);
}

void CarchiveTaskForm::SaveGui(QXmlStreamWriter *writer)
{
    GuiLayout::writeColumns(writer, QStringLiteral("archiveTaskForm_TableWidget1"), ui->tableWidget1, kSavedColumns);
    GuiLayout::writeWindowSize(writer, QStringLiteral("archiveTaskForm_Form"), this);
}

void CarchiveTaskForm::UpdateComment(int row, const QString &text)
{
    ui->tableWidget1->setItem(row, 3, new QTableWidgetItem(text));
}

void CarchiveTaskForm::on_tableWidget1_cellClicked(int row, int column)
{
    if (column != 3)
        return;
    const auto cell = [this, row](int c) {
        const QTableWidgetItem *item = ui->tableWidget1->item(row, c);
        return item ? item->text() : QString();
    };
    commentRow = row;
    mainForm->editCommentDBForm->taskId = cell(7);
    mainForm->editCommentDBForm->commentText = cell(3);
    mainForm->editCommentDBForm->show();
}
