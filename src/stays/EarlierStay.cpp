/*
 * Reads every non-key column of the current stay first, since insert() then moves to the new empty
 * row. It copies those values in and overrides state, departure, arrival and room so the stay
 * starts now in roomId, then posts.
 */
#include "stays/EarlierStay.h"

#include <QList>
#include <QPair>
#include <QTime>

#include "core/Clock.h"
#include "data/Dataset.h"

void copyEarlierStay(Dataset &k, int roomId)
{
    QList<QPair<QString, QVariant>> earlier;
    for (const QString &column : k.columns())
        if (column != k.keyColumn()) earlier.append({column, k.value(column)});
    k.insert();
    for (const auto &[column, value] : earlier) k.setValue(column, value);
    const QTime now = Clock::time();
    k.setValue(QStringLiteral("DURUMU"), 0);
    k.setValue(QStringLiteral("AYRILISTARIHI"), Clock::today());
    k.setValue(QStringLiteral("AYRILISSAATI"), QVariant());
    k.setValue(QStringLiteral("GELISTARIHI"), Clock::today());
    // Keeps hours, minutes and seconds but drops milliseconds from the clock time.
    k.setValue(QStringLiteral("GELISSAATI"), QTime(now.hour(), now.minute(), now.second()));
    k.setValue(QStringLiteral("ODA_ID"), roomId);
    k.post();
}
