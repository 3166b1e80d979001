#include "app/Screens.h"

#include "app/TFRMANAFORM.h"

void wireMainWindow(TFRMANAFORM *window) { (void)window; }
