#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// The one place that answers "today" and "now". Tests pin it to a moment.
namespace Clock {
QDateTime now();
QDate today();
QTime time();
// Pins the clock to a moment (an invalid QDateTime releases it).
void setFixed(const QDateTime &moment);
} // namespace Clock
