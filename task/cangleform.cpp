/*
 * Offers five fixed wind angles and hands the pick to the segment editor. Showing the window
 * checks the button that matches angle and notes it in shown. Pressing a button only previews its
 * picture; confirming writes a changed pick to angle and the editor's field.
 */
#include "task/cangleform.h"
#include "ui_cangleform.h"

#include "shell/mainwindow.h"
#include "task/ceditlineonmainform.h"

namespace {
// Entry i belongs to buttons[i] and pictures[i], so all three must keep the same order and length.
const int kAngles[] = {0, 30, 45, 60, 90};
}

CAngleForm::CAngleForm(QWidget *parent) : QWidget(parent), ui(new Ui::CAngleForm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    buttons = {ui->radioButton1, ui->radioButton2, ui->radioButton3, ui->radioButton4, ui->radioButton5};
    pictures = {ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6};
    // A hidden picture keeps its place, so the buttons do not move under the mouse.
    for (QLabel *picture : pictures) {
        QSizePolicy policy = picture->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        picture->setSizePolicy(policy);
    }
}

CAngleForm::~CAngleForm()
{
    delete ui;
}

void CAngleForm::showPicture(int k)
{
    for (int i = 0; i < pictures.size(); ++i)
        pictures[i]->setVisible(i == k);
}

void CAngleForm::showEvent(QShowEvent *event)
{
    int k = -1;
    // An angle of 45 gives k = 2; 37 or NaN equals no entry and leaves k at -1.
    for (int i = 0; i < buttons.size(); ++i)
        if (kAngles[i] == angle)
            k = i;
    if (k >= 0) {
        buttons[k]->setChecked(true);
    } else {
        // An exclusive group never lets its last checked button go by itself.
        for (QRadioButton *b : buttons) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    shown = k;
    // setChecked emits no pressed signal, so the picture has to be set here.
    showPicture(k);
    QWidget::showEvent(event);
}

void CAngleForm::on_radioButton1_pressed()
{
    showPicture(0);
}

void CAngleForm::on_radioButton2_pressed()
{
    showPicture(1);
}

void CAngleForm::on_radioButton3_pressed()
{
    showPicture(2);
}

void CAngleForm::on_radioButton4_pressed()
{
    showPicture(3);
}

void CAngleForm::on_radioButton5_pressed()
{
    showPicture(4);
}

void CAngleForm::on_pushButton_clicked()
{
    // With 30 shown and 60 picked, i = 3 passes and 60 is written.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked() && i != shown) {
            angle = kAngles[i];
            mainForm->editLineOnMainForm->SetTextBox(QStringLiteral("textBox6"), QString::number(kAngles[i]));
            break;
        }
    hide();
}

// Drops the pick: angle is untouched, and the next showing checks the buttons from it again.
void CAngleForm::on_pushButton_2_clicked()
{
    hide();
}
