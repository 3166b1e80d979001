#pragma once
class TFRMANAFORM;
// The reference lists and desk tools reached from the main window.
void wireLists(TFRMANAFORM *window);
