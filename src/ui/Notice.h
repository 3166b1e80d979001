#pragma once
class QWidget;
// The official notice "Lütfen Okuyunuz ", opened from the wizard and from the room board.
void showNotice(QWidget *parent);
