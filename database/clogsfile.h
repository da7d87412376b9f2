#pragma once

#include <QWidget>

namespace Ui {
class CLogsFile;
}

// "Журнал": window, built once by the main window.
class CLogsFile : public QWidget
{
    Q_OBJECT

public:
    explicit CLogsFile(QWidget *parent = nullptr);
    ~CLogsFile() override;

private:
    Ui::CLogsFile *ui;
};
