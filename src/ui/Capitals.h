#pragma once

class QLineEdit;

// Turns what the clerk types or pastes into the field into Turkish capitals as it comes in
// (i -> İ, ı -> I), as with Caps Lock on. A text the program puts into the field is shown as
// it is, so that a stored value is not changed by showing it.
void typeInCapitals(QLineEdit *edit);
