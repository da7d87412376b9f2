#pragma once

#include "common/editedrow.h"
#include "common/rangewarnings.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {
class CeditLineOnMainForm;
}

class QLineEdit;

// "Редактирование параметров плавки линии": one segment of the task page's
// line, added ("add") or the page's current row edited: its stored length,
// wires per phase and wire type, and the weather and ice of the melting,
// which go back to the page as a listEditMain entry. Built once by the main
// window, only shown and hidden. An edit opens on the segment as the database
// holds it then (read by its key; the page's row gives the weather and ice),
// and its save writes only the stored values that were changed.
struct tEditMain;

class CeditLineOnMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit CeditLineOnMainForm(QWidget *parent = nullptr);
    ~CeditLineOnMainForm() override;

    // "add" for a new segment of the chosen line, "edit" for the task
    // page's current row; set by the opener before it shows the window.
    QString mode;

    // The wind-angle picker ("textBox6") and the ice dialog ("textBox8")
    // hand their result back here; another name sets nothing.
    void SetTextBox(const QString &name, const QString &value);
    // What the ice dialog starts from when the page has no row for it: the
    // thickness "textBox8", the specific weight "textBox9" (another name
    // reads empty) and the wire type chosen in "comboBox1" (0 = none).
    QString GetTextBox(const QString &name) const;
    int wireTypeId() const;

    // Both lists reloaded, the fields filled from the defaults ("add") or
    // the current row: the segment as read when the window opened, the
    // weather and ice of the page's row.
    void LoadContent();

    // Showing the window reads the current row's segment and fills it; a
    // segment gone or not read leaves it hidden (a gone one is told, and the
    // page shows its line anew).
    void setVisible(bool visible) override;

protected:
    // Closed by the window's frame: as "Отменить".
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void on_radioButton_weather_norm_clicked();
    void on_radioButton_weather_bad_clicked();
    void on_radioButton_weather_user_clicked();
    void on_button2_clicked();
    void on_button1_clicked();
    void on_pushButton_clicked();
    void on_pushButton_3_clicked();

private:
    // Normal and worst weather: fixed values, the weather fields closed.
    void applyPreset(const QString &temperature, const QString &angle, const QString &percent, double wind);
    void setWeatherEnabled(bool enabled);
    // Nothing saved: the page's values prepared for this window wait for no
    // rebuild, so the next line taken over starts from its own.
    void cancel();
    // The page's current row, when the window edits one.
    bool editsRow() const;
    // The segment read by key as the window opened; false (told) when it
    // could not be.
    bool readSegment();
    // Length, wires per phase and the wire type's id, as EditedRow compares
    // them.
    QStringList stored() const;
    // The iced length in percent and in km, the thickness, the specific
    // weight, the temperature, the wind speed (whole) and the angle, as
    // EditedRow compares them.
    QStringList weather() const;
    QString windText() const;
    // The weather and ice into the entry the page gets: the fields the user
    // changed read by their rules, the others as shown. False, told, for the
    // first one refused. A value outside its range is kept, as page 1's
    // cells keep it: the field warned of it when the user left it.
    bool takeWeather(tEditMain *entry);
    // The key of the field's range ("T", "Ang", "Lgu_pr", "Lgu", "gamma"),
    // empty for a field without one.
    QString rangeKey(const QLineEdit *field) const;
    // The user left the field: a value outside its range is warned of (once,
    // after the focus moved on) and shown red, as page 1's cells warn.
    void checkLeftField(QLineEdit *field);
    // Red while the field's value lies outside its range, whoever put it
    // there (a preset, the angle picker, the page's row).
    void showRangeColour(QLineEdit *field);
    // Iced length in km from the percentage, and back, both with two decimals.
    void kmFromPercent();
    void percentFromKm();

    Ui::CeditLineOnMainForm *ui;
    // The edited segment's name, length, wire count and wire type as read
    // (length in its exact form), and the fields as the window showed them.
    QStringList segment;
    EditedRow shown;
    EditedRow shownWeather;
    RangeWarnings rangeWarnings{this};
};
