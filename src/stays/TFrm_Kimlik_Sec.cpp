#include "stays/TFrm_Kimlik_Sec.h"

TFrm_Kimlik_Sec::TFrm_Kimlik_Sec(QWidget *parent) : QDialog(parent) {}

TFrm_Kimlik_Sec::~TFrm_Kimlik_Sec() = default;
