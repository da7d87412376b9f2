#pragma once

class QWidget;

// Where the program's own windows open. The forms are top-level and
// application-modal with the main window as parent, so neither Qt nor the
// window manager knows which window opened them: left alone, one opens at the
// screen's corner, another wherever the window manager drops it. Every
// window the program shows (Qt's message boxes and file dialogs place
// themselves) opens centred over the window that opened it, kept inside that
// window's screen.
namespace WindowPlacement {

// From now on every window shown opens centred over its opener: the topmost
// application-modal window when one is shown, else mainWindow when it is
// visible, else the active window; with none, the screen. The main window
// itself is left to its own showing (maximized).
void install(QWidget *mainWindow);

// Moves window so that it stands centred over opener (over the available
// area of the screen when opener is null) and inside the available area of
// that screen. Its size stays (the one kept in "gui.ini" too): a window
// larger than the screen keeps its top left corner on it.
void centre(QWidget *window, const QWidget *opener);

} // namespace WindowPlacement
