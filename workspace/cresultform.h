#pragma once

#include <QWidget>

namespace Ui {
class CResultForm;
}

// "Результат": window, built once by the main window.
class CResultForm : public QWidget
{
    Q_OBJECT

public:
    explicit CResultForm(QWidget *parent = nullptr);
    ~CResultForm() override;

    // Progress texts of the engine: "START", "SUCCESS", "END".
    void OnResult(const QString &text);
    // Time (min) and current (A) of the running step.
    void Update(double time, double current);

private:
    Ui::CResultForm *ui;
};
