#pragma once

#include "workspace/cresultform.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// What the user sees of the result window "Результат", and a hand that
// presses one of its buttons in the event-loop pass that follows the report
// after which a condition first holds, as a user watching the run would.
namespace ResultWindow {

inline QLineEdit *timeField(CResultForm *f) { return f->findChild<QLineEdit *>(QStringLiteral("textBox1")); }
inline QLineEdit *currentField(CResultForm *f) { return f->findChild<QLineEdit *>(QStringLiteral("textBox2")); }
inline QLabel *caption(CResultForm *f) { return f->findChild<QLabel *>(QStringLiteral("label3")); }
inline QListWidget *list(CResultForm *f) { return f->findChild<QListWidget *>(QStringLiteral("listWidget")); }
inline QPushButton *button(CResultForm *f, int n)
{
    return f->findChild<QPushButton *>(QStringLiteral("button%1").arg(n));
}
inline QStringList lines(CResultForm *f)
{
    QStringList out;
    for (int i = 0; i < list(f)->count(); ++i)
        out << list(f)->item(i)->text();
    return out;
}
// "button5 button1 button2 button3" as enabled (1) or not (0): "0011".
inline QString buttons(CResultForm *f)
{
    QString out;
    for (int n : {5, 1, 2, 3})
        out += button(f, n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Presses the button once, in the first event-loop pass in which `when`
// holds; a run gives one pass after each of its reports. Or does there what
// the user does in place of a press (closes the window from its title bar).
class PressWhen : public QObject
{
public:
    PressWhen(QAbstractButton *button, std::function<bool()> when)
        : PressWhen([button] { button->click(); }, std::move(when))
    {
    }
    PressWhen(std::function<void()> press, std::function<bool()> when)
        : press(std::move(press)), when(std::move(when))
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            if (!this->when())
                return;
            timer.stop();
            pressed = true;
            this->press();
        });
        timer.start();
    }
    bool pressed = false;

private:
    std::function<void()> press;
    std::function<bool()> when;
    QTimer timer;
};

} // namespace ResultWindow
