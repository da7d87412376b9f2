#pragma once

#include <QWidget>

namespace Ui {
class CaboutForm;
}

// "О программе": the program's name with its version and its purpose.
class CaboutForm : public QWidget
{
    Q_OBJECT

public:
    explicit CaboutForm(QWidget *parent = nullptr);
    ~CaboutForm() override;

    // "ПК Калимар-4.0." followed by the build number.
    static QString versionText();

private slots:
    void on_pushButton_2_clicked();

private:
    Ui::CaboutForm *ui;
};
