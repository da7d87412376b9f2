#pragma once

#include <QWidget>

class CeditRangesForm;
class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class CrangesForm;
}

// The list of permitted value ranges "Диапазоны": a fixed set of range keys
// on four tabs, each row opening the edit window.
class CrangesForm : public QWidget
{
    Q_OBJECT

public:
    explicit CrangesForm(QWidget *parent = nullptr);
    ~CrangesForm() override;

    // Refills the ranges list from the database and the four tables from it;
    // when the ranges could not be read, the window says so and «Изменить»
    // is off.
    void LoadContent();

    CeditRangesForm *editForm() const { return editRangesForm; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_tableWidget1_itemDoubleClicked(QTableWidgetItem *item);
    void on_tableWidget2_itemDoubleClicked(QTableWidgetItem *item);
    void on_tableWidget3_itemDoubleClicked(QTableWidgetItem *item);
    void on_tableWidget4_itemDoubleClicked(QTableWidgetItem *item);

private:
    QTableWidget *table(int tab) const;
    void openEditor();

    Ui::CrangesForm *ui;
    CeditRangesForm *editRangesForm;
};
