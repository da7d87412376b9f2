#pragma once

#include <QWidget>

namespace Ui {
class CTypeTransformator;
}

// "Типы трансформаторов": window, built once by the main window.
class CTypeTransformator : public QWidget
{
    Q_OBJECT

public:
    explicit CTypeTransformator(QWidget *parent = nullptr);
    ~CTypeTransformator() override;

private:
    Ui::CTypeTransformator *ui;
};
