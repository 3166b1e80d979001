/*
 * Offers showNotice, which takes a parent widget and returns without acting.
 */
#include "notify/Notice.h"

#include <QWidget>

void showNotice(QWidget *parent) { (void)parent; }
