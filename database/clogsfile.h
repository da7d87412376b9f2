#pragma once

#include <QWidget>

namespace Ui {
class CLogsFile;
}

// The log viewer "Журнал": writes the log rows of one user and period to a
// workbook with the sheet "Log".
class CLogsFile : public QWidget
{
    Q_OBJECT

public:
    explicit CLogsFile(QWidget *parent = nullptr);
    ~CLogsFile() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::CLogsFile *ui;
};
