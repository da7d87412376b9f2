#pragma once

#include <QWidget>

namespace Ui {
class CseriesTabPage;
}

// Work page "Расчет температуры провода", built once by the main window and shown by its page button.
class CseriesTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CseriesTabPage(QWidget *parent = nullptr);
    ~CseriesTabPage() override;

    // Nothing to empty: the curves stay until the next study.
    void clearAllForm() {}

private:
    Ui::CseriesTabPage *ui;
};
