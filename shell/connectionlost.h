#pragma once

// How the windows learn that the database could not be read because the
// connection is lost (and one reconnect did not bring it back): one critical
// "Ошибка" with the reason per user action, however many lists that action
// tried to load, instead of windows that look like an empty database. And
// how they live through a wait for a server that is slow to answer: they
// repaint under a busy cursor.
namespace ConnectionLost {

// Makes DataBase tell the user through CUi and show its waits; undone by
// uninstall.
void install();
void uninstall();

} // namespace ConnectionLost
