#pragma once

#include <QWidget>

namespace Ui {
class CImportFromK3;
}

// "Импорт БД из ПК Калимар 3": window, built once by the main window.
class CImportFromK3 : public QWidget
{
    Q_OBJECT

public:
    explicit CImportFromK3(QWidget *parent = nullptr);
    ~CImportFromK3() override;

    // The number of user wire types of that name (the merge's only question
    // of this kind); any other table or column gives 0.
    static int CheckStringData(QString table, QString column, QString value);

private:
    Ui::CImportFromK3 *ui;
};
