#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class CsettingsTabPage;
}

// One row of the segment table: the segment, its wire and ground-wire data
// and its X_уд.
struct txUdDataTableWidgetData
{
    int trosMode = 0;
    int l_s_id = 0;
    QString name;
    int l_id = 0;
    double length = 0;          // km
    int p_count = 0;
    int t_w_id = 0;             // user types + 1000
    int typeId = 0;             // id in its own table
    QString wireName;
    int mk_w_id = 0;
    double SAl = 0, Sst = 0;    // mm²
    double mAl = 0, mst = 0;    // kg/km
    double dpr = 0;             // cm
    double r20 = 0;             // Ohm/km
    double b = 0;               // beta_table row
    double dst = 0;             // cm
    double maxTempInLongTime = 0;
    int trosId = 0, trosTypeId = 0;
    QString I, X, R;
    double beta = 0;
    double xud = 0;             // Ohm/km
};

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
    // Text of the chosen scheme; empty = none.
    QString schemeCaption;
    // One record per row of the segment table, in table order.
    QList<txUdDataTableWidgetData> listXud;

public slots:
    // "Рассчитать"; the main window's tool button "Расчет" calls it too.
    void on_SolvButton_clicked();

private:
    QMap<QString, QString> texts;
    QMap<QString, bool> checks;
    Ui::CsettingsTabPage *ui;
};
