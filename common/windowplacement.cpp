#include "common/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement {

namespace {

QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

class Placer final : public QObject
{
public:
    explicit Placer(QWidget *mainWindow) : QObject(qApp), mainWindow(mainWindow) {}

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A window given back by the window manager (restored from the task
        // bar) stays where the user left it.
        if (event->type() != QEvent::Show || event->spontaneous() || !object->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(object);
        if (!window->isWindow() || window == mainWindow || !placed(window))
            return false;
        centre(window, opener(window));
        return false;
    }

private:
    static bool placed(const QWidget *window)
    {
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return false;
        return !qobject_cast<const QMessageBox *>(window) && !qobject_cast<const QFileDialog *>(window);
    }

    // The Show event comes before the window joins the modal ones, so the
    // topmost modal window is still the one it is opened from.
    const QWidget *opener(const QWidget *window) const
    {
        const auto usable = [window](const QWidget *w) { return w && w != window && w->isVisible(); };
        if (const QWidget *modal = QApplication::activeModalWidget(); usable(modal))
            return modal;
        if (usable(mainWindow))
            return mainWindow;
        if (const QWidget *active = QApplication::activeWindow(); usable(active))
            return active;
        return nullptr;
    }

    QPointer<QWidget> mainWindow;
};

Placer *installed = nullptr;

} // namespace

void install(QWidget *mainWindow)
{
    if (installed) {
        qApp->removeEventFilter(installed);
        delete installed;
    }
    installed = new Placer(mainWindow);
    qApp->installEventFilter(installed);
}

void centre(QWidget *window, const QWidget *opener)
{
    const QRect over = opener ? opener->frameGeometry() : QRect();
    const QScreen *screen = opener ? QGuiApplication::screenAt(over.center()) : nullptr;
    if (!screen && opener)
        screen = opener->screen();
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();

    // A window that was never shown has no frame yet: it will get the one
    // the window manager gives its opener.
    QMargins frame = frameOf(window);
    if (frame.isNull() && opener)
        frame = frameOf(opener);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(opener ? over.center() : area.center());
    // Inside the screen; a window larger than the screen keeps the size it
    // was made for (or kept in "gui.ini") with its top left corner, and so
    // its title bar, on the screen.
    const int left = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    // Placed by its client area: how a move() of a window that was never
    // shown counts its frame differs between window systems.
    window->setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), window->size()));
}

} // namespace WindowPlacement
