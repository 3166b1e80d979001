#include "notify/KimlikSorgula.h"

#include <QMenu>

QMenu *createKimlikSorgulaMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    return menu;
}
