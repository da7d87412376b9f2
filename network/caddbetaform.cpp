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

bool CaddBetaForm::readStored()
{
    return Catalogue::openRow(parentWidget(), Catalogue::beta(), QString::number(row.id), Catalogue::beta().fields,
                              stored, [] { mainForm->betaForm->LoadContent(); });
}

QStringList CaddBetaForm::texts() const
{
    const QList<tClasswire> &classes = mainForm->configuration->classwireList;
    QStringList ids;
    for (int r : Catalogue::tickedRows(ui->tableWidget))
        if (r < classes.size())
            ids << QString::number(classes.at(r).id);
    return {ids.join(QLatin1Char(';')), ui->val->text()};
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
        edited = EditedRow();
    } else {
        setWindowTitle(QStringLiteral("Изменить выбранный коэффициент"));
        ui->val->setText(stored.value(1));
        // The stored list names class ids; one that is not a number counts
        // as 0, and ids of classes gone tick nothing.
        QList<int> ids;
        for (const QString &part : stored.value(0).split(QLatin1Char(';')))
            ids << part.toInt();
        for (int i = 0; i < c->classwireList.size(); ++i)
            if (ids.contains(c->classwireList.at(i).id))
                t->item(i, 0)->setCheckState(Qt::Checked);
        // The ticks as they read back: a stored list in another order, or
        // naming a class gone, stays as stored while the ticks stay.
        edited = EditedRow(texts());
    }
    QWidget::showEvent(event);
}

void CaddBetaForm::on_pushButton_2_clicked()
{
    hide();
}

void CaddBetaForm::on_pushButton_clicked()
{
    const QStringList values = texts();
    if (!Catalogue::filled(this, values, {}, edited.shown())
        || !Catalogue::numbersTaken(this, Catalogue::beta(), {nullptr, ui->val}, values, edited))
        return;
    // The value is text and keeps what was typed, a decimal comma too.
    if (Catalogue::save(this, Catalogue::beta(), mode, QString::number(row.id), values,
                        [] { mainForm->betaForm->LoadContent(); }, edited)
        == Catalogue::Write::Refused)
        return;
    hide();
    mainForm->betaForm->LoadContent();
}
