#pragma once

#include <QWidget>

namespace Ui {
class CnormDoc;
}

class CaddNomDoc;
class QShowEvent;

// "Справочные и нормативные документы": the normative documents (NomDoc),
// built once by the main window. Each row names a file of the folder
// "nomdoc" under the working folder; Open, Edit and Delete act on the
// table's current row. No rights, no check boxes, no log lines.
class CnormDoc : public QWidget
{
    Q_OBJECT

public:
    explicit CnormDoc(QWidget *parent = nullptr);
    ~CnormDoc() override;

    // Refills the table: columns id (hidden), name, url (hidden), by id.
    void LoadContent();
    // Open, Edit and Delete off, and no current row.
    void DisableButton();
    void EnableButton();

    CaddNomDoc *addNomDoc = nullptr; // a child of this window

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_tableWidget1_cellClicked(int row, int column);
    void on_openButton_clicked();
    void on_addButton_clicked();
    void on_editButton_clicked();
    void on_deleteButton_clicked();
    void on_closeButton_clicked();

private:
    QString cell(int row, int column) const;

    Ui::CnormDoc *ui;
};
