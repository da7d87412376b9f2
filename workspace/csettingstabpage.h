#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class CsettingsTabPage;
}

// Work page "Параметры", built once by the main window and shown by its page button.
class CsettingsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CsettingsTabPage(QWidget *parent = nullptr);
    ~CsettingsTabPage() override;

    // Numeric fields back to their initial values, boxes unticked, table empty.
    void clearAllForm();
    // Fields and boxes by object name; another name reads empty and sets nothing.
    QString GetTextBox_Text(const QString &name) const;
    void SetTextBox_Text(const QString &name, const QString &text);
    bool GetChecked(const QString &name) const;
    void SetChecked(const QString &name, bool checked);
    // Copies X_уд of the calculation input into that row of the segment table.
    void Set_xud(int row);
    void updateChange();
    // Enables the fields the scheme code needs.
    void SetSwitchTextBox(const QString &code, int mode);

    // The id of the scheme chosen on page 2.
    int schemeId = -1;

public slots:
    // "Рассчитать"; the main window's tool button "Расчет" calls it too.
    void on_SolvButton_clicked();

private:
    QMap<QString, QString> texts;
    QMap<QString, bool> checks;
    Ui::CsettingsTabPage *ui;
};
