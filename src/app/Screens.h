#pragma once

class TFRMANAFORM;

// Puts the pages into the main window and connects its toolbar and menu commands to
// the screens they open.
void wireMainWindow(TFRMANAFORM *window);
