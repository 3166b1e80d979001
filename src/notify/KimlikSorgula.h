#pragma once
class QMenu;
class QWidget;
// The drop-down menu of every "Kimlik Sorgula" button: the population registry's
// identity-number query pages.
QMenu *createKimlikSorgulaMenu(QWidget *parent);
