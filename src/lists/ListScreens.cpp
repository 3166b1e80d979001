/*
 * Defines wireLists, which takes the main window for the list screens.
 */
#include "lists/ListScreens.h"

#include "app/TFRMANAFORM.h"

void wireLists(TFRMANAFORM *window) { (void)window; }
