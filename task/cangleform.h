#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QRadioButton;

namespace Ui {
class CAngleForm;
}

// "Направление ветра": the wind angle of the segment editor picked among
// 0, 30, 45, 60 and 90 degrees, each with its picture. Built once by the main
// window, only shown and hidden.
class CAngleForm : public QWidget
{
    Q_OBJECT

public:
    explicit CAngleForm(QWidget *parent = nullptr);
    ~CAngleForm() override;

    // Degrees; set by the segment editor before it shows the picker, kept
    // between showings. Any number: one that is none of the five checks no
    // button.
    double angle = 0;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_radioButton1_pressed();
    void on_radioButton2_pressed();
    void on_radioButton3_pressed();
    void on_radioButton4_pressed();
    void on_radioButton5_pressed();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // The picture of button k (0 to 4) shown, the others hidden; -1 hides all.
    void showPicture(int k);

    // The button checked at the showing (-1: none): «Задать» answers only
    // another pick, so an angle the buttons cannot show stays as typed.
    int shown = -1;
    QList<QRadioButton *> buttons;
    QList<QLabel *> pictures;
    Ui::CAngleForm *ui;
};
