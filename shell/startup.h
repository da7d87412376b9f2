#pragma once

class QApplication;

namespace Startup {

// The forms name the font "Microsoft Sans Serif", which is not free; it is
// drawn with the free Liberation Sans, and it is the default of every widget.
// Needs the application object.
void mapFonts();

// Qt's own texts (standard buttons, file dialogs) in Russian, from the Qt
// translations of the system; false, leaving them English, when the file is
// missing. Needs the application object.
bool loadQtTranslation();

// The built-in pictures and icons live in a static library.
void initResources();

// Everything main does after creating the application object: the single
// instance guard, the main window (which shows the login window) and the
// event loop. Returns the process exit code: 1 when another instance runs.
int run(QApplication &app);

} // namespace Startup
