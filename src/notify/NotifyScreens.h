#pragma once
class TFRMANAFORM;
// The notification wizard, facility settings, the send reminder and the notice.
void wireNotify(TFRMANAFORM *window);
