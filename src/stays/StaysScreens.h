#pragma once
class TFRMANAFORM;
// The room board page and the stay screens reached from the main window.
void wireStays(TFRMANAFORM *window);
