#pragma once

class QApplication;

// What the desk sets up once for the whole program: its name (the title of a message box
// without one of its own; window titles stay exactly as each window sets them), Qt's own
// texts in Turkish and the İ mnemonics.
void setUpApplication(QApplication &app);
