#pragma once

#include <QWidget>

namespace Ui {
class CnormDoc;
}

// "Справочные и нормативные документы": window, built once by the main window.
class CnormDoc : public QWidget
{
    Q_OBJECT

public:
    explicit CnormDoc(QWidget *parent = nullptr);
    ~CnormDoc() override;

private:
    Ui::CnormDoc *ui;
};
