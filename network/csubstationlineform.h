#pragma once

#include <QWidget>

namespace Ui {
class CsubstationLineForm;
}

// "Подстанции и линии электропередачи": window, built once by the main window.
class CsubstationLineForm : public QWidget
{
    Q_OBJECT

public:
    explicit CsubstationLineForm(QWidget *parent = nullptr);
    ~CsubstationLineForm() override;

    // The line and the substation chosen in the tree.
    int currentLineId = 0;
    int currentSubstationId = 0;

private:
    Ui::CsubstationLineForm *ui;
};
