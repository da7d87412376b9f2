#pragma once

#include "common/rangewarnings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui {
class CEdit_Bg;
}

// A maximal icing area of a line and its normative ice wall thickness, mm.
struct tIcyIrea
{
    QString name;
    double bg = 0;
};

// The areas "I" to "VII" (10 to 40 mm), in this order.
extern const QList<tIcyIrea> IcyIrea;
// Coefficients K2 by wire diameter; the calculated K2 interpolates the first two.
extern const double k2_table[5];

// "Толщина стенки гололеда": the ice wall thickness of one segment, either
// calculated from the icing area and K2 or given by the user as the
// thickness, the ice sleeve's diameter or the weight of a metre of ice. The
// thickness goes back to the opener named in caller. Built once by the main
// window, only shown and hidden.
class CEdit_Bg : public QWidget
{
    Q_OBJECT

public:
    explicit CEdit_Bg(QWidget *parent = nullptr);
    ~CEdit_Bg() override;

    // "Новый расчет": user mode, K2 calculated, no area, "k2" and "bg_ras" empty.
    void Clear();

    // Who opened the dialog and gets its result: "CNewTask" (the task
    // page's current row) or "CeditLineOnMainForm" (the segment editor).
    QString caller;

    // "bg_ras" := area (mm) × 0.4 × K2, in cm with one decimal.
    void CalcBg(double area, double k2);
    // The range of key name: outside it a warning and red text in le
    // (while checking is on), then the log line (while logging is on).
    void checkValueInRanges(const QString &name, double content, QLineEdit *le);

protected:
    void showEvent(QShowEvent *event) override;
    // Closed by the window's frame: as "Отменить".
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_radioButton_bg_ras_clicked();
    void on_radioButton_bg_user_clicked();
    void on_icy_area_currentIndexChanged(int index);
    void on_radioButton_k2_ras_clicked();
    void on_radioButton_k2_user_clicked();
    void on_k2_textChanged(const QString &text);
    void on_dgm_textChanged(const QString &text);
    void on_bg_textChanged(const QString &text);
    void on_ves_textChanged(const QString &text);
    void on_gamma_textChanged(const QString &text);
    void on_bg_editingFinished();
    void on_gamma_editingFinished();
    void on_dgm_editingFinished();
    void on_button2_clicked();
    void on_button1_clicked();

private:
    // Weight of one metre of ice, kg, for the sleeve diameter D (cm) and
    // the specific weight in "gamma".
    double weight(double D) const;
    // The wire diameter (cm) of a wire type of the catalogue; 0 when unknown.
    static double wireDiameter(int t_w_id);
    // The thickness and the specific weight show, while checking is on,
    // whether their values lie outside their ranges, whoever put them in:
    // the row at the showing, a sleeve or weight typed, the user.
    void showRangeColours();
    void centre();
    // Nothing saved: values the task page prepared for this dialog wait for
    // no rebuild, so the next line taken over starts from its own.
    void cancel();
    // The range of each field's own key ("bg", "gamma"), in this order.
    void checkFinished(const QList<QLineEdit *> &fields);
    // The thickness "Сохранить" hands back: calculated (an area chosen, a
    // typed K2 a number above 0) or the user's, whose fields typed since
    // the showing are read by their rules. False, told, for the first
    // field refused.
    bool takeThickness(QString *thickness);

    // Wire diameter d of the segment, cm; taken when the dialog is shown.
    double d = 0;
    // A range warning takes the focus, which finishes the editing again.
    bool checking = false;
    // The fields of the user panel the user typed in since the showing.
    QSet<const QLineEdit *> typedFields;
    // The warnings of the fields left out of their ranges: once per value.
    RangeWarnings rangeWarnings{this};
    Ui::CEdit_Bg *ui;
};
