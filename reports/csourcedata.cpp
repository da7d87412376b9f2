/*
 * Shows a borrowed table in an application-modal window, rebuilding the grid at each show and
 * merely hiding on the button, so the window can be shown again.
 */
#include "reports/csourcedata.h"
#include "ui_csourcedata.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {
constexpr int kColumns = 5;
}

CSourceData::CSourceData(QWidget *parent) : QWidget(parent), ui(new Ui::CSourceData)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

CSourceData::~CSourceData()
{
    delete ui;
}

void CSourceData::showEvent(QShowEvent *event)
{
    QTableWidget *table = ui->tableWidget;
    table->clear();
    table->setColumnCount(kColumns);
    const QList<QStringList> rows = sourceTable ? *sourceTable : QList<QStringList>();
    QStringList labels = rows.isEmpty() ? QStringList() : rows.first().mid(0, kColumns);
    // Missing labels are padded with empty text, as Qt would otherwise show column numbers there.
    while (labels.size() < kColumns)
        labels << QString();
    table->setHorizontalHeaderLabels(labels);
    table->horizontalHeader()->setVisible(true);
    // Row 0 went into the header: four source rows give three here, and an empty table gives none,
    // not -1.
    table->setRowCount(qMax(0, rows.size() - 1));
    for (int i = 1; i < rows.size(); ++i)
        for (int j = 0; j < qMin(kColumns, rows[i].size()); ++j)
            table->setItem(i - 1, j, new QTableWidgetItem(rows[i][j]));
    QWidget::showEvent(event);
}

void CSourceData::on_pushButton_2_clicked()
{
    hide();
}
