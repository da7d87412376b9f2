#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace Ui {
class CSourceData;
}

// "Исходные данные ": the numbers behind one family of the curve page, shown
// read-only. Built once by the main window.
class CSourceData : public QWidget
{
    Q_OBJECT

public:
    explicit CSourceData(QWidget *parent = nullptr);
    ~CSourceData() override;

    // The table to show, owned by the curve page and set by it before each
    // show: row 0 holds the column labels. Null shows an empty table.
    const QList<QStringList> *sourceTable = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_2_clicked();

private:
    Ui::CSourceData *ui;
};
