#include "stays/TFrm_Kimlik.h"

TFrm_Kimlik::TFrm_Kimlik(Mode mode, int roomId, QWidget *parent) : QDialog(parent), mode_(mode), roomId_(roomId) {}

TFrm_Kimlik::~TFrm_Kimlik() = default;
