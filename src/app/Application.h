#pragma once

#include <QString>

class QApplication;

// What the desk sets up once for the whole program: its name (the title of a message box
// without one of its own; window titles stay exactly as each window sets them), Qt's own
// texts in Turkish and the İ mnemonics.
void setUpApplication(QApplication &app);

// SIGTERM and SIGINT end the desk at once and in order: nothing is asked, what is not yet
// saved is rolled back (never committed half-done), both databases are left, the exit status
// is 0. Installed over the embedded engine's own handlers, which would only shut the
// connections and leave the window open.
void endOnSignals(QApplication &app);

// The single-instance lock: one copy per user and display (desktop session), in the
// temporary folder.
QString instanceLockPath();
