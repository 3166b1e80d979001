#include "app/Screens.h"

#include "app/TFRMANAFORM.h"
#include "lists/ListScreens.h"
#include "notify/NotifyScreens.h"
#include "stays/StaysScreens.h"

void wireMainWindow(TFRMANAFORM *window)
{
    wireStays(window);
    wireLists(window);
    wireNotify(window);
}
