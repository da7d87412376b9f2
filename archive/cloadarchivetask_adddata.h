#pragma once

#include <QDialog>

class QCloseEvent;

namespace Ui {
class CLoadArchiveTask_AddData;
}

// "Загрузка расчета": asks for the tower of a restored calculation of
// alternating current whose archive row has none (rows taken over from the
// previous generation). The scheme page fills it with LoadContent and runs it
// modally; the choice goes straight into the calculation input. It cannot be
// left before an entry is chosen. Built once by the main window.
class CLoadArchiveTask_AddData : public QDialog
{
    Q_OBJECT

public:
    explicit CLoadArchiveTask_AddData(QWidget *parent = nullptr);
    ~CLoadArchiveTask_AddData() override;

    // The manual entry and the tower types as they are now, none chosen.
    void LoadContent();

public slots:
    // Escape, like the close button, cannot leave without a choice.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_OkButton_clicked();
    void on_OporaComboBox_currentIndexChanged(int index);

private:
    bool chosen() const;

    Ui::CLoadArchiveTask_AddData *ui;
};
