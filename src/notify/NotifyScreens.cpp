#include "notify/NotifyScreens.h"

#include "app/TFRMANAFORM.h"

void wireNotify(TFRMANAFORM *window) { (void)window; }
