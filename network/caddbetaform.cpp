#include "network/caddbetaform.h"
#include "ui_caddbetaform.h"

#include "catalogues/cataloguewindow.h"
#include "database/cconfiguration.h"
#include "network/cbetaform.h"
#include "resources/columnsizes.h"
#include "shell/mainwindow.h"

CaddBetaForm::CaddBetaForm(QWidget *parent) : QWidget(parent), ui(new Ui::CaddBetaForm)
{
    ui->setupUi(this);
    ui->val->setMaxLength(ColumnSize::beta_table::val);
    Catalogue::setUpTable(ui->tableWidget, 50);
    Catalogue::setUpEditor(this);
}

CaddBetaForm::~CaddBetaForm()
{
    delete ui;
}

void CaddBetaForm::showEvent(QShowEvent *event)
{
    CConfiguration *c = mainForm->configuration;
    c->loadClasswire();
    QTableWidget *t = ui->tableWidget;
    t->clearContents();
    t->setRowCount(c->classwireList.size());
    for (int i = 0; i < c->classwireList.size(); ++i) {
        t->setItem(i, 0, Catalogue::checkItem());
        t->setItem(i, 1, new QTableWidgetItem(c->classwireList.at(i).name));
    }
    if (mode == Catalogue::kAdd) {
        setWindowTitle(QStringLiteral("Добавить новый коэффициент"));
        ui->val->clear();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный коэффициент"));
        ui->val->setText(row.val);
        // The stored list names class ids; one that is not a number counts
        // as 0, and ids of classes gone tick nothing.
        QList<int> ids;
        for (const QString &part : row.name.split(QLatin1Char(';')))
            ids << part.toInt();
        for (int i = 0; i < c->classwireList.size(); ++i)
            if (ids.contains(c->classwireList.at(i).id))
                t->item(i, 0)->setCheckState(Qt::Checked);
    }
    QWidget::showEvent(event);
}

void CaddBetaForm::on_pushButton_2_clicked()
{
    hide();
}

void CaddBetaForm::on_pushButton_clicked()
{
    const QList<tClasswire> &classes = mainForm->configuration->classwireList;
    QStringList ids;
    for (int r : Catalogue::tickedRows(ui->tableWidget))
        if (r < classes.size())
            ids << QString::number(classes.at(r).id);
    const QString val = ui->val->text();
    if (!Catalogue::filled(this, {val, ids.join(QLatin1Char(';'))}))
        return;
    // The value is text and keeps what was typed, a decimal comma too.
    if (Catalogue::save(this, Catalogue::beta(), mode, QString::number(row.id), {ids.join(QLatin1Char(';')), val},
                        [] { mainForm->betaForm->LoadContent(); })
        == Catalogue::Write::Refused)
        return;
    hide();
    mainForm->betaForm->LoadContent();
}
