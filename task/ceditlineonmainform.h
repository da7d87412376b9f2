#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class CeditLineOnMainForm;
}

// "Редактирование параметров плавки линии": one segment of the task page's
// line, added ("add") or the page's current row edited: its stored length,
// wires per phase and wire type, and the weather and ice of the melting,
// which go back to the page as a listEditMain entry. Built once by the main
// window, only shown and hidden.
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
    // the current row.
    void LoadContent();

protected:
    void showEvent(QShowEvent *event) override;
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
    double length() const;
    // Iced length in km from the percentage, and back, both with two decimals.
    void kmFromPercent();
    void percentFromKm();

    Ui::CeditLineOnMainForm *ui;
};
