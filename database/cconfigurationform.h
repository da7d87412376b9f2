#pragma once

#include "common/editedrow.h"
#include "common/typednumber.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class RangeWarnings;

namespace Ui {
class CconfigurationForm;
}

// The settings window "Общие": views and writes the one CONFIG row, read as
// the window opens; a save writes only the settings that were changed. It also
// carries the checks of typed values against the permitted ranges, which the
// forms of every subsystem reach through mainForm->configurationForm.
class CconfigurationForm : public QWidget
{
    Q_OBJECT

public:
    explicit CconfigurationForm(QWidget *parent = nullptr);
    ~CconfigurationForm() override;

    // Warns and paints the field red when value lies outside the range of
    // key, paints it black when inside; does nothing while checking is off or
    // when no range carries the key. The field's text is never changed. The
    // warning stands over `over` (this window when null). Whether a range
    // carries the key.
    bool checkValueInRanges(QString key, double value, QLineEdit *field, QWidget *over = nullptr);
    // The same for a field the user left: its warning through the window's
    // `warnings`, once per value and after the focus moved on.
    bool checkValueInRanges(const QString &key, double value, QLineEdit *field, RangeWarnings &warnings);
    // The range of key, whether checking is on or off; false when no range
    // carries the key.
    bool rangeOf(const QString &key, double *min, double *max) const;
    // The rule with the range of key when checking against the ranges is on
    // and a range carries the key; otherwise the rule as it came.
    TypedNumber::Rule ranged(TypedNumber::Rule rule, const QString &key) const;
    // The rule with the range of key whatever the setting `ranges` says (a
    // segment's length: one outside its range is never stored).
    TypedNumber::Rule bounded(TypedNumber::Rule rule, const QString &key) const;
    // The warning of a value outside the range min to max.
    static QString outOfRangeText(double min, double max);
    // The default ("def"), minimum ("min") or maximum ("max") of the range of
    // key; 0 when no range carries the key. Works whether checking is on or off.
    double GetValueInRanges(QString key, QString which);

    bool eventFilter(QObject *obj, QEvent *event) override;

    // Showing the window reads the row and fills the controls; a row gone
    // (told) or not read leaves it hidden.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    void placeTitleContinuation();
    bool fill();
    // The controls in the order of their columns (shownColumns), as EditedRow
    // compares them.
    QStringList fields() const;

    Ui::CconfigurationForm *ui;
    EditedRow shown;
};
