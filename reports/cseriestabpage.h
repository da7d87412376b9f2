#pragma once

#include "common/referencetypes.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QCustomPlot;

namespace Ui {
class CseriesTabPage;
}

// Work page 4, "Расчет температуры провода": heats one wire type at stepped
// currents for a family of wind speeds and one of air temperatures, plots the
// wire temperature, the sag and the time to reach the permissible
// temperature, shows the numbers in the table window and exports it all to a
// workbook. It writes nothing to the database and keeps nothing between runs.
class CseriesTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit CseriesTabPage(QWidget *parent = nullptr);
    ~CseriesTabPage() override;

    // Reloads the wire types and lists them; the first one is chosen.
    void LoadContent();
    // Nothing to empty: inputs, curves and tables stay until the next study.
    void clearAllForm() {}
    // Runs both studies of the chosen wire and fills the plots and tables;
    // does nothing while no wire type is listed.
    void GetGraph();
    // The inputs of a study of the chosen wire, by the keys of the engine's
    // heating study; false (and *values untouched) when no wire is chosen,
    // and, told in a critical box, when the wire has no temperature
    // coefficient to take (CConfiguration::coefficient) or the coefficients
    // could not be read.
    bool GetParameters(QMap<QString, double> *values);

    // Source data of the last study by wind speed and by air temperature:
    // row 0 the column labels; empty before the first calculation.
    QList<QStringList> windTable;
    QList<QStringList> temperatureTable;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_button4_clicked();
    void on_button5_clicked();
    void on_button6_clicked();
    void on_button7_clicked();

private:
    struct Curve
    {
        QColor colour;
        QString name;
        const QVector<double> *x;
        const QVector<double> *y;
    };
    static void stylePlot(QCustomPlot *plot);
    static void fillPlot(QCustomPlot *plot, const QList<Curve> &curves, const QString &xLabel,
                         const QString &yLabel);
    void showTable(const QList<QStringList> *table);
    bool exportTo(const QString &path, QString *error);

    Ui::CseriesTabPage *ui;
    // The wire types as listed in "comboBox1", index for index. A copy of
    // its own: other windows refill the configuration's list (phase wires
    // only, for one) while this page is not shown.
    QList<tTYPEWIRE> wires;
};
