#include "stays/StaysScreens.h"

#include "app/TFRMANAFORM.h"

void wireStays(TFRMANAFORM *window) { (void)window; }
