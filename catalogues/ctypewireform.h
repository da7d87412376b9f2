#pragma once

#include <QWidget>

class QXmlStreamWriter;

namespace Ui {
class CtypeWireForm;
}

// "Типы проводов": window, built once by the main window.
class CtypeWireForm : public QWidget
{
    Q_OBJECT

public:
    explicit CtypeWireForm(QWidget *parent = nullptr);
    ~CtypeWireForm() override;

    // The wire-type table's column widths and the window size in "gui.ini".
    void SaveGui(QXmlStreamWriter *writer);

private:
    void SetGui();
    Ui::CtypeWireForm *ui;
};
